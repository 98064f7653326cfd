#include "registers/kpl_zamjena.h"

#include <map>
#include <memory>
#include <optional>
#include <set>

#include "data/catalogue.h"
#include "data/dataset.h"
#include "data/mirror.h"
#include "platform/dbf/view.h"
#include "registers/detail.h"
#include "registers/kpl.h"
#include "settings/catalogue.h"

namespace registers::kpl {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// The suffixes of the incoming invoice's twelve lines and the outgoing
// invoice's eight, in line order.
constexpr std::string_view kur_lines[] = {"1", "2", "3", "4", "5", "6",
                                          "7", "8", "9", "0", "a", "b"};
constexpr std::string_view kir_lines[] = {"1", "2", "3", "4", "5", "6", "7", "8"};

template <size_t n>
void add_family(std::vector<std::string>& out, std::string_view head,
                const std::string_view (&lines)[n], std::string_view tail = "") {
  for (auto s : lines) out.push_back(std::string(head) + std::string(s) + std::string(tail));
}

std::vector<std::string> invoice_fields(bool incoming) {
  std::vector<std::string> f;
  if (incoming) {
    add_family(f, "racund", kur_lines);
    add_family(f, "racunp", kur_lines);
  } else {
    add_family(f, "racund", kir_lines);
    add_family(f, "racunp", kir_lines);
    // The revenue accounts an outgoing invoice posts to when it is posted
    // or paid: an invoice must not post to a number the chart gave up.
    add_family(f, "prihod", kir_lines);
  }
  return f;
}

std::vector<std::string> template_fields() {
  std::vector<std::string> f;
  add_family(f, "racund", kir_lines, "kir");
  add_family(f, "racunp", kir_lines, "kir");
  add_family(f, "racund", kur_lines, "kur");
  add_family(f, "racunp", kur_lines, "kur");
  add_family(f, "prihod", kir_lines);
  return f;
}

constexpr std::string_view no_number_note = " Broj računa nije promijenjen.";

std::string refusal(std::string text) { return text + std::string(no_number_note); }

// One table the change writes and what it did there.
struct target {
  std::string label;  // alias, or a plan file's name
  std::shared_ptr<dbf::table> table;
  data::mirrored_table* mirror = nullptr;
  std::vector<int> fields;
  std::string old_key, new_key;  // the numbers in the table's code page
  std::vector<uint32_t> hits;    // found by the check
  // Records written, and which of `fields` (bits) got the new number there;
  // a record leaves it again when the rollback sets it back.
  std::map<uint32_t, uint64_t> changed;
  size_t written = 0;  // records changed by the forward pass
  // No record can hold the old number (a character the table's code page
  // lacks): nothing to do.
  bool nothing = false;
  // Only the records of `hits` are written (the chart's one account).
  bool fixed = false;
  bool attempted = false;
  bool complete = false;
};

uint64_t matching(const dbf::record_view& r, const target& t, const std::string& key) {
  uint64_t mask = 0;
  for (size_t i = 0; i < t.fields.size(); ++i)
    if (detail::trim_right(r.raw(t.fields[i])) == key) mask |= uint64_t{1} << i;
  return mask;
}

// Record locks this change took, given back when it ends however it ends.
class lock_set {
 public:
  ~lock_set() {
    for (auto& [t, recno] : held_) (void)t->unlock_record(recno);
  }
  status take(const std::shared_ptr<dbf::table>& t, uint32_t recno) {
    if (t->exclusive() || t->holds_lock(recno)) return {};
    if (auto st = t->lock_record(recno); !st.ok()) return st;
    held_.emplace_back(t, recno);
    return {};
  }

