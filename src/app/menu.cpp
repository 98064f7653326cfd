#include "app/menu.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/activity_log.h"
#include "app/brojevi_faktura.h"
#include "app/selections.h"
#include "app/texts.h"
#include "platform/codepage.h"
#include "platform/dbf/view.h"

namespace app {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::status;

namespace {

int whole(const decimal& d) {
  auto v = d.truncated(0).to_int64();
  return v ? static_cast<int>(*v) : 0;
}

status not_open(const char* alias) {
  return status(error_kind::not_found, std::string("Tablica ") + alias + " nije otvorena.", alias);
}

// Visits the undeleted records of a table.
status each(workspace& ws, const char* alias,
            const std::function<void(const dbf::record_view&)>& f) {
  auto t = ws.tables.get(alias);
  if (!t) return not_open(alias);
  return t->scan([&](const dbf::record_view& r) {
    if (!r.deleted()) f(r);
    return true;
  });
}

void unique_rows(pick_list& l) {
  std::set<std::pair<std::string, std::string>> seen;
  pick_list out;
  for (auto& r : l)
    if (seen.emplace(r.text, r.code).second) out.push_back(std::move(r));
  l.swap(out);
}

std::string field_of(const dbf::record_view& r, const char* name) {
  int f = r.fields().find(name);
  return f < 0 ? std::string() : r.text(f);
}

// "     1234,56": an amount in a width with two decimals, as the lists show it.
std::string amount_in(const decimal& v, int width) {
  auto t = v.to_field(width, 2);
  std::string s = t ? *t : std::string(static_cast<size_t>(width), '*');
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

std::string first_chars(const std::string& utf8, size_t n) {
  size_t pos = 0, count = 0;
  while (pos < utf8.size() && count < n) {
    (void)platform::next_code_point(utf8, pos);
    ++count;
  }
  std::string out = utf8.substr(0, pos);
  out.append(n - count, ' ');
  return out;
}

std::string right_aligned(const std::string& s, size_t n) {
  return s.size() >= n ? s : std::string(n - s.size(), ' ') + s;
}

}  // namespace

const std::vector<menu_button>& all_buttons() {
  static const std::vector<menu_button> buttons = {
      {"kpl", "računski plan", "RAČUNSKI PLAN"},
      {"kom", "komitenti", "KOMITENTI"},
      {"oje", "jedinice", "JEDINICE"},
      {"poz", "pozicije", "POZICIJE"},
      {"tem", "temeljnice", "TEMELJNICE"},
      {"dnevnik", "dnevnik", "DNEVNIK"},
      {"kur", "ulazni računi", "ULAZNI RAČUNI"},
      {"kir", "izlazni računi", "IZLAZNI RAČUNI"},
      {"kpo", "ponude", "PONUDE"},
      {"ugo", "ugovori", "UGOVORI"},
      {"nar", "narudžbenice", "NARUDŽBENICE"},
      {"kontokarticecl", "konto kartice", "KONTO KARTICE"},
      {"karticedobavljaca", "kartice komitenata", "KARTICE KOMITENATA"},
      {"kontokartice", "konto kartice po pozicijama", "KONTO KARTICE PO POZICIJAMA"},
      {"vrk", "obrasci HUB", "OBRASCI HUB"},
      {"pdv", "PDV", "OBRAZAC PDV"},
      {"opzstat", "OPZ-STAT-1", "OBRAZAC OPZ-STAT-1"},
      {"bilanca", "bilanca", "BILANCA"},
      {"bilancapoz", "bilanca po pozicijama", "BILANCA PO POZICIJAMA"},
      {"obv", "obveze", "OBVEZE"},
      {"fpl", "financijski planovi", "FINANCIJSKI PLANOVI"},
      {"proracun", "proračun", "PRORAČUN"},
      {"ioi", "izvještaj o izvršenju", ""},
      {"ras", "obrasci", "OBRASCI"},
      {"difo", "postavke", "POSTAVKE"},
      {"sprras", "S-PR-RAS", ""},
      {"prras", "PR-RAS", ""},
  };
  return buttons;
}

std::string tem_caption(const settings::record& s) {
  return whole(s.kortemnal) == 2 ? "nalozi" : "temeljnice";
}

std::vector<menu_button> visible_buttons(const workspace& ws) {
  std::vector<menu_button> out;
  for (auto b : all_buttons()) {
    if (b.window == "sprras" || b.window == "prras") continue;
    if (b.window == "opzstat" && !ws.settings.korobveznikpdv) continue;
    if ((b.window == "kom" || b.window == "karticedobavljaca") && ws.settings.korbezkomi) continue;
    if (b.window == "tem") b.caption = tem_caption(ws.settings);
    out.push_back(std::move(b));
  }
  return out;
}

status refresh_copies(workspace& ws, std::vector<shown_message>& messages) {
  for (auto& n : ws.tables.take_notices()) messages.push_back({n, "", false});
  ws.procedura = "apdejt baza.start.";
  for (auto* m : {&ws.tables.promet(), &ws.tables.kur(), &ws.tables.kir()}) {
    if (!m->is_open()) continue;
    status st = m->refresh();
    for (auto& t : m->take_messages()) messages.push_back({t, "", false});
    if (!st.ok()) return st;
  }
  ws.procedura = "apdejt baza.end.";
  return {};
}

namespace {

// The first and last posting date of all undeleted postings with an
// account; the postings without one go to `no_account` when it is given.
// `also` sees every posting with an account and its date.
status posting_dates(workspace& ws, platform::date& first, platform::date& last,
                     std::vector<uint32_t>* no_account = nullptr,
                     const std::function<void(std::string_view racun, platform::date d)>& also = {}) {
  auto promet = ws.tables.get("promet");
  if (!promet) return not_open("promet");
  const int racun = promet->fields().find("racun"), datum = promet->fields().find("datum");
  return promet->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    std::string_view acc = r.raw_text(racun);
    if (trim_blanks(acc).empty()) {
      if (no_account) no_account->push_back(r.recno());
      return true;
    }
    platform::date d = r.day(datum);
    if (!d.empty()) {
      if (first.empty() || d < first) first = d;
      if (last.empty() || d > last) last = d;
    }
    if (also) also(acc, d);
    return true;
  });
}

}  // namespace

