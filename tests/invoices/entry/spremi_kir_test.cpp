#include "invoices/entry/spremi_kir.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/activity_log.h"
#include "data/dataset.h"
#include "fixture.h"
#include "invoices/entry/iznosi_kir.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/entry/predlosci_kir.h"
#include "invoices/entry/spremi_kur.h"
#include "support/run.h"
#include "support/xbase.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using invoices_testing::racun_kir;

namespace {

using zapis = invoices_testing::zapis_citaca;

// The records of `kir` in `folder` as Debian's python3-dbf reads them.
std::vector<zapis> procitano(const std::string& folder) {
  return invoices_testing::procitaj_skriptom(
      "kir_read.py", data::table_path(platform::default_env(), folder, "kir"));
}

std::string dnevnik(knjige& b) {
  auto log = platform::default_env().read_file(
      app::activity_log_path(b.ws(), platform::default_env().now().day));
  return log.ok() ? *log : "";
}

// What the new window holds after the user typed an invoice.
invoices::kir upisan(knjige& b, int64_t broj) {
  invoices::kir m;
  auto p = invoices::pripremi_novi_kir(b.ws(), 1, 1, {});
  EXPECT_TRUE(p.ok());
  if (p.ok()) m = *p;
  m.brojkir = broj;
  m.skom = "007";
  m.komitent = "Zitoprodukt d.d.";
  m.brojifa = "12-1-1";
  m.datumifa = day(2019, 3, 7);
  m.valuta = day(2019, 4, 6);
  m.svotaifa = amount("1250.00");
  m.pdv = 2;
  m.porez23 = invoices::kir_pdv_iz_svote(m.svotaifa, 2);
  m.postotak = 30;
  m.napomena = "prva\r\ndruga";
  m.svrha2 = "svrha";
  m.linije[0] = {"J1", "1200", "7600", "7611", "P1", amount("1250.00"), true};
  return m;
}

}  // namespace

TEST(spremi_kir, a_new_invoice_starts_from_the_book_and_the_last_one_typed) {
  knjige b;
  b.ws().settings.korobveznikpdv = true;
  b.ws().settings.kornapnovaifa = true;
  b.ws().settings.kornatemelju = "ugovora";
  b.ws().settings.kornepdv = "oslobođeno";
  auto prazna = invoices::pripremi_novi_kir(b.ws(), 1, 1, {});
  ASSERT_TRUE(prazna.ok()) << prazna.error().message();
  EXPECT_EQ(prazna->brojkir, 1);
  EXPECT_EQ(prazna->codekir.size(), 8u);
  EXPECT_EQ(prazna->pdv, 0);
  for (const auto& l : prazna->linije) EXPECT_TRUE(l.pdv);
  EXPECT_EQ(prazna->natemelju, "ugovora");
  EXPECT_EQ(prazna->napopdv, "oslobođeno");
  EXPECT_EQ(prazna->datumkir, platform::default_env().now().day);

  b.invoice_kir({.knjiga = 1, .broj = 57});
  b.invoice_kir({.knjiga = 1, .broj = 3});
  b.invoice_kir({.knjiga = 2, .broj = 90});
  auto t = b.ws().tables.kir().table();
  for (uint32_t i = 1; i <= 2; ++i) {
    auto r = t->read(i);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->set_text("napomena", "napomena " + std::to_string(i)).ok());
    ASSERT_TRUE(b.ws().tables.kir().write(*r).ok());
  }
  invoices::kir prethodni;
  prethodni.datispo = "ožujak";
  prethodni.pnb = "12-34";
  prethodni.postotak = 15;
  prethodni.skom = "007";
  prethodni.svotaifa = amount("5.00");
  // Order 1 runs by descending number (57 first), order 3 by ascending.
  struct slucaj {
    int64_t poredak;
    const char* napomena;
  };
  for (const slucaj& s : std::vector<slucaj>{{1, "napomena 1"}, {3, "napomena 2"}}) {
    auto m = invoices::pripremi_novi_kir(b.ws(), 1, s.poredak, prethodni);
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m->brojkir, 58);
    EXPECT_EQ(m->napomena, s.napomena) << s.poredak;
    EXPECT_EQ(m->datispo, "ožujak");
    EXPECT_EQ(m->pnb, "12-34");
    EXPECT_EQ(m->postotak, 15);
    EXPECT_TRUE(m->skom.empty());
    EXPECT_TRUE(m->svotaifa.is_zero());
  }
  b.ws().settings.kornapnovaifa = false;
  auto bez = invoices::pripremi_novi_kir(b.ws(), 1, 1, prethodni);
  ASSERT_TRUE(bez.ok());
  EXPECT_TRUE(bez->napomena.empty());
}