 private:
  std::vector<std::pair<std::shared_ptr<dbf::table>, uint32_t>> held_;
};

// Makes `t` for the fields of `names` the table has; nothing to do when it
// has none of them.
target make_target(std::string label, std::shared_ptr<dbf::table> t, data::mirrored_table* m,
                   const std::vector<std::string>& names) {
  target out;
  out.label = std::move(label);
  out.table = std::move(t);
  out.mirror = m;
  // A table of another installation may lack some of the fields.
  for (const auto& n : names)
    if (int f = out.table->fields().find(n); f >= 0) out.fields.push_back(f);
  return out;
}

// The checks before the first write: writable, the records to change
// found, and the new number storable in every field that will take it.
status check(target& t, std::string_view old_number, std::string_view new_number) {
  if (t.table->read_only())
    return status(error_kind::locked,
                  refusal("Tablica " + t.label + " je otvorena samo za čitanje."), t.label);
  const auto& page = t.table->fields().page();
  auto old_key = detail::in_page(page, old_number);
  auto new_key = detail::in_page(page, new_number);
  if (!new_key)
    return status(error_kind::invalid_input,
                  refusal("Broj " + std::string(new_number) + " ima znak koji tablica " + t.label +
                          " ne može zapisati."),
                  t.label);
  t.new_key = *new_key;
  if (!old_key) {
    t.nothing = true;
    return {};
  }
  t.old_key = *old_key;
  uint64_t used = 0;
  auto st = t.table->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    if (uint64_t m = matching(r, t, t.old_key)) {
      t.hits.push_back(r.recno());
      used |= m;
    }
    return true;
  });
  if (!st.ok()) return st;
  for (size_t i = 0; i < t.fields.size(); ++i) {
    if (!(used >> i & 1)) continue;
    dbf::record probe = t.table->blank();
    if (auto s = probe.set_text(t.fields[i], new_number); !s.ok())
      return status(error_kind::invalid_input,
                    refusal("Broj " + std::string(new_number) + " ne stane u polje " +
                            t.table->fields()[t.fields[i]].name + " tablice " + t.label + "."),
                    t.label + ": " + s.message());
  }
  return {};
}

// Writes the new number into every field of `t` that holds the old one.
// `changed` follows each record as it is written, so that a failure knows
// exactly what is done.
status write_new(target& t, std::string_view new_number) {
  t.attempted = true;
  if (t.nothing) {
    t.complete = true;
    return {};
  }
  std::optional<std::pair<uint32_t, uint64_t>> pending;
  auto settle = [&] {
    if (pending) t.changed[pending->first] = pending->second;
    pending.reset();
  };
  auto change = [&](dbf::record& r) -> status {
    // Called for the next record only after the previous one was written.
    settle();
    uint64_t mask = matching(r.view(), t, t.old_key);
    for (size_t i = 0; i < t.fields.size(); ++i)
      if (mask >> i & 1)
        if (auto st = r.set_text(t.fields[i], new_number); !st.ok()) return st;
    pending.emplace(r.recno(), mask);
    return {};
  };
  status st;
  if (t.mirror) {
    st = t.mirror->update_where(
        [&](const dbf::record_view& r) { return matching(r, t, t.old_key) != 0; }, change,
        data::mirror_typed_cell);
  } else {
    std::vector<uint32_t> now;
    if (t.fixed)
      now = t.hits;
    else
      st = t.table->scan([&](const dbf::record_view& r) {
        if (!r.deleted() && matching(r, t, t.old_key)) now.push_back(r.recno());
        return true;
      });
    for (size_t i = 0; st.ok() && i < now.size(); ++i)
      st = t.table->update(now[i], [&](dbf::record& r) -> status {
        if (r.deleted()) return {};
        return change(r);
      });
  }
  if (st.ok()) {
    settle();
  } else if (pending) {
    // A record whose header stamp failed is written all the same: ask the
    // record what it holds.
    auto r = t.table->read(pending->first);
    uint64_t now = r ? matching(r->view(), t, t.new_key) & pending->second : pending->second;
    if (now) t.changed[pending->first] = now;
    pending.reset();
  }
  t.written = t.changed.size();
  t.complete = st.ok();
  return st;
}

