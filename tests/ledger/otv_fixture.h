// Small ledgers for the open-items tests: a data set with partner postings
// written in one call, invoices of both books, and the engine's rows as
// short texts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "ledger/otv.h"
#include "platform/dbf/table.h"

namespace otv_testing {

using ledger_testing::amount;
using ledger_testing::day;

// One posting: the link goes into `ufaifa` on class 2, into `ifaufa` on
// the other classes (a link in the other field is set with `druga`).
struct k {
  std::string racun;
  const char* d = "0";
  const char* p = "0";
  int64_t veza = 0;
  std::string skom = "7";
  int64_t knjiga = 1;
  platform::date datum = day(2019, 3, 1);
  std::string napomena, soje, pozicija, naziv, codekir;
  int64_t druga = 0;
};

inline ledger_testing::line linija(const k& x) {
  ledger_testing::line l;
  l.racun = x.racun;
  l.duguje = x.d;
  l.potrazuje = x.p;
  l.skom = x.skom;
  l.vrstakur = x.knjiga;
  l.datum = x.datum;
  l.napomena = x.napomena;
  l.soje = x.soje;
  l.pozicija = x.pozicija;
  l.naziv = x.naziv;
  const bool dobavljac = !x.racun.empty() && x.racun[0] == '2';
  (dobavljac ? l.ufaifa : l.ifaufa) = x.veza;
  if (x.druga) (dobavljac ? l.ifaufa : l.ufaifa) = x.druga;
  return l;
}

// An invoice of `kur` or `kir`.
struct racun {
  int64_t broj = 0;
  int64_t knjiga = 1;
  std::string tekst;  // brojufa / brojifa
  bool placeno1 = false;
  std::string skom = "7", svrha2, codekir;
  std::string napomena, napomena1, napomena2;  // kur
  // kir: the debit, counter and revenue accounts and the amount of line 1
  // and line 2.
  std::string racund1, racunp1, prihod1, racund2, racunp2, prihod2;
  const char* iznos1 = "0";
  const char* iznos2 = "0";
};

inline void upisi_racun(platform::dbf::table& t, bool izlazni, const racun& r) {
  auto rec = t.blank();
  auto txt = [&](const char* f, const std::string& v) {
    if (!v.empty()) {
      ASSERT_TRUE(rec.set_text(f, v).ok()) << f;
    }
  };
  ASSERT_TRUE(rec.set_number(izlazni ? "brojkir" : "brojkur", platform::decimal(r.broj)).ok());
  ASSERT_TRUE(rec.set_number(izlazni ? "vrstakir" : "vrstakur", platform::decimal(r.knjiga)).ok());
  txt(izlazni ? "brojifa" : "brojufa", r.tekst);
  txt("skom", r.skom);
  ASSERT_TRUE(rec.set_flag("placeno1", r.placeno1).ok());
  txt(izlazni ? "codekir" : "codekur",
      r.codekir.empty() ? "R" + std::to_string(r.broj) : r.codekir);
  if (izlazni) {
    txt("svrha2", r.svrha2);
    txt("racund1", r.racund1);
    txt("racunp1", r.racunp1);
    txt("prihod1", r.prihod1);
    txt("racund2", r.racund2);
    txt("racunp2", r.racunp2);
    txt("prihod2", r.prihod2);
    ASSERT_TRUE(rec.set_number("iznos1", amount(r.iznos1)).ok());
    ASSERT_TRUE(rec.set_number("iznos2", amount(r.iznos2)).ok());
  } else {
    txt("napomena", r.napomena);
    txt("napomena1", r.napomena1);
    txt("napomena2", r.napomena2);
  }
  ASSERT_TRUE(t.append(rec).ok());
}

// A row of the engine as "racun|skom|dugotv|pototv|ufaifa|ifaufa|brfakture".
inline std::string opis(const ledger::otvorena_stavka& s) {
  return s.racun + "|" + s.skom + "|" + s.dugotv.to_string(2) + "|" + s.pototv.to_string(2) + "|" +
         std::to_string(s.ufaifa) + "|" + std::to_string(s.ifaufa) + "|" + s.brfakture;
}

inline std::vector<std::string> opisi(const std::vector<ledger::otvorena_stavka>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(opis(r));
  return out;
}

class knjiga : public ledger_testing::book {
 public:
  explicit knjiga(bool network = false) : book(network) {
    ws().settings.korgodina = "2019";
    ws().settings.korputlane = file("nema");
    ws().settings.korputpredlane = file("nema");
    ws().lcthishex = "00-11-22-33-44-55";
    voucher(1, 1, "TEM00001");
  }

  void knjizi(const std::vector<k>& stavke, const std::string& codedok = "TEM00001") {
    for (const k& x : stavke) posting(codedok, linija(x));
  }
  void ulazni(const racun& r) { upisi_racun(*ws().tables.get("kur"), false, r); }
  void izlazni(const racun& r) { upisi_racun(*ws().tables.get("kir"), true, r); }
  void komitent(const std::string& skom, const std::string& ime) {
    ledger_testing::add_row(ws(), "kom", {{"skom", skom}, {"komitent", ime}});
  }

  ledger::otv_rezultat run(const std::string& partner = "",
                           platform::date kordatdo = day(2019, 12, 31)) {
    ledger::otv_ulaz u;
    u.korsamojedanskom = partner;
    u.kordatdo = kordatdo;
    auto out = ledger::otv(ws(), u);
    EXPECT_TRUE(out.ok()) << out.error().describe();
    return out ? std::move(*out) : ledger::otv_rezultat{};
  }
};

}  // namespace otv_testing
