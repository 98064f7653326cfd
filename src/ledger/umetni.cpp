/*
 * Works out what the takeover windows need before they open: a date range from the voucher's
 * postings, the path of another program's table, and the documents to choose from. popis_iz_tem
 * reads the table and keeps the codes with the wanted ending, then leaves the date limit and the
 * order to popis_dokumenata. Errors from reading go back to the caller unchanged.
 */
#include "ledger/umetni.h"

#include "data/sibling.h"
#include "ledger/promet.h"

#include <algorithm>
#include <cstdio>

#include "platform/text.h"

namespace ledger {

platform::result<razdoblje> razdoblje_blagajne(const app::workspace& ws, const std::string& codedok,
                                               platform::date datumtem) {
  auto lines = read_voucher(ws, codedok);
  if (!lines) return lines.error();
  platform::date prvi, zadnji;
  for (const auto& l : *lines) {
    if (l.datum.empty()) continue;
    if (prvi.empty() || l.datum < prvi) prvi = l.datum;
    if (zadnji.empty() || zadnji < l.datum) zadnji = l.datum;
  }
  // The start moves to the first posting whichever way it lies, the end only forward. A voucher of
  // 10 March with postings from 5 to 8 March gives 5 to 10 March; with postings from 12 to 15
  // March it gives 12 to 15 March.
  razdoblje r{datumtem, datumtem};
  if (!prvi.empty()) r.od = prvi;
  if (!zadnji.empty() && r.do_ < zadnji) r.do_ = zadnji;
  return r;
}

namespace {

platform::result<std::string> datoteka_drugog_programa(const app::workspace& ws,
                                                       std::string& postavka, const char* ime) {
  // Called before the path is built because it may change `postavka`; the message then names the
  // folder that was really searched.
  const std::string dir = data::sibling_folder(postavka);
  std::string path = data::sibling_table_path(ws.env(), dir, ime);
  if (path.empty())
    return platform::status(platform::error_kind::not_found,
                            "Ne mogu pronaći datoteku " + dir + "/" + ime + ".dbf.");
  return path;
}

}  // namespace

platform::result<std::string> promet_drugog_programa(const app::workspace& ws,
                                                     std::string& postavka) {
  return datoteka_drugog_programa(ws, postavka, "promet");
}

platform::result<std::string> tem_drugog_programa(const app::workspace& ws, std::string& postavka) {
  return datoteka_drugog_programa(ws, postavka, "tem");
}

std::string naziv_dokumenta(platform::date datum, std::string_view ime) {
  // Stays empty for an undated document, whose row text then begins with the blank.
  char d[16] = "";
  if (!datum.empty())
    std::snprintf(d, sizeof d, "%02d/%02d/%04d", datum.day(), datum.month(), datum.year());
  return std::string(d) + " " + std::string(ime);
}

std::vector<dokument_za_preuzimanje> popis_dokumenata(std::vector<dokument_za_preuzimanje> svi,
                                                      platform::date datumtem) {
  // With a voucher of 31 December 2019, a document of 31 December 2018 (365 days back) stays and
  // one of 30 December 2018 (366 days back) goes.
  std::erase_if(svi, [&](const dokument_za_preuzimanje& d) {
    return d.datum.empty() || (!datumtem.empty() && d.datum.minus(datumtem) <= -366);
  });
  // The comparison is turned round to put the newest first; the stable sort keeps documents of one
  // date in the order they were read.
  std::stable_sort(svi.begin(), svi.end(),
                   [](const auto& a, const auto& b) { return b.datum < a.datum; });
  return svi;
}

platform::result<std::vector<dokument_za_preuzimanje>> popis_iz_tem(platform::env& e,
                                                                    const std::string& path,
                                                                    std::string_view vrsta,
                                                                    platform::date datumtem) {
  auto t = data::sibling_table::open(e, path, true);
  if (!t) return t.error();
  const auto& l = (*t)->table().fields();
  const int code = l.find("codedok"), datum = l.find("datumtem"), ime = l.find("imetem");
  // Checked before the scan, since the callback below uses the three positions without looking at
  // them again. The first field missing in this order is the one named.
  for (auto [f, n] : {std::pair{code, "codedok"}, {datum, "datumtem"}, {ime, "imetem"}})
    if (f < 0)
      return platform::status(platform::error_kind::invalid_input,
                              "Tablica " + path + " nema polje " + n + ".", path);
  std::vector<dokument_za_preuzimanje> svi;
  auto st = (*t)->each([&](const platform::dbf::record_view& r) {
    std::string c = platform::trimmed(r.text(code));
    // The ending is compared on the trimmed code, as blanks that fill the field would hide it.
    if (!c.ends_with(vrsta)) return;
    const platform::date d = r.day(datum);
    svi.push_back({naziv_dokumenta(d, platform::trimmed(r.text(ime))), std::move(c), d});
  });
  if (!st.ok()) return st;
  return popis_dokumenata(std::move(svi), datumtem);
}

}  // namespace ledger