// Sets back what `write_new` changed in `t`.
status set_back(target& t, std::string_view old_number) {
  if (t.changed.empty()) return {};
  std::optional<uint32_t> pending;
  auto settle = [&] {
    if (pending) t.changed.erase(*pending);
    pending.reset();
  };
  auto revert = [&](dbf::record& r) -> status {
    settle();
    auto it = t.changed.find(r.recno());
    if (it == t.changed.end()) return {};
    uint64_t mask = it->second & matching(r.view(), t, t.new_key);
    for (size_t i = 0; i < t.fields.size(); ++i)
      if (mask >> i & 1)
        if (auto st = r.set_text(t.fields[i], old_number); !st.ok()) return st;
    pending = r.recno();
    return {};
  };
  status st;
  if (t.mirror) {
    st = t.mirror->update_where(
        [&](const dbf::record_view& r) { return t.changed.count(r.recno()) > 0; }, revert,
        data::mirror_typed_cell);
  } else {
    std::vector<uint32_t> recnos;
    for (const auto& [recno, mask] : t.changed) recnos.push_back(recno);
    for (size_t i = 0; st.ok() && i < recnos.size(); ++i) st = t.table->update(recnos[i], revert);
  }
  if (st.ok()) {
    settle();
  } else if (pending) {
    auto r = t.table->read(*pending);
    if (r && (matching(r->view(), t, t.new_key) & t.changed[*pending]) == 0)
      t.changed.erase(*pending);
    pending.reset();
  }
  return st;
}

std::string records(size_t n) {
  return std::to_string(n) + (n % 10 == 1 && n % 100 != 11 ? " zapis" : " zapisa");
}

// What the user reads when a write failed half way.
std::string failure_text(const std::vector<target>& targets, const target& failed,
                         std::string_view old_number, std::string_view new_number,
                         const status& cause, const status& undo) {
  const std::string o(old_number), n(new_number);
  bool all_back = true;
  for (const auto& t : targets) all_back = all_back && t.changed.empty();
  if (all_back) {
    std::string done;
    for (const auto& t : targets) {
      if (!t.attempted || t.written == 0) continue;
      done += (done.empty() ? "" : ", ") + t.label +
              (t.label == "kpl" ? std::string() : " (" + records(t.written) + ")");
    }
    std::string text = "Broj računa " + o + " nije promijenjen u " + n + ": upis u tablicu " +
                       failed.label + " nije uspio (" + cause.message() + ").";
    if (!done.empty())
      text += " Promjene već upisane u " + done +
              " vraćene su na stari broj, pa su podaci kao prije promjene.";
    return text;
  }
  std::string text = "Promjena broja računa " + o + " u " + n + " nije dovršena: upis u tablicu " +
                     failed.label + " nije uspio (" + cause.message() +
                     "), a vraćanje na stari broj nije uspjelo (" + undo.message() +
                     "). Stanje po tablicama:";
  bool chart_new = false;
  for (const auto& t : targets) {
    size_t now_new = t.changed.size();
    size_t total = t.complete ? t.written : std::max(t.hits.size(), t.written);
    if (t.label == "kpl") chart_new = now_new > 0;
    text += "\n- " + t.label + ": ";
    if (total == 0)
      text += "nema zapisa s tim brojem";
    else if (now_new == 0)
      text += records(total) + " s brojem " + o + " (nije promijenjeno)";
    else if (now_new >= total)
      text += records(now_new) + " s brojem " + n + " (promijenjeno)";
    else
      text += records(now_new) + " s brojem " + n + ", " + records(total - now_new) +
              " još s brojem " + o;
  }
  // A repeated change finishes the rest; with the chart already on the new
  // number, giving the account its old number back first makes that possible.
  if (chart_new)
    text += "\nKad se uzrok greške otkloni, vratite računu " + n + " broj " + o +
            " i zatim ponovite promjenu broja " + o + " u " + n + ".";
  else
    text += "\nKad se uzrok greške otkloni, ponovite promjenu broja " + o + " u " + n +
            ": ona će promijeniti i zapise koji još imaju stari broj.";
  return text;
}