// The number check of the new save, and what it stores: the window's
// fields with the percentage and the VAT at its cents, none of the fields
// the item lines and the prints fill, as Debian's reader sees the table.
TEST(spremi_kir, the_new_save_checks_the_number_and_stores_what_was_typed) {
  knjige b;
  b.partner("007", "Zitoprodukt d.d.");
  b.invoice_kir({.knjiga = 1, .broj = 5});
  b.invoice_kir({.knjiga = 2, .broj = 6});
  const uint32_t obrisan = b.invoice_kir({.knjiga = 1, .broj = 7});
  ASSERT_TRUE(b.ws().tables.kir().remove(obrisan).ok());

  auto nula = invoices::oknovikir(b.ws(), upisan(b, 0), 1);
  ASSERT_TRUE(nula.ok());
  EXPECT_FALSE(nula->zatvori);
  EXPECT_TRUE(nula->poruke.empty());

  auto zauzet = invoices::oknovikir(b.ws(), upisan(b, 5), 1);
  ASSERT_TRUE(zauzet.ok());
  EXPECT_FALSE(zauzet->zatvori);
  ASSERT_EQ(zauzet->poruke.size(), 1u);
  EXPECT_EQ(zauzet->poruke[0].tekst, "Broj knjige već postoji.");
  EXPECT_EQ(zauzet->poruke[0].naslov, "knjiga izlaznih računa");
  EXPECT_EQ(b.ws().tables.kir().table()->count(), 3u);

  // The number of another book's invoice and of a deleted one are free.
  for (int64_t broj : {6, 7}) {
    auto s = invoices::oknovikir(b.ws(), upisan(b, broj), 1);
    ASSERT_TRUE(s.ok()) << s.error().message();
    EXPECT_TRUE(s->zatvori);
    EXPECT_TRUE(s->poruke.empty());
    EXPECT_EQ(b.read_kir(s->recno).brojkir, broj);
  }

  const invoices::kir m = upisan(b, 8);
  auto s = invoices::oknovikir(b.ws(), m, 1);
  ASSERT_TRUE(s.ok());
  const std::vector<zapis> svi = procitano(b.data());
  ASSERT_EQ(svi.size(), 5u);  // the deleted one left out
  const zapis& z = svi.back();
  EXPECT_EQ(z.at("codekir"), m.codekir);
  EXPECT_EQ(z.at("brojkir"), "8");
  EXPECT_EQ(z.at("vrstakir"), "1");
  EXPECT_EQ(z.at("skom"), "007");
  EXPECT_EQ(z.at("svotaifa"), "1250.00");
  EXPECT_EQ(z.at("porez23"), "143.81");
  EXPECT_EQ(z.at("pdv"), "2");
  EXPECT_EQ(z.at("postotak"), "30");
  EXPECT_EQ(z.at("datumifa"), "2019-03-07");
  EXPECT_EQ(z.at("racunp1"), "7600");
  EXPECT_EQ(z.at("prihod1"), "7611");
  EXPECT_EQ(z.at("iznos1"), "1250.00");
  EXPECT_EQ(z.at("pdv1"), "1");
  EXPECT_EQ(z.at("napomena"), "prva|druga");
  EXPECT_EQ(z.at("svrha2"), "");
  EXPECT_EQ(z.at("natemelju"), "");
  EXPECT_EQ(z.at("codedok"), "");

  EXPECT_NE(dnevnik(b).find("KIR.NOVI " + m.codekir + " 8 007 Zitoprodukt d.d. 12-1-1"),
            std::string::npos);
  auto p = invoices::predlozak_kupca(b.ws(), "007");
  ASSERT_TRUE(p.ok() && p->has_value());
  EXPECT_EQ((*p)->postotak, 30);
  EXPECT_EQ((*p)->linije[0].prihod, "7611");
}

