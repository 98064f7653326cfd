/*
 * Maintains the rows of `ioi` and turns them into the printed report on how the financial plan was
 * carried out. `redovi_ioi` picks and orders the rows with a three-character account; the totals,
 * the clearing of empty rows, the filling from a plan and the report work on such a list.
 * `popuni_ioi` sums an expenditure plan into these rows, adding those that are missing. `pisi_ioi`
 * sets the plans per position beside this year's and last year's turnover. Lists hold record
 * numbers, so one has to be taken again after accounts or positions change.
 */
#include "plan/ioi.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/lanjska_baza.h"
#include "app/texts.h"
#include "data/catalogue.h"
#include "data/codes.h"
#include "data/dataset.h"
#include "plan/stavke.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/poz.h"
#include "reports/page.h"

namespace plan {

namespace dbf = platform::dbf;
using platform::cell_align;
using platform::decimal;
using platform::error_kind;
using platform::html_cell;
using platform::result;
using platform::status;

namespace {

// True with at least one of the twelve ticks set; a tick field the table lacks counts as unset.
// `brisi_ioi_bez_iznosa` keeps such rows.
bool ima_kvacicu(const dbf::record_view& r) {
  for (int k = 1; k <= 12; ++k) {
    const int f = r.fields().find(kvacica(k));
    if (f >= 0 && r.flag(f)) return true;
  }
  return false;
}

// A column the table lacks reads as zero, so sums work without it.
decimal broj(const dbf::record_view& r, const char* polje) {
  const int f = r.fields().find(polje);
  return f < 0 ? decimal() : r.number(f);
}

// The cell is flagged as markup, so its text is escaped here, where the paragraph tags are put
// around it.
html_cell sitno(const std::string& t, int span = 1) {
  html_cell c("<P CLASS=\"sitnaslova\">" + platform::escape_markup(t) + "</P>");
  c.markup = true;
  c.colspan = span;
  return c;
}

}  // namespace

result<std::shared_ptr<dbf::table>> otvori_ioi(const app::workspace& ws) {
  const auto* entry = data::find_table("ioi");
  if (!entry) return status(error_kind::not_found, "Katalog nema tablicu ioi.", "ioi");
  return data::open_table(ws.env(), ws.program_dir(), *entry);
}

result<std::vector<uint32_t>> redovi_ioi(dbf::table& t) {
  if (auto st = t.refresh(); !st.ok()) return st;
  // The account field is required, because it decides which rows belong; without a position field
  // the rows are ordered by account alone.
  const int poz = t.fields().find("pozicija"), racun = t.fields().find("racun");
  if (racun < 0) return status(error_kind::damaged, "Tablica ioi nema polje racun.", t.path());
  std::vector<std::pair<std::string, uint32_t>> rows;
  auto st = t.scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    if (platform::char_count(platform::trim(r.text(racun))) != 3) return true;
    // The raw, padded values are joined, so position decides before account. With a position field
    // of four, "1" and "321" give "1   321", ahead of "12  311"; trimmed they would be "1321" and
    // "12311", which sort the other way round.
    std::string k = poz < 0 ? std::string() : std::string(r.raw(poz));
    k += r.raw(racun);
    rows.emplace_back(std::move(k), r.recno());
    return true;
  });
  if (!st.ok()) return st;
  // Stable: rows with the same position and account stay in table order, and `popuni_ioi` takes
  // the first of them.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<uint32_t> out;
  for (auto& [k, n] : rows) out.push_back(n);
  return out;
}

result<std::array<decimal, 2>> zbrojevi_ioi(dbf::table& t, const std::vector<uint32_t>& redovi) {
  std::array<decimal, 2> out{};
  for (uint32_t n : redovi) {
    auto r = t.peek(n);
    if (!r) return r.error();
    out[0] += broj(*r, "iz02");
    out[1] += broj(*r, "iz03");
  }
  return out;
}

result<std::string> pitanje_brisanja_ioi(const app::workspace& ws, dbf::table& t, uint32_t recno) {
  auto r = t.read(recno);
  if (!r) return r.error();
  return pitanje_brisanja_reda(ws, r->view());
}

// The text is stored whatever its length; if it is not three characters long, the row drops out of
// `redovi_ioi`.
status upisi_racun_ioi(dbf::table& t, uint32_t recno, std::string_view racun) {
  return t.update(recno,
                  [&](dbf::record& r) { return r.set_text("racun", platform::trim(racun)); });
}

status upisi_poziciju_ioi(dbf::table& t, uint32_t recno, std::string_view pozicija) {
  return t.update(recno,
                  [&](dbf::record& r) { return r.set_text("pozicija", platform::trim(pozicija)); });
}