status set_period(workspace& ws) {
  std::vector<uint32_t> no_account;
  platform::date first, last;
  if (auto st = posting_dates(ws, first, last, &no_account); !st.ok()) return st;
  // A line without an account is no posting: it is marked deleted as the
  // start-up marks it, through the one write path of the postings (in
  // network mode the shared table too; a line another workstation has
  // removed meanwhile is no error).
  data::mirrored_table& promet = ws.tables.promet();
  const platform::date today = ws.env().now().day;
  for (uint32_t recno : no_account) {
    auto r = promet.table()->read(recno);
    if (!r) return r.error();
    if (auto w = mark_without_account(*r, today); !w.ok()) return w;
    if (auto w = promet.write(*r, data::mirror_quiet_change); !w.ok()) return w;
  }
  if (!first.empty()) {
    ws.period.datod = first;
    ws.period.datdo = last;
  }
  return {};
}

status set_period_of_accounts(workspace& ws) {
  platform::date first, last;
  if (auto st = posting_dates(ws, first, last); !st.ok()) return st;
  if (!first.empty()) {
    ws.period.datod = first;
    ws.period.datdo = last;
  }
  return {};
}

status build_ardob(workspace& ws, bool name_form) {
  struct row {
    pick_row p;
    int64_t value;
    std::string key;
  };
  std::vector<row> rows;
  const auto& hr = platform::collation::croatian();
  status st = each(ws, "kom", [&](const dbf::record_view& r) {
    std::string code = field_of(r, "skom"), name = field_of(r, "komitent");
    if (name_form) {
      int f = r.fields().find("komitent");
      std::string key = f < 0 ? std::string() : hr.key(r.raw_text(f));
      rows.push_back({{name, key}, 0, key});
    } else {
      rows.push_back({{code + " " + name, code}, numeric_value(code), {}});
    }
  });
  if (!st.ok()) return st;
  std::stable_sort(rows.begin(), rows.end(), [&](const row& a, const row& b) {
    return name_form ? a.key < b.key : a.value < b.value;
  });
  ws.ardob.clear();
  for (auto& r : rows) ws.ardob.push_back(std::move(r.p));
  unique_rows(ws.ardob);
  return {};
}

