#include "settings/alati.h"

#include <algorithm>
#include <unordered_set>

#include "app/texts.h"
#include "data/dataset.h"
#include "data/sibling.h"
#include "platform/dbf/table.h"
#include "platform/html.h"
#include "platform/text.h"

namespace settings {

namespace {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

// The live postings that `keep` lets through, in stored order.
result<std::vector<uint32_t>> select(const app::workspace& ws,
                                     const std::function<bool(const dbf::record_view&)>& keep) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  std::vector<uint32_t> out;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (!r.deleted() && keep(r)) out.push_back(r.recno());
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

int field(const dbf::table& t, const char* name) {
  int f = t.fields().find(name);
  return f;
}

std::string right(std::string s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// A posting's key for the check: document, unit, account, side, amount in
// cents, all as the tables hold them (trimmed).
std::string key(std::string_view codebl, std::string_view soje, std::string_view racun, char side,
                int64_t cents) {
  std::string k;
  k.reserve(codebl.size() + soje.size() + racun.size() + 24);
  k.append(codebl).push_back('\x1f');
  k.append(soje).push_back('\x1f');
  k.append(racun).push_back('\x1f');
  k.push_back(side);
  k.append(std::to_string(cents));
  return k;
}

int64_t cents_of(const decimal& d) {
  auto c = (d * decimal(100)).rounded(0).to_int64();
  return c ? *c : INT64_MIN;
}

// One pass over the postings: the key of every side of every live posting
// that names a cash-box document.
result<std::unordered_set<std::string>> posted_keys(const app::workspace& ws) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  const dbf::table& p = **t;
  const int f_codebl = field(p, "codebl"), f_soje = field(p, "soje"), f_racun = field(p, "racun"),
            f_d = field(p, "duguje"), f_p = field(p, "potrazuje");
  if (f_codebl < 0 || f_soje < 0 || f_racun < 0 || f_d < 0 || f_p < 0)
    return status(error_kind::damaged, "Tablica knjiženja nema polja blagajne.", "promet");
  std::unordered_set<std::string> out;
  auto amount = [](const dbf::record_view& r, int f) {
    int64_t u = 0;
    if (r.units(f, u) && r.fields()[f].decimals == 2) return u;
    return cents_of(r.number(f));
  };
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    std::string_view code = platform::trim(r.raw_text(f_codebl), platform::field_padding);
    if (code.empty()) return true;
    std::string_view soje = platform::trim(r.raw_text(f_soje), platform::field_padding),
                     racun = platform::trim(r.raw_text(f_racun), platform::field_padding);
    if (int64_t d = amount(r, f_d); d != 0) out.insert(key(code, soje, racun, 'd', d));
    if (int64_t c = amount(r, f_p); c != 0) out.insert(key(code, soje, racun, 'p', c));
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

struct document_kind {
  const char* table;     // "kur"
  const char* code;      // "codekur"
  const char* number;    // "brojkur"
  const char* date;      // "datumufa"
  const char* word;      // "uplatnica:"
  const char* progress;  // "Provjeravam uplatnicu "
};

// The unit field of line `n`: `soje` for the first, `soje2`... after it.
std::string unit_field(int n) { return n == 1 ? "soje" : "soje" + std::to_string(n); }

status check_documents(const app::workspace& ws, const std::string& path, const document_kind& k,
                       const std::unordered_set<std::string>& posted, provjera_blagajne& out,
                       const std::function<void(const std::string&)>& napredak) {
  auto sibling = data::sibling_table::open(ws.env(), path, true);
  if (!sibling) return sibling.error();
  dbf::table* t = &(*sibling)->table();
  const dbf::table& b = *t;
  const int f_code = field(b, k.code), f_number = field(b, k.number), f_date = field(b, k.date),
            f_done = field(b, "knjizeno");
  if (f_code < 0 || f_number < 0 || f_done < 0)
    return status(error_kind::damaged, "Tablica blagajne " + path + " nema potrebna polja.", path);
  struct line_fields {
    int unit, debit, credit, amount;
  };
  std::vector<line_fields> lines;
  for (int n = 1; n <= 8; ++n) {
    line_fields l{field(b, unit_field(n).c_str()), field(b, ("racund" + std::to_string(n)).c_str()),
                  field(b, ("racunp" + std::to_string(n)).c_str()),
                  field(b, ("iznos" + std::to_string(n)).c_str())};
    // A cash box of an older version keeps fewer lines.
    if (l.debit >= 0 && l.credit >= 0 && l.amount >= 0) lines.push_back(l);
  }
  struct document {
    decimal number;
    uint32_t recno;
  };
  std::vector<document> docs;
  auto st = (*sibling)->each([&](const dbf::record_view& r) {
    const dbf::field_info& fi = r.fields()[f_done];
    bool posted_flag = fi.type == dbf::field_type::logical
                           ? (r.raw(f_done).find_first_of("TtYy") != std::string_view::npos)
                           : !platform::trim(r.raw(f_done), platform::field_padding).empty() &&
                                 platform::trim(r.raw(f_done), platform::field_padding) != "0";
    if (posted_flag) docs.push_back({r.number(f_number), r.recno()});
  });
  if (!st.ok()) return st;
  std::stable_sort(docs.begin(), docs.end(),
                   [](const document& a, const document& c) { return a.number < c.number; });
  for (const auto& d : docs) {
    auto view = t->peek(d.recno);
    if (!view) return view.error();
    const dbf::record_view& r = *view;
    const std::string number = d.number.to_string(0);
    if (napredak) napredak(k.progress + number);
    ++out.dokumenata;
    const std::string code(platform::trim(r.raw_text(f_code), platform::field_padding));
    const std::string day = f_date >= 0 ? r.day(f_date).to_string() : std::string();
    for (const auto& l : lines) {
      const decimal amount = r.number(l.amount);
      if (amount.is_zero()) continue;
      const std::string unit =
          l.unit >= 0 ? std::string(platform::trim(r.text(l.unit), platform::field_padding))
                      : std::string();
      for (auto [f, side] : {std::pair{l.debit, 'd'}, std::pair{l.credit, 'p'}}) {
        const std::string account(platform::trim(r.text(f), platform::field_padding));
        if (platform::char_count(account) <= 4) continue;
        // The key in the table's code page, as the postings' keys are.
        const std::string k_unit(
            platform::trim(r.raw_text(l.unit >= 0 ? l.unit : f), platform::field_padding)),
            k_account(platform::trim(r.raw_text(f), platform::field_padding));
        if (posted.count(key(code, l.unit >= 0 ? k_unit : std::string_view(), k_account, side,
                             cents_of(amount))))
          continue;
        out.greske.push_back(std::string("nema knjiženja: ") + k.word + number + " oj:" + unit +
                             " " + side + ":" + app::zarez(amount) + " račun:" + account +
                             " datum: " + day);
      }
    }
  }
  return {};
}

}  // namespace

int predlozena_godina(const platform::date& today) {
  return today.month() == 1 ? today.year() - 1 : today.year();
}

result<pregled_prometa> pregled_godine(const app::workspace& ws, int gg) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  const int f = field(**t, "datum");
  auto rows = select(ws, [&](const dbf::record_view& r) {
    return f < 0 || r.day(f).empty() || r.day(f).year() != gg;
  });
  if (!rows) return rows.error();
  char year[16];
  std::snprintf(year, sizeof year, "%04d", gg);
  return pregled_prometa{std::string("godina datuma NIJE ") + year, std::move(*rows)};
}

result<pregled_prometa> pregled_iznosa(const app::workspace& ws, const decimal& iznos,
                                       strana_iznosa strana) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  const int fd = field(**t, "duguje"), fp = field(**t, "potrazuje");
  auto rows = select(ws, [&](const dbf::record_view& r) {
    bool d = fd >= 0 && r.number(fd) == iznos;
    bool p = fp >= 0 && r.number(fp) == iznos;
    switch (strana) {
      case strana_iznosa::duguje:
        return d;
      case strana_iznosa::potrazuje:
        return p;
      case strana_iznosa::oba:
        return d || p;
    }
    return false;
  });
  if (!rows) return rows.error();
  const char* head = strana == strana_iznosa::duguje      ? "duguje= "
                     : strana == strana_iznosa::potrazuje ? "potražuje= "
                                                          : "duguje ILI potražuje= ";
  return pregled_prometa{head + right(iznos.format(2, ',', 0), 15), std::move(*rows)};
}

