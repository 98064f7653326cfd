/*
 * Opens the tables of a pupils' data set and builds from them the lists of bill runs. otvori_suc
 * yields the set, `runs` reads every bill run and joins it to its service, and the list functions
 * filter and sort that result. Whether a run is taken over is decided by the invoices in `kir`,
 * matched by code; obracuni_za_zbrojno also writes the answer back as a mark. The lists need both
 * the bill runs and the services opened beforehand, because both are fetched with require().
 */
#include "invoices/pupils/suc.h"

#include <algorithm>
#include <cstdio>

#include "platform/dbf/live.h"
#include "platform/dbf/named_fields.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

namespace {

// Pairs the name a table is opened under with the base name of its file. The order of the array
// below decides the order of opening, whatever order the caller lists the names in.
struct datoteka {
  std::string_view ime;
  const char* file;
};
// In the order the buttons open them.
constexpr datoteka datoteke[] = {{suc_subv, "subv"},       {suc_ugo, "ugo"},
                                 {suc_ljudi, "ljudi"},     {suc_racun, "racun"},
                                 {suc_obracun, "obracun"}, {suc_tecaj, "tecaj"}};

// Only trailing blanks go, so "A12  " and "A12" match, while " A12" remains a different code.
// Codes on both sides of a comparison must pass through here.
std::string kod(std::string_view s) { return platform::trimmed_right(s); }

// A bill run with what the list functions need beyond the shown data: the record number to write
// the mark to, the mark as stored, and whether its service was found.
struct run_row {
  obracun_suc o;
  uint32_t recno = 0;
  bool prehiceno = false;
  bool usluga = false;
};

result<std::vector<run_row>> runs(suc& s) {
  auto racun = s.tablice.require(suc_racun);
  if (!racun) return racun.error();
  auto us = usluge(s);
  if (!us) return us.error();
  std::vector<run_row> out;
  auto st = (*racun)->each([&](const dbf::record_view& r) {
    dbf::named_fields f(r);
    run_row row;
    row.recno = r.recno();
    row.o.codedok = kod(f.text("codedok"));
    row.o.brojrac = f.number("brojrac").truncated(0).to_int64().value_or(0);
    row.o.datrac = f.day("datrac");
    row.prehiceno = f.flag("prehiceno");
    auto u = us->find(kod(f.text("sifratec")));
    row.usluga = u != us->end();
    // A run without a service stays in the result with an empty text. The callers drop it from
    // their lists only after using its code, and its mark is still kept up to date.
    if (row.usluga) row.o.tekst = tekst_obracuna(row.o.brojrac, row.o.datrac, u->second.imetec);
    out.push_back(std::move(row));
  });
  if (!st.ok()) return st;
  return out;
}

// Runs 7 of 1 May, 9 and 7 of 3 May come out as 9, 7 of 3 May, 7 of 1 May; full ties keep the
// table's order.
void newest_first(std::vector<obracun_suc>& v) {
  std::stable_sort(v.begin(), v.end(), [](const obracun_suc& a, const obracun_suc& b) {
    if (a.brojrac != b.brojrac) return a.brojrac > b.brojrac;
    return b.datrac < a.datrac;
  });
}

}  // namespace

std::string mapa_suc(app::workspace& ws, int skup) {
  // Any `skup` other than 2 means the first data set.
  return data::sibling_folder(skup == 2 ? ws.settings.korputsuc2 : ws.settings.korputsuc);
}

result<std::optional<suc>> otvori_suc(app::workspace& ws, int skup,
                                      std::initializer_list<std::string_view> imena) {
  suc s;
  s.skup = skup;
  s.mapa = mapa_suc(ws, skup);
  platform::env& e = ws.env();
  // Looked for even when `imena` does not ask for the bill runs: this file decides whether there
  // is a data set at all.
  if (data::sibling_table_path(e, s.mapa, "racun").empty()) return std::optional<suc>();
  for (const datoteka& d : datoteke) {
    if (std::find(imena.begin(), imena.end(), d.ime) == imena.end()) continue;
    std::string path = data::sibling_table_path(e, s.mapa, d.file);
    // A file that was not found is still given its plain name, so that open() is what reports it.
    if (path.empty()) path = platform::join_path(s.mapa, std::string(d.file) + ".dbf");
    if (auto st = s.tablice.open(std::string(d.ime), e, path); !st.ok()) return st;
  }
  return std::optional<suc>(std::move(s));
}

result<usluge_suc> usluge(suc& s) {
  auto t = s.tablice.require(suc_tecaj);
  if (!t) return t.error();
  usluge_suc out;
  auto st = (*t)->each([&](const dbf::record_view& r) {
    dbf::named_fields f(r);
    std::string code = kod(f.text("sifratec"));
    // The first record of a code wins; later ones are passed over.
    if (out.contains(code)) return;
    // The values follow the field order of usluga_suc. All are strings, so a swapped pair would
    // still compile.
    out.emplace(
        std::move(code),
        usluga_suc{platform::trimmed(f.text("imetec")), platform::trimmed(f.text("racun1")),
                   platform::trimmed(f.text("racun9")), platform::trimmed(f.text("racun")),
                   platform::trimmed(f.text("soje")), platform::trimmed(f.text("pozicija"))});
  });
  if (!st.ok()) return st;
  return out;
}