// The edit finds its invoice by the code, so a second invoice of the same
// number is never written; it keeps the fields other work fills, moves to
// a free book, and refuses a book where the number is taken.
TEST(spremi_kir, the_edit_writes_its_own_invoice_and_keeps_the_rest) {
  knjige b;
  b.partner("007", "Zitoprodukt d.d.");
  const uint32_t prvi = b.invoice_kir({.knjiga = 1, .broj = 9}, "PRVI");
  const uint32_t drugi = b.invoice_kir({.knjiga = 1, .broj = 9}, "DRUGI");
  b.invoice_kir({.knjiga = 3, .broj = 9});
  {
    auto r = b.ws().tables.kir().table()->read(drugi);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->set_text("codedok", "DOK1").ok());
    ASSERT_TRUE(r->set_text("codesuc", "SUC1").ok());
    ASSERT_TRUE(r->set_number("postotak", platform::decimal(10)).ok());
    ASSERT_TRUE(r->set_date("datumkir", day(2019, 1, 2)).ok());
    ASSERT_TRUE(b.ws().tables.kir().write(*r).ok());
  }
  invoices::kir m = b.read_kir(drugi);
  m.skom = "007";
  m.svotaifa = amount("80.00");
  m.svrha2 = "Ana (3.a)";
  m.postotak = 40;
  m.vrstakir = 0;  // stored as 1
  m.linije[1].prihod = "7620";
  auto s = invoices::okeditkir(b.ws(), m, 1);
  ASSERT_TRUE(s.ok()) << s.error().message();
  EXPECT_TRUE(s->zatvori);
  EXPECT_EQ(s->recno, drugi);

  const invoices::kir k = b.read_kir(drugi);
  EXPECT_EQ(k.svotaifa, amount("80.00"));
  EXPECT_EQ(k.svrha2, "Ana (3.a)");
  EXPECT_EQ(k.vrstakir, 1);
  EXPECT_EQ(k.codedok, "DOK1");
  EXPECT_EQ(k.codesuc, "SUC1");
  EXPECT_EQ(k.postotak, 10);
  EXPECT_EQ(k.datumkir, day(2019, 1, 2));
  EXPECT_TRUE(b.read_kir(prvi).svotaifa.is_zero());
  EXPECT_NE(dnevnik(b).find("KIR.PROMJENI DRUGI 9 007"), std::string::npos);
  auto p = invoices::predlozak_kupca(b.ws(), "007");
  ASSERT_TRUE(p.ok() && p->has_value());
  EXPECT_EQ((*p)->postotak, 40);
  EXPECT_EQ((*p)->linije[1].prihod, "7620");

  // Book 3 has a number 9: refused, nothing written. (The window that saves
  // has read the invoice as it is now; a refused move writes nothing, so the
  // same window saves again below.)
  m = b.read_kir(drugi);
  m.vrstakir = 3;
  m.svotaifa = amount("99.00");
  auto z = invoices::okeditkir(b.ws(), m, 1);
  ASSERT_TRUE(z.ok());
  EXPECT_FALSE(z->zatvori);
  ASSERT_EQ(z->poruke.size(), 1u);
  EXPECT_EQ(z->poruke[0].tekst, "Broj knjige već postoji.");
  EXPECT_EQ(b.read_kir(drugi).vrstakir, 1);
  EXPECT_EQ(b.read_kir(drugi).svotaifa, amount("80.00"));

  // Book 2 is free: the invoice leaves the book shown.
  m.vrstakir = 2;
  auto pomak = invoices::okeditkir(b.ws(), m, 1);
  ASSERT_TRUE(pomak.ok());
  EXPECT_TRUE(pomak->zatvori);
  EXPECT_EQ(pomak->recno, 0u);
  EXPECT_EQ(b.read_kir(drugi).vrstakir, 2);

  // No longer in the book shown: the window closes, nothing is written.
  m.svotaifa = amount("1.00");
  auto nema = invoices::okeditkir(b.ws(), m, 1);
  ASSERT_TRUE(nema.ok());
  EXPECT_TRUE(nema->zatvori);
  EXPECT_EQ(b.read_kir(drugi).svotaifa, amount("99.00"));
}