result<uint32_t> novi_red_ioi(const app::workspace& ws, dbf::table& t, std::string_view racun) {
  auto code = data::new_code(ws.env(), t, "codepro", 10);
  if (!code) return code.error();
  auto r = t.blank();
  for (int k = 1; k <= 12; ++k)
    if (auto s = r.set_flag(kvacica(k), false); !s.ok()) return s;
  for (const char* f : {"uk", "iz01", "iz02", "iz03", "iznos"})
    if (auto s = r.set_number(f, decimal()); !s.ok()) return s;
  for (auto s : {r.set_text("racun", platform::trim(racun)), r.set_text("codepro", *code),
                 r.set_flag("pobrisan", false)})
    if (!s.ok()) return s;
  return t.append(r);
}

result<size_t> brisi_ioi_bez_iznosa(dbf::table& t, const std::vector<uint32_t>& redovi) {
  size_t n = 0;
  for (uint32_t recno : redovi) {
    auto r = t.peek(recno);
    if (!r) return r.error();
    // Rows already deleted are passed over uncounted, as the list may be older than the table. A
    // ticked row stays even without amounts. Deleting marks a record and moves no other, so the
    // numbers left in `redovi` stay valid.
    if (r->deleted() || ima_kvacicu(*r)) continue;
    if (!(broj(*r, "iznos") + broj(*r, "iz02") + broj(*r, "iz03")).is_zero()) continue;
    if (auto st = t.remove(recno); !st.ok()) return st;
    ++n;
  }
  return n;
}

std::vector<ponuda> racuni_za_ioi(const std::vector<konto>& kontni_plan) {
  std::vector<ponuda> out;
  for (const auto& k : kontni_plan) {
    const std::string r = platform::trimmed(k.racun);
    // Keeps three-character accounts of classes 3, 4 and 5 whose second digit is not 9: "321"
    // stays, "391" and "3211" are dropped. The length is tested first, so the indexing cannot run
    // past the text.
    if (r.size() != 3 || (r[0] != '3' && r[0] != '4' && r[0] != '5') || r[1] == '9') continue;
    out.push_back({r, platform::trimmed(k.imerac)});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const ponuda& a, const ponuda& b) { return a.racun < b.racun; });
  return out;
}

result<std::vector<plan_za_ioi>> planovi_za_ioi(const app::workspace& ws) {
  auto t = ws.tables.require("fpl");
  if (!t) return t.error();
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  std::vector<plan_za_ioi> out;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    plan_za_ioi p;
    const int d = r.fields().find("datum"), c = r.fields().find("codefpl"),
              z = r.fields().find("pozicija"), n = r.fields().find("naziv");
    if (d >= 0)
      if (auto x = platform::date::from_dtos(r.raw(d))) p.datum = *x;
    p.codefpl = c < 0 ? std::string() : platform::trimmed(r.text(c));
    p.pozicija = z < 0 ? std::string() : platform::trimmed(r.text(z));
    p.tekst = (p.datum.empty() ? std::string(10, ' ') : p.datum.to_string()) +
              " poz:" + p.pozicija + " " + (n < 0 ? std::string() : platform::trimmed(r.text(n)));
    out.push_back(std::move(p));
    return true;
  });
  if (!st.ok()) return st;
  std::stable_sort(out.begin(), out.end(),
                   [](const plan_za_ioi& a, const plan_za_ioi& b) { return b.datum < a.datum; });
  return out;
}