std::string tekst_obracuna(int64_t brojrac, const platform::date& datrac, std::string_view imetec) {
  char n[32];
  // Ten is the least width: 345 gets seven blanks before it, and a longer number is printed in
  // full. The buffer has room for any 64-bit value.
  std::snprintf(n, sizeof n, "%10lld", static_cast<long long>(brojrac));
  return std::string(n) + " " + datrac.to_string() + " " + platform::trimmed(imetec);
}

result<kodovi_suc> preuzeti_obracuni(const app::workspace& ws) {
  auto kir = ws.tables.require("kir");
  if (!kir) return kir.error();
  const int f = (*kir)->fields().find("codesuc");
  kodovi_suc out;
  // A `kir` without the field gives an empty set, so no run counts as taken over.
  if (f < 0) return out;
  auto st = dbf::for_each_live(**kir, [&](const dbf::record_view& r) {
    std::string c = kod(r.text(f));
    // Blank codes are left out; otherwise a run without a code would match every invoice that
    // names no run.
    if (!platform::trimmed(c).empty()) out.insert(std::move(c));
  });
  if (!st.ok()) return st;
  return out;
}

result<std::vector<obracun_suc>> svi_obracuni(suc& s) {
  auto all = runs(s);
  if (!all) return all.error();
  std::vector<obracun_suc> out;
  for (run_row& r : *all)
    if (r.usluga) out.push_back(std::move(r.o));
  newest_first(out);
  return out;
}

result<std::vector<obracun_suc>> obracuni_s_racunima(const app::workspace& ws, suc& s) {
  auto named = preuzeti_obracuni(ws);
  if (!named) return named.error();
  auto all = runs(s);
  if (!all) return all.error();
  std::vector<obracun_suc> out;
  kodovi_suc listed;
  for (run_row& r : *all) {
    if (!named->contains(r.o.codedok) || listed.contains(r.o.codedok)) continue;
    // Noted before the service is checked, so when the first run of a code has no service, a later
    // run with that code is not listed in its place.
    listed.insert(r.o.codedok);
    if (r.usluga) out.push_back(std::move(r.o));
  }
  newest_first(out);
  return out;
}

result<std::vector<obracun_suc>> obracuni_za_zbrojno(const app::workspace& ws, suc& s) {
  app::breadcrumb mrvica(ws, "KIR.noviizsucUK.");
  auto named = preuzeti_obracuni(ws);
  if (!named) return named.error();
  auto all = runs(s);
  if (!all) return all.error();
  auto racun = s.tablice.require(suc_racun);
  if (!racun) return racun.error();
  // Without the field the marks are skipped, and the list is built all the same.
  const bool has_mark = (*racun)->has("prehiceno");
  kodovi_suc marked;
  std::vector<obracun_suc> out;
  for (run_row& r : *all) {
    // Only the first run of a code counts as taken. With runs A, A, B and an invoice naming A, the
    // results are true, false, false, so the second A is unmarked and listed along with B.
    const bool taken = named->contains(r.o.codedok) && !marked.contains(r.o.codedok);
    if (taken) marked.insert(r.o.codedok);
    // Each change is written on its own, so an error leaves the marks of the earlier records in
    // place.
    if (has_mark && taken != r.prehiceno)
      if (auto st = (*racun)->mark(
              r.recno, [&](dbf::record& rec) { return rec.set_flag("prehiceno", taken); });
          !st.ok())
        return st;
    if (!taken && r.usluga) out.push_back(std::move(r.o));
  }
  std::stable_sort(out.begin(), out.end(), [](const obracun_suc& a, const obracun_suc& b) {
    return a.brojrac < b.brojrac;
  });
  return out;
}

std::optional<obracun_suc> odabrani_obracun(const std::vector<obracun_suc>& popis, int ii_n) {
  // A list widget without a current row gives -1, which its caller turns into 0 and which ends
  // here. The cast is reached only by positive numbers.
  if (ii_n < 1 || static_cast<size_t>(ii_n) > popis.size()) return std::nullopt;
  const obracun_suc& o = popis[static_cast<size_t>(ii_n) - 1];
  if (platform::trimmed(o.codedok).empty()) return std::nullopt;
  return o;
}

result<size_t> racuni_obracuna(const app::workspace& ws, std::string_view codedok) {
  auto kir = ws.tables.require("kir");
  if (!kir) return kir.error();
  const int f = (*kir)->fields().find("codesuc");
  size_t n = 0;
  if (f < 0) return n;
  // Brought to the form of the stored codes. A blank code would match every invoice with an empty
  // `codesuc`; odabrani_obracun does not hand one out.
  const std::string want = kod(codedok);
  auto st = dbf::for_each_live(**kir, [&](const dbf::record_view& r) {
    if (kod(r.text(f)) == want) ++n;
  });
  if (!st.ok()) return st;
  return n;
}

}  // namespace invoices