status build_aroje(workspace& ws) {
  pick_list l;
  status st = each(ws, "oje", [&](const dbf::record_view& r) {
    std::string code = field_of(r, "soje");
    l.push_back({code + " " + field_of(r, "poje"), code});
  });
  if (!st.ok()) return st;
  std::stable_sort(l.begin(), l.end(),
                   [](const pick_row& a, const pick_row& b) { return a.code < b.code; });
  unique_rows(l);
  ws.aroje = std::move(l);
  return {};
}

status build_arkpl(workspace& ws, bool every) {
  pick_list l;
  status st = each(ws, "kpl", [&](const dbf::record_view& r) {
    std::string acc = field_of(r, "racun");
    if (every || trim_blanks(acc).size() > 4) l.push_back({acc + " " + field_of(r, "imerac"), acc});
  });
  if (!st.ok()) return st;
  std::stable_sort(l.begin(), l.end(),
                   [](const pick_row& a, const pick_row& b) { return a.code < b.code; });
  unique_rows(l);
  ws.arkpl = std::move(l);
  return {};
}

status build_arpoz(workspace& ws, bool budget_form) {
  std::vector<std::pair<int64_t, pick_row>> rows;
  status st = each(ws, "poz", [&](const dbf::record_view& r) {
    std::string code = field_of(r, "pozicija");
    rows.push_back({numeric_value(code), {code + " " + field_of(r, "imepoz"), code}});
  });
  if (!st.ok()) return st;
  if (budget_form)
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  else
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second.code < b.second.code; });
  ws.arpoz.clear();
  if (budget_form) ws.arpoz.push_back({"sve aktivnosti" + std::string(106, ' '), ""});
  for (auto& r : rows) ws.arpoz.push_back(std::move(r.second));
  unique_rows(ws.arpoz);
  return {};
}

status build_arprog(workspace& ws) {
  std::vector<std::pair<int64_t, pick_row>> rows;
  status st = each(ws, "programi", [&](const dbf::record_view& r) {
    std::string code = field_of(r, "sprog");
    rows.push_back({numeric_value(code), {code + field_of(r, "imeprog"), code}});
  });
  if (!st.ok()) return st;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  ws.arprog.clear();
  ws.arprog.push_back({"svi programi" + std::string(160, ' '), ""});
  for (auto& r : rows) ws.arprog.push_back(std::move(r.second));
  unique_rows(ws.arprog);
  return {};
}

namespace {

status build_invoice_list(workspace& ws, const char* alias, const char* number, const char* day,
                          const char* amount, const char* book, bool with_book, pick_list& out) {
  auto t = ws.tables.get(alias);
  if (!t) return not_open(alias);
  // The fields are found once: a book holds a hundred thousand invoices.
  const auto& l = t->fields();
  const int f_number = l.find(number), f_day = l.find(day), f_amount = l.find(amount),
            f_paid = l.find("placeno"), f_name = l.find("komitent"), f_book = l.find(book);
  auto value = [](const dbf::record_view& r, int f) { return f < 0 ? decimal() : r.number(f); };
  std::vector<std::pair<int64_t, pick_row>> rows;
  status st = each(ws, alias, [&](const dbf::record_view& r) {
    int64_t n = whole(value(r, f_number));
    decimal open = value(r, f_amount) - value(r, f_paid);
    std::string text = right_aligned(std::to_string(n), 5) + "  " +
                       (f_day < 0 ? "" : r.day(f_day).to_string()) + " " +
                       first_chars(f_name < 0 ? std::string() : r.text(f_name), 23) + " " +
                       amount_in(open, 12);
    pick_row p{text, std::to_string(n), open, with_book ? whole(value(r, f_book)) : 0};
    rows.push_back({n, std::move(p)});
  });
  if (!st.ok()) return st;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  out.clear();
  for (auto& r : rows) out.push_back(std::move(r.second));
  return {};
}

}  // namespace