result<size_t> popuni_ioi(const app::workspace& ws, dbf::table& t, dbf::table& plan_rashodi,
                          std::string_view pozicija, std::string_view stupac) {
  app::breadcrumb mrvica(ws, "POPUNI.4.");
  const std::string poz = platform::trimmed(pozicija);
  std::map<std::string, decimal> grupe;
  if (auto st = plan_rashodi.refresh(); !st.ok()) return st;
  for (uint32_t n = 1; n <= plan_rashodi.count(); ++n) {
    auto r = plan_rashodi.read(n);
    if (!r) return r.error();
    // A plan row can be out in two ways, by the table's deletion mark or by its own `pobrisan`
    // flag; neither kind counts.
    if (r->deleted() || r->flag("pobrisan")) continue;
    const std::string racun = platform::trimmed(r->text("racun"));
    if (racun.size() < 3) continue;
    grupe[racun.substr(0, 3)] += ukupno(*r);
  }
  auto redovi = redovi_ioi(t);
  if (!redovi) return redovi.error();
  // Rows of the wanted position by account. `emplace` keeps the first of several with the same
  // account, so the amount is written once and a repeated row is left as it is.
  std::map<std::string, uint32_t> prvi;
  for (uint32_t n : *redovi) {
    auto r = t.peek(n);
    if (!r) return r.error();
    if (platform::trimmed(r->text(r->fields().find("pozicija"))) != poz) continue;
    prvi.emplace(platform::trimmed(r->text(r->fields().find("racun"))), n);
  }
  auto kpl = kontni_plan(ws);
  if (!kpl) return kpl.error();
  std::map<std::string, std::string> imena;
  for (const auto& k : *kpl) imena.emplace(platform::trimmed(k.racun), k.imerac);
  size_t n = 0;
  for (const auto& [kljuc, zbroj] : grupe) {
    // A group with total zero is skipped: no row is added and an existing one keeps its value.
    if (zbroj.is_zero()) continue;
    // Rounded after summing: "3211" with 100.40 and "3213" with 50.20 give 150.60 for "321" and so
    // 151, whereas rounding them one by one would give 150.
    const decimal cijeli = zbroj.rounded(0);
    auto it = prvi.find(kljuc);
    if (it != prvi.end()) {
      if (auto u =
              t.update(it->second, [&](dbf::record& r) { return r.set_number(stupac, cijeli); });
          !u.ok())
        return u;
    } else {
      // The row is appended without a position and completed by a second update. An account the
      // chart does not list gets an empty name.
      auto novi = novi_red_ioi(ws, t, kljuc);
      if (!novi) return novi.error();
      auto ime = imena.find(kljuc);
      auto u = t.update(*novi, [&](dbf::record& r) {
        for (auto s : {r.set_text("imerac", ime == imena.end() ? std::string() : ime->second),
                       r.set_text("pozicija", poz), r.set_number(stupac, cijeli)})
          if (!s.ok()) return s;
        return status();
      });
      if (!u.ok()) return u;
    }
    ++n;
  }
  mrvica.ostavi("POPUNI.end.");
  return n;
}