// An edit of an invoice header saved after another program changed the
// invoice: refused with a message and nothing written, the other change
// kept; the same edit without it is saved. Both books.
TEST(izmjena_racuna, an_edit_over_a_change_another_program_made_meanwhile_is_refused) {
  REQUIRE_XBASE();
  for (bool izlazni : {false, true})
    for (bool changed_meanwhile : {true, false}) {
      SCOPED_TRACE(std::string(izlazni ? "kir" : "kur") +
                   (changed_meanwhile ? ", changed meanwhile" : ", not changed"));
      knjige b;
      b.partner("007", "Zitoprodukt d.d.");
      const char* alias = izlazni ? "kir" : "kur";
      const char* number = izlazni ? "brojifa" : "brojufa";
      invoices_testing::racun r;
      r.broj = 4;
      r.svota = "100.00";
      r.skom = "007";
      r.brojufa = "A-1";
      invoices_testing::racun_kir rk;
      rk.broj = 4;
      rk.svota = "100.00";
      rk.skom = "007";
      rk.brojifa = "A-1";
      const uint32_t recno = izlazni ? b.invoice_kir(rk) : b.invoice(r);
      ASSERT_NE(recno, 0u);
      // The window reads the invoice ...
      invoices::kur ku = izlazni ? invoices::kur{} : b.read(recno);
      invoices::kir ki = izlazni ? b.read_kir(recno) : invoices::kir{};
      // ... another program changes it ...
      if (changed_meanwhile) {
        auto x = testing_support::xbase({"replace",
                                         data::table_path(platform::default_env(), b.data(), alias),
                                         std::to_string(recno), std::string(number) + "=TUĐI-9"});
        ASSERT_EQ(x.code, 0) << x.out;
      }
      // ... and the user saves a new note.
      platform::status saved;
      if (izlazni) {
        ki.svrha2 = "naša izmjena";
        auto s = invoices::okeditkir(b.ws(), ki, 1);
        saved = s ? platform::status() : s.error();
      } else {
        ku.napomena1 = "naša izmjena";
        auto s = invoices::okeditkur(b.ws(), ku, 1);
        saved = s ? platform::status() : s.error();
      }
      ASSERT_TRUE(b.ws().tables.get(alias)->refresh().ok());
      const std::string stored_number = izlazni ? b.read_kir(recno).brojifa : b.read(recno).brojufa;
      const std::string stored_note = izlazni ? b.read_kir(recno).svrha2 : b.read(recno).napomena1;
      if (changed_meanwhile) {
        EXPECT_EQ(saved.kind(), platform::error_kind::locked);
        EXPECT_NE(saved.message().find("promijenio drugi korisnik"), std::string::npos)
            << saved.message();
        EXPECT_EQ(stored_number, "TUĐI-9");
        EXPECT_EQ(stored_note, "");
      } else {
        EXPECT_TRUE(saved.ok()) << saved.describe();
        EXPECT_EQ(stored_number, "A-1");
        EXPECT_EQ(stored_note, "naša izmjena");
      }
    }
}

// Network mode: the window reads the workstation's copy, another
// workstation or program changes the invoice in the data folder's book (a
// field, or the note, a memo): the save is refused and writes neither
// copy; unchanged, the same save reaches both.
TEST(izmjena_racuna, in_network_mode_a_change_in_the_shared_book_meanwhile_is_refused_too) {
  REQUIRE_XBASE();
  for (const char* meanwhile : {"brojifa=TUĐI-9", "napomena=Tuđa napomena", ""}) {
    SCOPED_TRACE(*meanwhile ? meanwhile : "not changed");
    knjige b(true);
    b.partner("007", "Zitoprodukt d.d.");
    invoices_testing::racun_kir rk;
    rk.broj = 4;
    rk.svota = "100.00";
    rk.skom = "007";
    rk.brojifa = "A-1";
    const uint32_t recno = b.invoice_kir(rk, "MREZA1");
    ASSERT_NE(recno, 0u);
    invoices::kir ki = b.read_kir(recno);
    if (*meanwhile) {
      const uint32_t there = b.shared_book("kir", "codekir").at("MREZA1").recno();
      auto x = testing_support::xbase({"replace",
                                       data::table_path(platform::default_env(), b.data(), "kir"),
                                       std::to_string(there), meanwhile});
      ASSERT_EQ(x.code, 0) << x.out;
    }
    ki.svrha2 = "naša izmjena";
    auto s = invoices::okeditkir(b.ws(), ki, 1);
    const platform::status saved = s ? platform::status() : s.error();
    const auto shared = b.shared_book("kir", "codekir").at("MREZA1");
    ASSERT_TRUE(b.ws().tables.get("kir")->refresh().ok());
    if (*meanwhile) {
      EXPECT_EQ(saved.kind(), platform::error_kind::locked) << saved.describe();
      EXPECT_NE(saved.message().find("promijenio drugi korisnik"), std::string::npos)
          << saved.message();
      EXPECT_EQ(shared.text("svrha2"), "");
      EXPECT_EQ(shared.text("brojifa"), meanwhile[0] == 'b' ? "TUĐI-9" : "A-1");
      EXPECT_EQ(b.read_kir(recno).svrha2, "");
    } else {
      EXPECT_TRUE(saved.ok()) << saved.describe();
      EXPECT_EQ(shared.text("svrha2"), "naša izmjena");
      EXPECT_EQ(b.read_kir(recno).svrha2, "naša izmjena");
    }
  }
}