status build_arufa(workspace& ws, bool with_book) {
  return build_invoice_list(ws, "kur", "brojkur", "datumkur", "svotaufa", "vrstakur", with_book,
                            ws.arufa);
}

status build_arifa(workspace& ws) {
  return build_invoice_list(ws, "kir", "brojkir", "datumkir", "svotaifa", "vrstakir", true,
                            ws.arifa);
}

pick_list arizvori(const workspace& ws) {
  const settings::record& s = ws.settings;
  pick_list l{{"- - -", "0"}};
  const std::string* names[] = {&s.korfpl01, &s.korfpl02, &s.korfpl03, &s.korfpl04,
                                &s.korfpl05, &s.korfpl06, &s.korfpl07, &s.korfpl08,
                                &s.korfpl09, &s.korfpl10, &s.korfpl11, &s.korfpl12};
  for (size_t i = 0; i < 12; ++i) l.push_back({*names[i], std::to_string(i + 1)});
  return l;
}

pick_list arkons(const workspace& ws) {
  const settings::record& s = ws.settings;
  pick_list l{{"- - -", "0"}};
  const std::string* names[] = {&s.korkons01, &s.korkons02, &s.korkons03, &s.korkons04,
                                &s.korkons05, &s.korkons06, &s.korkons07, &s.korkons08,
                                &s.korkons09, &s.korkons10};
  for (size_t i = 0; i < 10; ++i) l.push_back({*names[i], std::to_string(i + 1)});
  return l;
}

namespace {

std::map<std::string, preparation>& preparations() {
  static std::map<std::string, preparation> steps;
  return steps;
}

// The step a domain registered for the window; success when none did.
status registered_step(workspace& ws, const std::string& window,
                       const std::function<void(const std::string&)>& progress) {
  auto it = preparations().find(window);
  return it == preparations().end() || !it->second ? status() : it->second(ws, progress);
}

}  // namespace

void register_preparation(const std::string& window, preparation step) {
  preparations()[window] = std::move(step);
}