result<izvjestaj_ioi> pisi_ioi(app::workspace& ws, dbf::table& t,
                               std::optional<platform::date_time> created,
                               const promet_po_racunima* ove) {
  app::breadcrumb mrvica(ws, "IoI.start.");
  izvjestaj_ioi out;
  out.ime = ime_ioi;
  // The turnover may come from the caller; otherwise `ove` points into `vlastiti`, which is
  // declared out here so that it outlives the block that fills it.
  std::optional<promet_po_racunima> vlastiti, lani;
  if (!ove) {
    auto promet = ws.tables.require("promet");
    if (!promet) return promet.error();
    auto s = promet_po_racunima::izracunaj(**promet, ws.pass_threads);
    if (!s) return s.error();
    vlastiti = std::move(*s);
    ove = &*vlastiti;
  }
  ws.settings.korputlane = app::pripremljen_korputlane(ws.settings.korputlane);
  std::string folder = ws.settings.korputlane;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  // Last year is optional. Without a folder or its promet.dbf the report goes on with zeros, and a
  // database that fails to open adds a note; a failure while summing it ends the report.
  if (!folder.empty() && ws.env().exists(platform::join_path(folder, "promet.dbf"))) {
    auto baza = app::otvori_lanjsku_bazu(ws.env(), ws.settings.korputlane, false);
    if (!baza) {
      out.napomene.push_back(baza.error().message());
    } else {
      auto s = promet_po_racunima::izracunaj(*baza->promet, ws.pass_threads);
      if (!s) return platform::status(s.error()).with_context(baza->promet->path());
      lani = std::move(*s);
    }
  }

  // The positions of every undeleted row; the plans and ticks of the
  // window's rows.
  mrvica("IoI.1.");
  if (auto st = t.refresh(); !st.ok()) return st;
  std::set<std::string> pozicije;
  const int fp = t.fields().find("pozicija");
  auto st = t.scan([&](const dbf::record_view& r) {
    if (!r.deleted() && fp >= 0) {
      std::string p = platform::trimmed(r.text(fp));
      if (!p.empty()) pozicije.insert(std::move(p));
    }
    return true;
  });
  if (!st.ok()) return st;
  struct plan_pozicije {
    decimal iz02, iz03;
    std::array<bool, 12> izvori{};
  };
  std::map<std::string, plan_pozicije> planovi;
  auto redovi = redovi_ioi(t);
  if (!redovi) return redovi.error();
  for (uint32_t n : *redovi) {
    auto r = t.peek(n);
    if (!r) return r.error();
    // The key is trimmed like those in `pozicije`, so the lookup while printing finds it. Rows of
    // one position add up their amounts and pool their ticks: tick 1 on one row and 3 on another
    // give sources 1 and 3.
    plan_pozicije& p = planovi[platform::trimmed(r->text(fp))];
    p.iz02 += broj(*r, "iz02");
    p.iz03 += broj(*r, "iz03");
    for (int k = 1; k <= 12; ++k) {
      const int f = r->fields().find(kvacica(k));
      if (f >= 0 && r->flag(f)) p.izvori[static_cast<size_t>(k - 1)] = true;
    }
  }

  const settings::record& k = ws.settings;
  // Ordered like the ticks: slot `k - 1` names the source of tick `k`.
  const std::array<const std::string*, 12> imena = {
      &k.korfpl01, &k.korfpl02, &k.korfpl03, &k.korfpl04, &k.korfpl05, &k.korfpl06,
      &k.korfpl07, &k.korfpl08, &k.korfpl09, &k.korfpl10, &k.korfpl11, &k.korfpl12};
  const std::string godina = platform::trimmed(k.korgodina);
  const std::string lani_g = std::to_string(app::numeric_value(godina) - 1);
  platform::html_options ho;
  ho.title = "izvještaj o izvršenju";
  ho.rules = platform::table_rules_of(reports::whole_setting(k.korcrte, 2));
  ho.created = created;
  auto page =
      platform::html_page::begin(ws.env(), platform::join_path(ws.program_dir(), ime_ioi), ho);
  if (!page) return page.error();
  page->heading(platform::trimmed(k.korime1), 2);
  page->heading(platform::trimmed(k.korime2a) + " " + platform::trimmed(k.korime2b), 2);
  page->line_break();
  page->heading("IZVJEŠTAJ O IZVRŠENJU FINANCIJSKOG PLANA ZA " + godina + ". GODINU", 3);
  page->heading(" PO PROGRAMSKOJ I EKONOMSKOJ KLASIFIKACIJI I IZVORIMA FINANCIRANJA", 3);
  page->line_break();
  mrvica("IoI.2.");
  page->open_table();
  page->header_row({html_cell("BROJČANA OZNAKA I NAZIV").span(2), "IZVOR FINANCIRANJA",
                    "IZVRŠENJE " + lani_g + ".", "IZVORNI PLAN " + godina + ".",
                    "TEKUĆI PLAN " + godina + ".", "IZVRŠENJE " + godina + ".", "INDEKS 1",
                    "INDEKS 2"});
  page->row({sitno("1", 2), sitno(" "), sitno("2"), sitno("3"), sitno("4"), sitno("5"),
             sitno("6=5/2*100"), sitno("7=5/4*100")});
  mrvica("IoI.3.");
  const std::string nbsp = "\u00a0";
  // Multiplies before dividing, so the three decimals apply to the percentage: 1 of 3 gives
  // 33.333, where dividing first would leave 33.3. With a zero base the cell stays empty.
  auto indeks = [](const decimal& a, const decimal& b) {
    if (b.is_zero()) return std::string();
    auto r = decimal::divide(a * decimal(100), b, 3);
    return r ? app::zarez3(*r) : std::string();
  };
  for (const std::string& p : pozicije) {
    mrvica("IoI.3.0.");
    // A position whose rows are all outside the window's list has no entry yet; `operator[]` adds
    // one of zeros, so it is still printed.
    const plan_pozicije& pl = planovi[p];
    std::vector<std::string> izvori;
    for (size_t i = 0; i < 12; ++i)
      if (pl.izvori[i]) izvori.push_back(platform::trimmed(*imena[i]));
    std::string tekst = nbsp;
    // Non-breaking blanks hold the first two sources together; from the third on a plain blank
    // lets the line wrap.
    for (size_t i = 0; i < izvori.size(); ++i) {
      if (i == 1) tekst += nbsp;
      if (i >= 2) tekst += " ";
      tekst += izvori[i];
    }
    mrvica("IoI.3.1.");
    const decimal prije = lani ? lani->pozicije(p) : decimal();
    const decimal sada = ove->pozicije(p);
    mrvica("IoI.3.2.");
    page->header_row({nbsp + p, platform::trimmed(registers::kojipozicija(ws, p)), tekst,
                      app::zarez(prije), app::zarez(pl.iz02), app::zarez(pl.iz03), app::zarez(sada),
                      indeks(sada, prije), indeks(sada, pl.iz03)});
    mrvica("IoI.3.3.");
  }
  mrvica("IoI.4.");
  // `korexcel` takes the name after the page is finished, so a failed report leaves the former
  // name there.
  if (auto s = page->finish(); !s.ok()) return s;
  ws.settings.korexcel = ime_ioi;
  mrvica.ostavi("IoI.end.");
  return out;
}

}  // namespace plan
