// The invoices of one pupils' bill run ("R1") in the outgoing book, for the
// tests of their prints, payment orders and e-mail: a pupils' data set
// written by Debian's python3-dbf, partners with and without an e-mail
// address, and invoices added with their lines one by one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/workspace.h"
#include "fixture.h"
#include "invoices/pupils/suc.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "support/run.h"
#include "support/suc_tables.h"

namespace invoices_testing {

// One line of an invoice, its amounts as text for amount(). ukupno fills both cijena and zanaplatu
// in racun(), and bp fills cijenabp. A plain line needs only the first three members: the rest
// give 25 % and a quantity of 1.
struct linija_prijenosa {
  const char* naziv;
  const char* bp;
  const char* ukupno;
  int64_t porez = 25;
  const char* kol = "1";
};

// The constructor writes the data set before the settings name its folder, so a test can call
// racun() for the invoices it needs and then open() for the run's tables. Everything hangs on b,
// whose data folder also holds the data set.
struct prijenos {
  knjige b;
  std::string dir;

  prijenos() {
    dir = b.data() + "/suc";
    testing_support::make_suc(dir, R"({
      "racun": [{"codedok": "R1", "brojrac": 7, "datrac": "2021-02-28", "sifratec": "T1"}],
      "tecaj": [{"sifratec": "T1", "imetec": "Prehrana"}],
      "ljudi": [{"sifracov": "U12", "ime": "Ana", "prezime": "Kos", "razred": "3.b",
                 "adresa": "Ilica 5", "zip": "", "posta": "Zagreb", "oib": "12345678903"},
                {"sifracov": "U13", "ime": "Ivo", "prezime": "Bor", "razred": "2.a",
                 "adresa": "Vukovarska 1", "zip": "10000", "posta": "Zagreb", "oib": ""}]
    })");
    app::workspace& w = ws();
    w.settings.korputsuc = dir;
    w.settings.korvrstakir = 1;
    // The year of the run's date in the data set and of the dates racun() gives its invoices.
    w.settings.korgodina = "2021";
    w.settings.korpnbo = platform::decimal(1);
    w.settings.koruismodel = "05";
    w.settings.korime1 = "Osnovna škola Đurđevac";
    w.settings.korime2a = "Trg 1";
    w.settings.korime2b = "48350";
    w.settings.kormjesto = "Đurđevac";
    w.settings.koriban = "HR1210010051863000160";
    w.settings.korziro = "2360000-1101234567";
    b.partner("0042", "Čvorak d.o.o.",
              {{"adresa", "Ilica 12"},
               {"mjesto", "Zagreb"},
               {"oib", "69435151530"},
               {"mail", "racuni@cvorak.hr"}});
    // This partner has neither an e-mail nor an address field. racun() writes its name on an
    // invoice for any skom other than "0042".
    b.partner("0043", "Bez adrese j.d.o.o.", {{"oib", "94577403194"}});
  }
  app::workspace& ws() { return b.ws(); }

  // The set is moved out of the optional inside the result, so the caller owns it.
  invoices::suc open() {
    auto s = invoices::otvori_suc(ws(), 1, {invoices::suc_ljudi, invoices::suc_racun,
                                           invoices::suc_tecaj});
    EXPECT_TRUE(s.ok() && s->has_value());
    return std::move(**s);
  }

  // An invoice of run R1 (or of `run`) with its lines; its record number.
  uint32_t racun(int64_t broj, const std::string& skom, const char* svota,
                 const std::vector<linija_prijenosa>& linije, const std::string& sifracov = "",
                 const std::string& code = "", const std::string& run = "R1") {
    // The lines are tied to the invoice by this key alone. Number 12 without a code gives "K12",
    // so two invoices with the same number need a code of their own or they would share their
    // lines.
    const std::string codekir = code.empty() ? "K" + std::to_string(broj) : code;
    uint32_t n = b.invoice_kir({.knjiga = 1,
                                .broj = broj,
                                .svota = svota,
                                .skom = skom,
                                .svrha2 = "prehrana veljača",
                                .brojifa = std::to_string(broj) + "-03-21",
                                .datumifa = day(2021, 3, 3),
                                .valuta = day(2021, 3, 18)},
                               codekir);
    // The fields not handed to invoice_kir, the run's code and the pupil's among them, are set on
    // the row read back by its record number.
    auto t = ws().tables.kir().table();
    auto r = t->read(n);
    EXPECT_TRUE(r->set_text("codesuc", run).ok());
    EXPECT_TRUE(r->set_text("sifracov", sifracov).ok());
    EXPECT_TRUE(r->set_text("komitent", skom == "0042" ? "Čvorak d.o.o." : "Bez adrese j.d.o.o.").ok());
    EXPECT_TRUE(r->set_text("napomena", "obrok " + std::to_string(broj)).ok());
    EXPECT_TRUE(r->set_text("racund1", "1211").ok());
    EXPECT_TRUE(ws().tables.kir().write(*r).ok());
    auto f = ws().tables.require("fakture");
    EXPECT_TRUE(f.ok());
    // One counter for all fixtures in the process, so no two lines get the same codefak. It runs
    // on from test to test, which means a test can't expect its first line to be "F1".
    static int line = 0;
    for (const linija_prijenosa& l : linije) {
      auto x = (*f)->blank();
      EXPECT_TRUE(x.set_text("codefak", "F" + std::to_string(++line)).ok());
      EXPECT_TRUE(x.set_text("codekir", codekir).ok());
      EXPECT_TRUE(x.set_text("naziv", l.naziv).ok());
      EXPECT_TRUE(x.set_number("kol", amount(l.kol)).ok());
      EXPECT_TRUE(x.set_number("cijenabp", amount(l.bp)).ok());
      EXPECT_TRUE(x.set_number("cijena", amount(l.ukupno)).ok());
      EXPECT_TRUE(x.set_number("zanaplatu", amount(l.ukupno)).ok());
      EXPECT_TRUE(x.set_number("porez", platform::decimal(l.porez)).ok());
      EXPECT_TRUE((*f)->append(x).ok());
    }
    return n;
  }

  // Reads the row afresh, so what the tested code wrote to other fields since racun() is kept.
  // ASSERT leaves only this helper and the test goes on; it needs a void function, which is why
  // racun(), returning a number, uses EXPECT.
  void set(uint32_t recno, const char* field, const std::string& value) {
    auto r = ws().tables.kir().table()->read(recno);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->set_text(field, value).ok());
    ASSERT_TRUE(ws().tables.kir().write(*r).ok());
  }
  // The same for a numeric field, with the value as decimal text such as "12.50".
  void set_number(uint32_t recno, const char* field, const char* value) {
    auto r = ws().tables.kir().table()->read(recno);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->set_number(field, amount(value)).ok());
    ASSERT_TRUE(ws().tables.kir().write(*r).ok());
  }
};

}  // namespace invoices_testing