// The plan and budget line files of the data set, each with its catalogue
// entry.
struct plan_file {
  std::string path;
  const data::table_entry* entry = nullptr;
};

result<std::vector<plan_file>> plan_files(app::workspace& ws) {
  std::vector<plan_file> out;
  std::set<std::string> seen;
  const std::string& dir = ws.settings.korputbaze;
  for (const char* alias : {"fpl", "proracun"}) {
    auto t = ws.tables.get(alias);
    if (!t) {
      if (ws.env().exists(data::table_path(ws.env(), dir, alias)))
        return status(error_kind::not_found,
                      refusal(std::string("Tablica ") + alias + " nije otvorena."), alias);
      continue;
    }
    int f = t->fields().find("codefpl");
    if (f < 0) continue;
    std::vector<std::string> codes;
    auto st = t->scan([&](const dbf::record_view& r) {
      if (!r.deleted()) codes.emplace_back(detail::trim(r.text(f)));
      return true;
    });
    if (!st.ok()) return st;
    bool budget = std::string_view(alias) == "proracun";
    for (const auto& code : codes) {
      if (code.empty()) continue;
      for (const char* kind : {"pr", "ra"}) {
        std::string path = data::table_path(ws.env(), dir, kind + code);
        if (!ws.env().exists(path) || !seen.insert(path).second) continue;
        const char* entry = !budget                          ? "fpl_stavke"
                            : std::string_view(kind) == "pr" ? "proracun_prihodi"
                                                             : "proracun_rashodi";
        out.push_back({path, data::find_table(entry)});
      }
    }
  }
  return out;
}

// Whether another live account, or a live posting, has a number that begins
// with `old_number` and is longer: then the number is still a group of
// others, and the plan rows that sum by it must stay.
result<bool> still_a_group(app::workspace& ws, std::string_view old_number) {
  for (const char* alias : {"kpl", "promet"}) {
    auto t = detail::open_table(ws, alias);
    if (!t) return t.error();
    int f = (*t)->fields().find("racun");
    auto key = detail::in_page((*t)->fields().page(), old_number);
    if (f < 0 || !key) continue;
    bool found = false;
    auto st = (*t)->scan([&](const dbf::record_view& r) {
      if (r.deleted()) return true;
      std::string_view v = detail::trim_right(r.raw(f));
      found = v.size() > key->size() && v.substr(0, key->size()) == *key;
      return !found;
    });
    if (!st.ok()) return st;
    if (found) return true;
  }
  return false;
}

std::vector<std::string> settings_holding(const app::workspace& ws, std::string_view number) {
  std::vector<std::string> out;
  for (const auto& s : settings::catalogue()) {
    if (s.kind != settings::setting_kind::text) continue;
    std::string_view name = s.name;
    bool account = name.starts_with("korrac") || name.starts_with("korkonto") ||
                   name.starts_with("korsucracun") || name.starts_with("korsucprihod");
    if (!account) continue;
    const auto* member = std::get_if<std::string settings::record::*>(&s.place);
    if (member && detail::trim(ws.settings.*(*member)) == number) out.emplace_back(name);
  }
  return out;
}

// In network mode the local copies are brought up to date first, so that
// the rewrite also meets what other workstations posted since.
status refresh_copies(app::workspace& ws) {
  for (auto* m : {&ws.tables.promet(), &ws.tables.kur(), &ws.tables.kir()}) {
    if (!m->is_open() || !m->network()) continue;
    if (!ws.env().exists(data::table_path(ws.env(), ws.settings.korputbaze, m->name()))) continue;
    if (auto st = m->refresh(); !st.ok())
      return status(st.kind(),
                    refusal("Lokalna kopija tablice " + m->name() + " nije osvježena (" +
                            st.message() + ")."),
                    st.context());
  }
  return {};
}

