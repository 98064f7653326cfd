/*
 * Reads one cash-desk table into `dokument_blagajne` values and turns their lines into ledger
 * rows. `dokumenti_blagajne` does not stop at a damaged value: it records the trouble in `greska`
 * and goes on. A caller therefore has to run `provjeri_dokumente` over the list before it builds
 * postings with `redak_linije`, which looks at neither `greska` nor `knjizeno`.
 */
#include "ledger/blagajna.h"

#include "platform/env.h"
#include "platform/strict.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::status;

platform::result<std::vector<dokument_blagajne>> dokumenti_blagajne(data::sibling_table& t,
                                                                    bool uplata) {
  const auto& l = t.table().fields();
  const char* kljuc = uplata ? "codekur" : "codekir";
  const char* broj = uplata ? "brojkur" : "brojkir";
  const char* datum = uplata ? "datumufa" : "datumifa";
  // These five fields are required. The others may be missing: their index stays negative, and
  // they read as empty text or a zero amount.
  for (const char* f : {kljuc, broj, datum, "knjizeno", "codedok"})
    if (l.find(f) < 0)
      return status(error_kind::invalid_input,
                    "Tablica blagajne nema polje " + std::string(f) + ".", t.path());
  const int f_kljuc = l.find(kljuc), f_broj = l.find(broj), f_datum = l.find(datum),
            f_oznaka = l.find("knjizeno"), f_skom = l.find("skom"),
            f_komitent = l.find("komitent"), f_napomena = l.find("napomena");
  struct polja_linije {
    int soje, racund, racunp, poz, iznos;
  } pl[8];
  for (int i = 0; i < 8; ++i) {
    const std::string k = std::to_string(i + 1);
    pl[i] = {l.find(i == 0 ? "soje" : "soje" + k), l.find("racund" + k), l.find("racunp" + k),
             l.find("poz" + k), l.find("iznos" + k)};
  }
  auto tekst = [](const dbf::record_view& r, int f) {
    return f < 0 ? std::string() : platform::trimmed(r.text(f));
  };
  const std::string ime = platform::file_name(t.path());
  std::vector<dokument_blagajne> out;
  auto st = t.each([&](const dbf::record_view& r) {
    dokument_blagajne d;
    d.uplata = uplata;
    d.recno = r.recno();
    d.knjizeno = r.flag(f_oznaka);
    auto zapis = [&](const platform::status& st) {
      // Keeps the first trouble. The date is read before the amounts, so a bad date is the one
      // reported even when an amount is bad too.
      if (d.greska.empty()) d.greska = st.message();
    };
    auto dan = platform::strict::table_day(r, f_datum, ime, true);
    if (!dan) zapis(dan.error());
    d.datum = dan.value_or(platform::date());
    d.kljuc = tekst(r, f_kljuc);
    d.broj = r.whole(f_broj);
    d.skom = tekst(r, f_skom);
    d.komitent = tekst(r, f_komitent);
    d.napomena = tekst(r, f_napomena);
    if (!uplata) d.napomena = std::string(platform::first_chars(d.napomena, 240));
    for (int i = 0; i < 8; ++i) {
      auto& li = d.linije[i];
      li.soje = tekst(r, pl[i].soje);
      li.racund = tekst(r, pl[i].racund);
      li.racunp = tekst(r, pl[i].racunp);
      li.poz = tekst(r, pl[i].poz);
      if (pl[i].iznos < 0) continue;
      auto iznos = platform::strict::table_number(r, pl[i].iznos, ime);
      if (!iznos) zapis(iznos.error());
      // An unreadable amount is stored as 0 and looks like a real 0; `greska` alone tells them
      // apart.
      li.iznos = iznos.value_or(platform::decimal());
    }
    out.push_back(std::move(d));
  });
  if (!st.ok()) return st;
  return out;
}

std::string oznaka_dokumenta(const dokument_blagajne& d) {
  return std::string("BL.") + (d.uplata ? "upl." : "isp.") + std::to_string(d.broj);
}

platform::status provjeri_dokumente(const std::vector<dokument_blagajne>& svi) {
  // A posted document with damaged fields does not block the others, since it is not going to be
  // taken over again.
  for (const dokument_blagajne& d : svi)
    if (!d.knjizeno && !d.greska.empty())
      return platform::status(platform::error_kind::invalid_input,
                              "Dokument " + oznaka_dokumenta(d) + " blagajne nije ispravno " +
                                  "zapisan: " + d.greska + " Ništa nije knjiženo.");
  return {};
}

redak_izrade redak_linije(const dokument_blagajne& d, const dokument_blagajne::linija& li, bool dug,
                          const platform::date& dan) {
  redak_izrade row;
  // One call fills one side and leaves the other at its default. A line of 50 with both accounts
  // needs two calls, `dug` true for 50 debit and false for 50 credit.
  row.racun = dug ? li.racund : li.racunp;
  (dug ? row.duguje : row.potrazuje) = li.iznos;
  row.soje = li.soje;
  row.pozicija = li.poz;
  row.skom = d.skom;
  row.komitent = d.komitent;
  row.naziv = oznaka_dokumenta(d);
  row.napomena = d.napomena;
  row.datum = dan;
  row.codebl = d.kljuc;
  row.bez_imena = true;
  return row;
}

}  // namespace ledger