result<provjera_blagajne> provjeri_blagajnu(
    app::workspace& ws, const std::function<void(const std::string&)>& napredak) {
  platform::env& e = ws.env();
  const std::string dir = data::sibling_folder(ws.settings.korputbl);
  static const document_kind receipts{"kur",      "codekur",    "brojkur",
                                      "datumufa", "uplatnica:", "Provjeravam uplatnicu "};
  static const document_kind payments{"kir",      "codekir",     "brojkir",
                                      "datumifa", "isplatnica:", "Provjeravam isplatnicu "};
  std::string paths[2];
  int i = 0;
  for (const document_kind* k : {&receipts, &payments}) {
    paths[i] = data::sibling_table_path(e, dir, k->table);
    if (paths[i].empty())
      return status(error_kind::not_found,
                    "U mapi blagajne 1 (" + dir + ") nema tablice " + k->table + ".dbf.", dir);
    ++i;
  }
  app::breadcrumb mrvica(ws, "PROVJERA.1.");
  auto posted = posted_keys(ws);
  if (!posted) return posted.error();
  provjera_blagajne out;
  out.stranica = platform::join_path(ws.program_dir(), "greske.html");
  if (auto st = check_documents(ws, paths[0], receipts, *posted, out, napredak); !st.ok())
    return st;
  if (auto st = check_documents(ws, paths[1], payments, *posted, out, napredak); !st.ok())
    return st;

  mrvica("PROVJERA.2.");
  platform::html_options o;
  o.title = "greške";
  o.rules = platform::table_rules_of(2);
  auto page = platform::html_page::begin(e, out.stranica, o);
  if (!page) return page.error();
  page->text("Greške u prebacivanju");
  page->line("<UL>");
  for (const auto& g : out.greske) page->list_item(g);
  page->line("</UL>");
  page->paragraph(
      "PROGRAM KONTROLIRA SAMO AUTOMATSKO PREBACIVANJE. AKO STE NAKNADNO ISPRAVLJALI ILI "
      "NADOPISALI KNJIŽENJA PROGRAM ĆE SVEJEDNO JAVITI DA KNJIŽENJA NEDOSTAJU.");
  const platform::date_time now = e.now();
  page->heading_part(now.day.to_string() + "@" + now.time.to_string(), 2, false);
  if (auto st = page->finish(); !st.ok()) return st;
  return out;
}

}  // namespace settings