// The register and document tables to write, in the order they are
// written, each checked; the chart first, changing the one account.
status table_targets(app::workspace& ws, const std::string& old_number,
                     const std::string& new_number, uint32_t recno, std::vector<target>& out) {
  for (const auto& place : mjesta_racuna()) {
    if (old_number.empty() && place.tablica != "kpl") break;
    if (place.tablica == "plan") continue;
    auto t = ws.tables.get(place.tablica);
    if (!t) {
      // A table the data set lacks holds nothing to change; one that is
      // there but could not be opened might.
      if (ws.env().exists(data::table_path(ws.env(), ws.settings.korputbaze, place.tablica)))
        return status(error_kind::not_found,
                      refusal("Tablica " + place.tablica + " nije otvorena."), place.tablica);
      continue;
    }
    out.push_back(make_target(place.tablica, t, ws.tables.mirrored(place.tablica), place.polja));
  }
  if (out.empty() || out.front().label != "kpl" || out.front().fields.empty())
    return status(error_kind::invalid_input, refusal("Tablica kpl nema polje racun."), "kpl");
  for (auto& t : out)
    if (auto st = check(t, old_number, new_number); !st.ok()) return st;
  // Whatever else a chart without its unique order held.
  out.front().hits = {recno};
  out.front().fixed = true;
  out.front().nothing = false;
  return {};
}

// The plan and budget line files with rows of the old number. Each row
// sums the postings of every account that begins with its number, so a row
// follows the account only when no other account or posting still begins
// with the old number; otherwise the file is named in `kept`. A plan that
// would end with two rows of one account refuses the change.
status plan_targets(app::workspace& ws, const std::string& old_number,
                    const std::string& new_number, std::vector<target>& out,
                    std::vector<std::string>& kept) {
  auto files = plan_files(ws);
  if (!files) return files.error();
  std::vector<target> plans;
  for (const auto& f : *files) {
    auto t = dbf::table::open(ws.env(), f.path,
                              {.tags = f.entry ? f.entry->def.tags : std::vector<dbf::tag_def>{}});
    if (!t)
      return status(t.error().kind(),
                    refusal("Datoteka plana " + platform::file_name(f.path) +
                            " se ne može otvoriti (" + t.error().message() + ")."),
                    t.error().context());
    target p = make_target(platform::file_name(f.path), *t, nullptr, {"racun"});
    if (p.fields.empty()) continue;
    if (auto st = check(p, old_number, new_number); !st.ok()) return st;
    if (!p.hits.empty()) plans.push_back(std::move(p));
  }
  if (plans.empty()) return {};
  auto group = still_a_group(ws, old_number);
  if (!group) return group.error();
  for (auto& p : plans) {
    if (*group) {
      kept.push_back(p.label);
      continue;
    }
    bool clash = false;
    auto st = p.table->scan([&](const dbf::record_view& r) {
      clash = !r.deleted() && matching(r, p, p.new_key);
      return !clash;
    });
    if (!st.ok()) return st;
    if (clash)
      return status(
          error_kind::invalid_input,
          refusal("U planu " + p.label + " već postoji red s računom " + new_number + "."),
          p.label);
    out.push_back(std::move(p));
  }
  return {};
}

// Writes every target in turn. When one fails, what is written is set back,
// the chart first, so that a repeated change can finish the rest should the
// undo stop too; the error then says what holds which number.
status write_all(app::workspace& ws, std::vector<target>& targets, const std::string& old_number,
                 const std::string& new_number) {
  for (size_t i = 0; i < targets.size(); ++i) {
    target& t = targets[i];
    status st = write_new(t, new_number);
    if (st.ok()) continue;
    ws.procedura = "KPL.zamjena.5.";
    status undo;
    if (auto s = set_back(targets.front(), old_number); !s.ok()) undo = s;
    for (size_t j = i + 1; j-- > 1;)
      if (auto s = set_back(targets[j], old_number); !s.ok() && undo.ok()) undo = s;
    return status(st.kind(), failure_text(targets, t, old_number, new_number, st, undo),
                  t.label + ": " + st.context());
  }
  return {};
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : ", ") + i;
  return out;
}