prepared prepare(workspace& ws, const std::string& window,
                 const std::function<void(const std::string&)>& progress) {
  prepared out;
  const menu_button* button = nullptr;
  for (const auto& b : all_buttons())
    if (b.window == window) button = &b;
  if (!button) return out;
  auto fail = [&](const status& st) {
    if (!st.ok()) out.messages.push_back(ws.report(st));
  };
  auto refresh = [&]() {
    status st = refresh_copies(ws, out.messages);
    if (!st.ok()) {
      out.fatal = st.kind() == error_kind::not_found;
      out.messages.push_back({st.message(), "", false});
    }
    return st.ok();
  };
  ws.procedura = "VERUDIDIV." + window + ".start.";
  bool logs = !button->log_name.empty();
  if (logs) fail(log_action(ws, "ulazim u " + button->log_name));
  bool refreshes = window != "difo" && window != "ioi" && window != "sprras" && window != "prras";
  if (refreshes && !refresh()) return out;

  if (window == "kpl" || window == "kom" || window == "oje" || window == "tem") {
    fail(build_ardob(ws, false));
    fail(build_aroje(ws));
    fail(build_arkpl(ws));
    if (window == "kpl") fail(set_period(ws));
  } else if (window == "poz") {
    // The period's end: the last date of a posting with a position.
    if (auto promet = ws.tables.get("promet")) {
      int p = promet->fields().find("pozicija"), d = promet->fields().find("datum");
      platform::date last;
      (void)promet->scan([&](const dbf::record_view& r) {
        if (!r.deleted() && !trim_blanks(r.raw_text(p)).empty() && r.day(d) > last) last = r.day(d);
        return true;
      });
      if (!last.empty()) ws.period.datdo = last;
    }
  } else if (window == "kontokarticecl") {
    fail(set_period_of_accounts(ws));
  } else if (window == "dnevnik" || window == "bilanca") {
    fail(set_period(ws));
    if (window == "bilanca") {
      auto s = unit_selection(ws);
      if (s)
        ws.iis = std::move(*s);
      else
        fail(s.error());
    }
  } else if (window == "karticedobavljaca") {
    platform::date datod = ws.period.datod, datdo = ws.period.datdo;
    fail(set_period_of_accounts(ws));
    ws.settings.korkomidatod = ws.period.datod;
    ws.settings.korkomidatdo = ws.period.datdo;
    ws.period.datod = datod;
    ws.period.datdo = datdo;
    ws.settings.korsamojedanskom = "";
  } else if (window == "kontokartice") {
    // The units and positions count the lines without an account too, as
    // they are read before the period is set.
    auto selections = report_selections_of(ws, false, true);
    fail(set_period_of_accounts(ws));
    if (selections) {
      ws.iis2 = std::move(selections->units);
      ws.iis1 = std::move(selections->positions);
      ws.iis = std::move(selections->accounts);
    }
  } else if (window == "bilancapoz") {
    if (auto selections = report_selections_of(ws, true, false)) {
      ws.iis = std::move(selections->units);
      ws.iis1 = std::move(selections->positions);
    }
    fail(set_period(ws));
  } else if (window == "obv") {
    // The first and last date of the postings on the liability accounts 23
    // to 26; of all postings with an account when there are none.
    platform::date all_first, all_last, first, last;
    status st = posting_dates(ws, all_first, all_last, nullptr,
                              [&](std::string_view acc, platform::date x) {
                                if (x.empty() || acc.size() < 2 || acc[0] != '2' || acc[1] < '3' ||
                                    acc[1] > '6')
                                  return;
                                if (first.empty() || x < first) first = x;
                                if (x > last) last = x;
                              });
    fail(st);
    if (first.empty()) first = all_first, last = all_last;
    if (!first.empty()) {
      ws.period.datod = first;
      ws.period.datdo = last;
    }
  } else if (window == "kur") {
    ws.procedura = "verudidiv.kur.start.";
    (void)append_to_error_log(ws.env(), ws.program_dir(),
                              ws.env().now().time.to_string() + ".VERUDIDIV.Command6.Click");
    fail(build_aroje(ws));
    fail(build_arpoz(ws, false));
    fail(build_arkpl(ws));
    fail(build_arufa(ws, true));
    ws.procedura = "verudidiv.kur.6.";
    fail(registered_step(ws, window, progress));
    ws.procedura = "verudidiv.kur.end.";
  } else if (window == "kir") {
    fail(build_ardob(ws, false));
    fail(build_aroje(ws));
    fail(build_arpoz(ws, false));
    fail(build_arkpl(ws));
    fail(build_arufa(ws, false));
    fail(build_arifa(ws));
    fail(registered_step(ws, window, progress));
  } else if (window == "ugo" || window == "nar") {
    fail(build_ardob(ws, true));
  } else if (window == "ras") {
    ws.procedura = "RAS.1.";
    if (auto selections = report_selections_of(ws, false, false)) {
      ws.iis = std::move(selections->units);
      ws.iis1 = std::move(selections->positions);
    }
    ws.procedura = "RAS.3.";
    platform::date datod = ws.period.datod, datdo = ws.period.datdo;
    fail(set_period(ws));
    ws.period.datodp = ws.period.datod;
    ws.period.datdop = ws.period.datdo;
    ws.period.datod = datod;
    ws.period.datdo = datdo;
    ws.procedura = "RAS.end.";
  } else if (window == "proracun") {
    fail(build_arpoz(ws, true));
    fail(build_arprog(ws));
  } else if (window == "ioi") {
    ws.procedura = "ioi.start.";
    fail(ensure_ioi(ws));
    ws.procedura = "ioi.end.";
  } else if (window == "difo") {
    fail(build_aroje(ws));
    fail(build_arpoz(ws, false));
    fail(build_arkpl(ws));
    ws.settings.korpwd1.clear();
    ws.settings.korpwd2.clear();
    ws.settings.korpwd3.clear();
  } else if (window == "sprras" || window == "prras") {
    platform::date first, last;
    fail(posting_dates(ws, first, last));
    if (!first.empty()) {
      ws.period.datodp = first;
      ws.period.datdop = last;
    }
  }
  // What the shared postings table refused of the preparation's writes.
  for (auto& t : ws.tables.promet().take_messages()) out.messages.push_back({t, "", false});
  return out;
}

}  // namespace app