// Network mode: both saves reach the shared book, the edit by the code.
TEST(spremi_kir, in_network_mode_both_saves_reach_the_shared_book) {
  knjige b(true);
  b.partner("007", "Zitoprodukt d.d.");
  invoices::kir m = upisan(b, 4);
  auto s = invoices::oknovikir(b.ws(), m, 1);
  ASSERT_TRUE(s.ok()) << s.error().message();
  ASSERT_TRUE(s->zatvori);
  auto shared = b.shared_book("kir", "codekir");
  ASSERT_EQ(shared.count(m.codekir), 1u);
  EXPECT_EQ(shared.at(m.codekir).number("svotaifa"), amount("1250.00"));

  invoices::kir e = b.read_kir(s->recno);
  e.svotaifa = amount("300.00");
  auto w = invoices::okeditkir(b.ws(), e, 1);
  ASSERT_TRUE(w.ok());
  EXPECT_TRUE(w->zatvori);
  EXPECT_EQ(b.shared_book("kir", "codekir").at(m.codekir).number("svotaifa"), amount("300.00"));
  EXPECT_EQ(procitano(b.data()).size(), 1u);
}

// Two workstations whose copies were taken before either saved: the second
// is refused the number the first stored, in a new invoice and in a move to
// another book, because the check reads the shared book under its lock.
TEST(spremi_kir, two_workstations_cannot_store_one_number_twice_in_network_mode) {
  knjige first(true);
  first.partner("007", "Zitoprodukt d.d.");
  auto second = invoices_testing::druga_radna_stanica(first);
  invoices::kir a = upisan(first, 1);
  auto b_m = invoices::pripremi_novi_kir(*second, 1, 1, {});
  ASSERT_TRUE(b_m.ok());
  EXPECT_EQ(b_m->brojkir, 1);  // both are offered number 1
  b_m->skom = "007";

  auto out = invoices::oknovikir(first.ws(), a, 1);
  ASSERT_TRUE(out.ok() && out->zatvori);
  out = invoices::oknovikir(*second, *b_m, 1);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_FALSE(out->zatvori);
  ASSERT_EQ(out->poruke.size(), 1u);
  EXPECT_EQ(out->poruke[0].tekst, invoices::broj_knjige_postoji);

  // Stored in book 2 instead, then moved to book 1 where number 1 is taken.
  out = invoices::oknovikir(*second, *b_m, 2);
  ASSERT_TRUE(out.ok() && out->zatvori);
  invoices::kir e = *invoices::procitaj_kir(*second->tables.kir().table(), out->recno);
  e.vrstakir = 1;
  out = invoices::okeditkir(*second, e, 2);
  ASSERT_TRUE(out.ok());
  EXPECT_FALSE(out->zatvori);
  ASSERT_EQ(out->poruke.size(), 1u);
  EXPECT_EQ(out->poruke[0].tekst, invoices::broj_knjige_postoji);
  EXPECT_EQ(first.shared_book("kir", "codekir").size(), 2u);
  for (const auto& [code, r] : first.shared_book("kir", "codekir"))
    EXPECT_EQ(r.whole("vrstakir"), code == a.codekir ? 1 : 2);
}

// A new invoice's number is checked against every record of the book, its
// own code's too: a second "OK" on the same working copy (after the shared
// book refused the first) and a second workstation that drew the same code
// (codes come from the clock and each checks them in its own copy) are both
// refused the number the first save stored.
TEST(spremi_kir, a_new_invoice_never_passes_the_number_check_by_its_own_code) {
  knjige first(true);
  first.partner("007", "Zitoprodukt d.d.");
  auto second = invoices_testing::druga_radna_stanica(first);
  invoices::kir a = upisan(first, 1);
  auto b_m = invoices::pripremi_novi_kir(*second, 1, 1, {});
  ASSERT_TRUE(b_m.ok());
  b_m->codekir = a.codekir;
  b_m->skom = "007";

  auto out = invoices::oknovikir(first.ws(), a, 1);
  ASSERT_TRUE(out.ok() && out->zatvori);
  for (app::workspace* ws : {&first.ws(), second.get()}) {
    out = invoices::oknovikir(*ws, ws == second.get() ? *b_m : a, 1);
    ASSERT_TRUE(out.ok()) << out.error().describe();
    EXPECT_FALSE(out->zatvori);
    ASSERT_EQ(out->poruke.size(), 1u);
    EXPECT_EQ(out->poruke[0].tekst, invoices::broj_knjige_postoji);
  }
  EXPECT_EQ(procitano(first.data()).size(), 1u);
}