// What the user is told after a change: the mirror's messages, the plans
// that kept the old number and the settings that still hold it.
void notes(app::workspace& ws, const std::string& old_number, zamjena_racuna& out) {
  for (auto* m : {&ws.tables.promet(), &ws.tables.kur(), &ws.tables.kir()})
    for (auto& text : m->take_messages()) out.poruke.push_back(std::move(text));
  if (!out.planovi.empty())
    out.poruke.push_back("Redovi planova s brojem " + old_number +
                         " nisu promijenjeni jer taj broj i dalje počinje brojeve drugih računa "
                         "ili stavki (" +
                         joined(out.planovi) + ").");
  out.postavke = settings_holding(ws, old_number);
  if (!out.postavke.empty())
    out.poruke.push_back("Postavke " + joined(out.postavke) + " još imaju stari broj računa " +
                         old_number + "; promijenite ih u postavkama.");
}

}  // namespace

const std::vector<mjesto>& mjesta_racuna() {
  static const std::vector<mjesto> places = {
      {"kpl", {"racun"}},
      {"promet", {"racun"}},
      {"kur", invoice_fields(true)},
      {"kir", invoice_fields(false)},
      {"kom", template_fields()},
      // Offers keep the layout of outgoing invoices and become invoices.
      {"kpo", invoice_fields(false)},
      {"fakture", {"racund", "racunp", "prihod"}},
      {"prometm", {"racun"}},
      {"pr42", {"konto4", "konto2"}},
      {"pr169", {"konto1", "konto9", "konto6"}},
      {"plan", {"racun"}},
  };
  return places;
}

std::string pitanje_zamjene(std::string_view stari, std::string_view novi) {
  return "Zaista želite zamijeniti " + std::string(detail::trim(stari)) + " sa " +
         std::string(detail::trim(novi)) + "?";
}

result<zamjena_racuna> promijeni_broj(app::workspace& ws, std::string_view stari,
                                      std::string_view novi) {
  ws.procedura = "KPL.zamjena.start.";
  zamjena_racuna out;
  const std::string old_number(detail::trim_right(stari));
  const std::string new_number(detail::trim(novi));
  if (new_number.empty() || new_number == old_number) return out;

  auto recno = zapis_racuna(ws, old_number);
  if (!recno) return recno.error();
  if (*recno == 0)
    return status(error_kind::not_found, refusal("Račun " + old_number + " više ne postoji."),
                  "kpl");
  auto other = zapis_racuna(ws, new_number);
  if (!other) return other.error();
  if (*other != 0)
    return status(error_kind::duplicate_key, refusal("Račun " + new_number + " već postoji."),
                  "kpl: " + new_number);

  ws.procedura = "KPL.zamjena.1.";
  if (!old_number.empty())
    if (auto st = refresh_copies(ws); !st.ok()) return st;
  ws.procedura = "KPL.zamjena.2.";
  std::vector<target> targets;
  if (auto st = table_targets(ws, old_number, new_number, *recno, targets); !st.ok()) return st;
  if (!old_number.empty())
    if (auto st = plan_targets(ws, old_number, new_number, targets, out.planovi); !st.ok())
      return st;

  ws.procedura = "KPL.zamjena.3.";
  lock_set locks;
  for (auto& t : targets)
    for (uint32_t r : t.hits)
      if (auto st = locks.take(t.table, r); !st.ok())
        return status(st.kind(), refusal(st.message()), t.label + ": " + st.context());

  ws.procedura = "KPL.zamjena.4.";
  if (auto st = write_all(ws, targets, old_number, new_number); !st.ok()) return st;

  ws.procedura = "KPL.zamjena.end.";
  out.promijenjeno = true;
  for (const auto& t : targets) out.tablice.push_back({t.label, t.written});
  notes(ws, old_number, out);
  return out;
}

}  // namespace registers::kpl
