#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "fixture.h"
#include "zapisi_read.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/entry/promjena_kur.h"
#include "support/log_reading.h"
#include "support/run.h"

using invoices_testing::amount;
using invoices_testing::read_back;
using invoices_testing::knjige;

namespace {

// The outgoing book of the tests, with an incoming book beside it:
//   book 1: A number 5, a posting of book 0 ("ira 5 / 15")
//           B number 7, no postings, two item lines
//           Z number 0
//   book 2: D number 5 with a posting of book 2 ("ira 5"); E number 6
//   incoming book 1: number 5 with a posting that names it ("ura 5")
// Every invoice is marked.
struct fixture {
  knjige b;
  uint32_t a, bb, z, d, e, ulazni;
  uint32_t p_a, p_d, p_ulazni;

  fixture() {
    a = b.invoice_kir({.knjiga = 1, .broj = 5, .svota = "100.00", .skom = "K1"}, "IA");
    bb = b.invoice_kir({.knjiga = 1, .broj = 7, .svota = "70.00", .skom = "K1", .brojifa = "7-1-1"},
                       "IB");
    z = b.invoice_kir({.knjiga = 1, .broj = 0}, "IZ");
    d = b.invoice_kir({.knjiga = 2, .broj = 5, .svota = "50.00"}, "ID");
    e = b.invoice_kir({.knjiga = 2, .broj = 6, .svota = "60.00"}, "IE");
    ulazni = b.invoice({.knjiga = 1, .broj = 5, .svota = "20.00", .selekt = true}, "KU");
    for (uint32_t r : {a, bb, z, d, e})
      EXPECT_TRUE(invoices::upisi_oznaku(ws(), invoices::knjiga_kir(), r, "selekt", true).ok());

    p_a = posting({.racun = "1200", .duguje = "100.00", .vrstakur = 0, .ifaufa = 5}, "ira 5 / 15");
    p_d = posting({.racun = "1200", .duguje = "50.00", .vrstakur = 2, .ifaufa = 5}, "ira 5");
    p_ulazni = posting({.racun = "2200", .potrazuje = "20.00", .ufaifa = 5, .vrstakur = 1},
                       "ura 5");
    for (const char* naziv : {"Prva", "Druga"}) {
      auto t = ws().tables.get("fakture");
      auto r = t->blank();
      EXPECT_TRUE(r.set_text("codekir", "IB").ok());
      EXPECT_TRUE(r.set_text("codefak", naziv).ok());
      EXPECT_TRUE(r.set_text("naziv", naziv).ok());
      EXPECT_TRUE(t->append(r).ok());
    }
    auto t = ws().tables.get("fakture");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("codekir", "IA").ok());
    EXPECT_TRUE(r.set_text("naziv", "Tuđa").ok());
    EXPECT_TRUE(t->append(r).ok());
  }

  uint32_t posting(invoices_testing::stavka s, const char* naziv) {
    const uint32_t n = b.posting(s);
    auto r = ws().tables.promet().table()->read(n);
    EXPECT_TRUE(r.ok() && r->set_text("naziv", naziv).ok());
    EXPECT_TRUE(ws().tables.promet().table()->write(*r).ok());
    return n;
  }

  app::workspace& ws() { return b.ws(); }
};

app::scripted_confirmer answering(const char* pot) {
  app::scripted_confirmer c;
  c.on_stopu = [pot](const std::string&) { return std::string(pot); };
  return c;
}

}  // namespace

// "briši": an invoice with postings (book 1 owning those of book 0) is
// refused before any question; one without is asked about and, on "Da",
// marked deleted with its item lines and logged. Read back by python3-dbf.
TEST(promjena_kir, delete_refuses_an_invoice_with_postings_and_takes_the_lines_with_it) {
  struct row {
    const char* what;
    uint32_t fixture::*invoice;
    int64_t knjiga;
    const char* answer;
    const char* asked;  // nullptr: refused
    std::vector<std::string> kir, fakture;
  } rows[] = {
      {"book-0 posting blocks book 1", &fixture::a, 1, app::pot_da, nullptr,
       {"-\tIA", "-\tIB", "-\tIZ", "-\tID", "-\tIE"}, {"-\tIB", "-\tIB", "-\tIA"}},
      {"book-2 posting blocks its invoice", &fixture::d, 2, app::pot_da, nullptr,
       {"-\tIA", "-\tIB", "-\tIZ", "-\tID", "-\tIE"}, {"-\tIB", "-\tIB", "-\tIA"}},
      {"X keeps it", &fixture::bb, 1, app::pot_x, "Zaista želite poništiti račun 7 ?",
       {"-\tIA", "-\tIB", "-\tIZ", "-\tID", "-\tIE"}, {"-\tIB", "-\tIB", "-\tIA"}},
      {"Da deletes it and its lines", &fixture::bb, 1, app::pot_da,
       "Zaista želite poništiti račun 7 ?", {"-\tIA", "*\tIB", "-\tIZ", "-\tID", "-\tIE"},
       {"*\tIB", "*\tIB", "-\tIA"}},
      {"number 0 is always deletable", &fixture::z, 1, app::pot_da,
       "Zaista želite poništiti račun 0 ?", {"-\tIA", "-\tIB", "*\tIZ", "-\tID", "-\tIE"},
       {"-\tIB", "-\tIB", "-\tIA"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fixture f;
    auto c = answering(r.answer);
    auto out = invoices::obrisi_kir(f.ws(), f.*r.invoice, r.knjiga, c);
    ASSERT_TRUE(out.ok()) << out.error().describe();
    if (r.asked) {
      ASSERT_EQ(c.asked.size(), 1u);
      EXPECT_EQ(c.asked[0], r.asked);
      EXPECT_TRUE(out->poruke.empty());
    } else {
      EXPECT_TRUE(c.asked.empty());
      ASSERT_EQ(out->poruke.size(), 1u);
      EXPECT_TRUE(out->poruke[0].stop);
      EXPECT_EQ(out->poruke[0].tekst, "Faktura ne može biti pobrisana jer ima promet.");
    }
    EXPECT_EQ(read_back(f.b.data(), "kir", {"codekir"}), r.kir);
    EXPECT_EQ(read_back(f.b.data(), "fakture", {"codekir"}), r.fakture);
    const std::string log = testing_support::todays_log(f.b.data());
    const bool deleted = r.kir != rows[0].kir;
    EXPECT_EQ(log.find("KIR.BRIŠI") != std::string::npos, deleted) << log;
    if (r.invoice == &fixture::bb && deleted) {
      EXPECT_NE(log.find("KIR.BRIŠI IB 7 K1  7-1-1   70.00  1"), std::string::npos) << log; }
  }
}

// A number typed in "br.knj.": refused when the book has it, accepted when
// only another book (or the incoming book) has it; the invoice's own
// postings follow with the old number rewritten only as a whole number,
// the postings of the same number in the other book and of the incoming
// invoice stay. Read back by python3-dbf.
TEST(promjena_kir, renumbering_relinks_only_the_books_own_postings) {
  struct row {
    const char* what;
    uint32_t fixture::*invoice;
    int64_t knjiga, novi;
    bool refused;
    std::vector<std::string> kir, promet;
  } rows[] = {
      {"taken in its book", &fixture::a, 1, 7, true,
       {"-\tIA\t5", "-\tIB\t7", "-\tIZ\t0", "-\tID\t5", "-\tIE\t6"},
       {"-\t5\t0\tira 5 / 15", "-\t5\t0\tira 5", "-\t0\t5\tura 5"}},
      {"taken only in book 2", &fixture::a, 1, 6, false,
       {"-\tIA\t6", "-\tIB\t7", "-\tIZ\t0", "-\tID\t5", "-\tIE\t6"},
       {"-\t6\t0\tira 6 / 15", "-\t5\t0\tira 5", "-\t0\t5\tura 5"}},
      {"book 2's own posting", &fixture::d, 2, 15, false,
       {"-\tIA\t5", "-\tIB\t7", "-\tIZ\t0", "-\tID\t15", "-\tIE\t6"},
       {"-\t5\t0\tira 5 / 15", "-\t15\t0\tira 15", "-\t0\t5\tura 5"}},
      {"the same number", &fixture::bb, 1, 7, false,
       {"-\tIA\t5", "-\tIB\t7", "-\tIZ\t0", "-\tID\t5", "-\tIE\t6"},
       {"-\t5\t0\tira 5 / 15", "-\t5\t0\tira 5", "-\t0\t5\tura 5"}},
      {"from 0 no posting moves", &fixture::z, 1, 9, false,
       {"-\tIA\t5", "-\tIB\t7", "-\tIZ\t9", "-\tID\t5", "-\tIE\t6"},
       {"-\t5\t0\tira 5 / 15", "-\t5\t0\tira 5", "-\t0\t5\tura 5"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fixture f;
    auto out = invoices::prenumeriraj_kir(f.ws(), f.*r.invoice, r.knjiga, r.novi);
    ASSERT_TRUE(out.ok()) << out.error().describe();
    if (r.refused) {
      ASSERT_EQ(out->poruke.size(), 1u);
      EXPECT_EQ(out->poruke[0].tekst, "Broj već postoji.");
      EXPECT_FALSE(out->poruke[0].stop);
    } else {
      EXPECT_TRUE(out->poruke.empty());
    }
    EXPECT_EQ(read_back(f.b.data(), "kir", {"codekir", "brojkir"}), r.kir);
    EXPECT_EQ(read_back(f.b.data(), "promet", {"ifaufa", "ufaifa", "naziv"}), r.promet);
  }
}

// The links: a key chosen becomes `codeugo` with its log line, an empty
// answer (the picker closed) changes nothing, the unlink empties it.
TEST(promjena_kir, linking_and_unlinking_a_contract) {
  fixture f;
  auto out = invoices::povezi_kir(f.ws(), f.bb, invoices::vrsta_veze::ugovor, " UG1 ");
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_TRUE(out->promijenjeno);
  out = invoices::povezi_kir(f.ws(), f.bb, invoices::vrsta_veze::narudzbenica, "");
  ASSERT_TRUE(out.ok());
  EXPECT_FALSE(out->promijenjeno);
  EXPECT_EQ(read_back(f.b.data(), "kir", {"codeugo"})[1], "-\tUG1");
  out = invoices::povezi_kir(f.ws(), f.bb, invoices::vrsta_veze::narudzbenica, "NA2");
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(read_back(f.b.data(), "kir", {"codeugo"})[1], "-\tNA2");
  ASSERT_TRUE(invoices::makni_vezu_kir(f.ws(), f.bb, 1).ok());
  EXPECT_EQ(read_back(f.b.data(), "kir", {"codeugo"})[1], "-\t");
  const std::string log = testing_support::todays_log(f.b.data());
  EXPECT_NE(log.find("KIR.IZBOR UGOVORA IB 7 K1  UG1"), std::string::npos) << log;
  EXPECT_NE(log.find("KIR.IZBOR NARUDŽBENICE IB 7 K1 UG1 NA2"), std::string::npos) << log;
  EXPECT_NE(log.find("KIR.Briši ugovor/narudžbenicu IB 7 K1"), std::string::npos) << log;
}

// "odznači sve" clears the marks of the book shown only: book 2's and the
// incoming book's stay.
TEST(promjena_kir, clearing_every_mark_leaves_the_other_books_marks) {
  fixture f;
  ASSERT_TRUE(invoices::oznaci_sve(f.ws(), invoices::knjiga_kir(), 1, false, true).ok());
  EXPECT_EQ(read_back(f.b.data(), "kir", {"codekir", "selekt"}),
            (std::vector<std::string>{"-\tIA\tFalse", "-\tIB\tFalse", "-\tIZ\tFalse",
                                      "-\tID\tTrue", "-\tIE\tTrue"}));
  EXPECT_EQ(read_back(f.b.data(), "kur", {"codekur", "selekt"}),
            (std::vector<std::string>{"-\tKU\tTrue"}));
}

// "storno", and a storno of the storno: the question names the printed
// number; the copy takes the next number of the book, " STORNO" and the
// gross, line, VAT and net amounts negated, its item lines the quantity and
// amount due negated with the prices kept; the reversed invoice is ticked
// paid. "X" writes nothing. Read back by python3-dbf.
TEST(promjena_kir, storno_negates_the_amounts_and_the_lines_and_a_second_storno_restores_them) {
  fixture f;
  {
    auto t = f.ws().tables.kir().table();
    auto r = t->read(f.bb);
    ASSERT_TRUE(r.ok());
    for (auto st : {r->set_number("porez23", amount("14.00")),
                    r->set_number("bezporifa", amount("56.00")),
                    r->set_number("pretporifa", amount("14.00")),
                    r->set_number("iznos1", amount("56.00")),
                    r->set_number("iznos2", amount("14.00"))})
      ASSERT_TRUE(st.ok());
    ASSERT_TRUE(t->write(*r).ok());
    auto lines = f.ws().tables.get("fakture");
    for (uint32_t n : {1u, 2u}) {
      auto l = lines->read(n);
      ASSERT_TRUE(l.ok());
      for (auto st : {l->set_number("kol", amount("2")), l->set_number("cijena", amount("17.50")),
                      l->set_number("zanaplatu", amount("35.00"))})
        ASSERT_TRUE(st.ok());
      ASSERT_TRUE(lines->write(*l).ok());
    }
  }
  auto no = answering(app::pot_x);
  auto out = invoices::storniraj_kir(f.ws(), f.bb, 1, no);
  ASSERT_TRUE(out.ok());
  EXPECT_FALSE(out->promijenjeno);
  EXPECT_EQ(read_back(f.b.data(), "kir", {"codekir"}).size(), 5u);

  auto yes = answering(app::pot_da);
  out = invoices::storniraj_kir(f.ws(), f.bb, 1, yes);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_EQ(yes.asked.back(), "Zaista želite stornirati račun 7-1-1 ?");
  const uint32_t storno = out->recno;
  ASSERT_NE(storno, 0u);
  out = invoices::storniraj_kir(f.ws(), storno, 1, yes);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_EQ(yes.asked.back(), "Zaista želite stornirati račun 7-1-1 STORNO ?");

  const std::vector<std::string> fields{"brojkir", "vrstakir", "brojifa", "svotaifa", "porez23",
                                        "bezporifa", "pretporifa", "iznos1", "iznos2",
                                        "placeno1"};
  const auto kir = read_back(f.b.data(), "kir", fields);
  ASSERT_EQ(kir.size(), 7u);
  EXPECT_EQ(kir[1], "-\t7\t1\t7-1-1\t70.00\t14.00\t56.00\t14.00\t56.00\t14.00\tTrue");
  EXPECT_EQ(kir[5], "-\t8\t1\t7-1-1 STORNO\t-70.00\t-14.00\t-56.00\t-14.00\t-56.00\t-14.00\tTrue");
  EXPECT_EQ(kir[6], "-\t9\t1\t7-1-1 STORNO STORNO\t70.00\t14.00\t56.00\t14.00\t56.00\t14.00\tTrue");
  // The other invoices are untouched (book 2 keeps its own numbers).
  EXPECT_EQ(kir[3], "-\t5\t2\t\t50.00\t\t\t\t\t\tFalse");

  const auto lines = read_back(f.b.data(), "fakture", {"naziv", "kol", "cijena", "zanaplatu"});
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[3], "-\tPrva\t-2.000\t17.50000\t-35.00");
  EXPECT_EQ(lines[4], "-\tDruga\t-2.000\t17.50000\t-35.00");
  EXPECT_EQ(lines[5], "-\tPrva\t2.000\t17.50000\t35.00");
  EXPECT_EQ(lines[2], "-\tTuđa\t\t\t");
}

// "briši od...do" over book 1: both ends included, an invoice with
// postings stays with its message, the other book's invoices of the same
// numbers stay, a reversed range or "X" deletes nothing, 0 to 0 only the
// invoices numbered 0. Read back by python3-dbf.
TEST(promjena_kir, deleting_a_range_of_numbers) {
  struct row {
    const char* what;
    const char* pot;
    int64_t od, d;
    std::vector<std::string> poruke;
    std::vector<std::string> kir;
  } rows[] = {
      {"5 to 7", app::pot_da, 5, 7, {"IRA 5 ne može biti pobrisana jer ima promet."},
       {"-\tIA", "*\tIB", "-\tIZ", "-\tID", "-\tIE"}},
      {"0 to 0", app::pot_da, 0, 0, {}, {"-\tIA", "-\tIB", "*\tIZ", "-\tID", "-\tIE"}},
      {"0 to 9", app::pot_da, 0, 9, {"IRA 5 ne može biti pobrisana jer ima promet."},
       {"-\tIA", "*\tIB", "*\tIZ", "-\tID", "-\tIE"}},
      {"7 to 5", app::pot_da, 7, 5, {}, {"-\tIA", "-\tIB", "-\tIZ", "-\tID", "-\tIE"}},
      {"X", app::pot_x, 0, 9, {}, {"-\tIA", "-\tIB", "-\tIZ", "-\tID", "-\tIE"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fixture f;
    app::scripted_confirmer c;
    c.on_stopu2 = [&r] { return app::stopu2_odgovor{r.pot, r.od, r.d}; };
    auto out = invoices::obrisi_raspon_kir(f.ws(), 1, 0, c);
    ASSERT_TRUE(out.ok()) << out.error().describe();
    std::vector<std::string> told;
    for (const auto& p : out->poruke) {
      EXPECT_FALSE(p.stop);
      told.push_back(p.tekst);
    }
    EXPECT_EQ(told, r.poruke);
    EXPECT_EQ(read_back(f.b.data(), "kir", {"codekir"}), r.kir);
    const bool b_gone = r.kir[1][0] == '*';
    EXPECT_EQ(read_back(f.b.data(), "fakture", {"codekir"})[0][0], b_gone ? '*' : '-');
    const std::string log = testing_support::todays_log(f.b.data());
    EXPECT_EQ(log.find("KIR.BRIŠI OD...DO") != std::string::npos, r.kir != rows[3].kir) << log;
  }
}

// The copy's question by the count, the words from five on.
TEST(promjena_kir, the_copy_question_by_the_count) {
  EXPECT_EQ(invoices::pitanje_kopije(1), "Zaista želite kopirati jedan označeni račun?");
  EXPECT_EQ(invoices::pitanje_kopije(2), "Zaista želite kopirati dva označena računa?");
  EXPECT_EQ(invoices::pitanje_kopije(3), "Zaista želite kopirati tri označena računa?");
  EXPECT_EQ(invoices::pitanje_kopije(4), "Zaista želite kopirati četiri označena računa?");
  EXPECT_EQ(invoices::pitanje_kopije(5), "Zaista želite kopirati pet označenih računa?");
  EXPECT_EQ(invoices::pitanje_kopije(21), "Zaista želite kopirati dvadesetjedan označenih računa?");
}

// `rbpred` of an advance copy: the highest number among the partner's
// invoices plus one; texts that are not numbers and other partners do not
// count.
TEST(promjena_kir, the_next_advance_number_of_a_partner) {
  auto k = [](const char* skom, const char* rbpred) {
    invoices::kir r;
    r.skom = skom;
    r.rbpred = rbpred;
    return r;
  };
  struct row {
    std::vector<invoices::kir> book;
    const char* skom;
    const char* next;
  } rows[] = {
      {{}, "K1", "1"},
      {{k("K1", "3"), k("K1", " 12 "), k("K2", "40")}, "K1", "13"},
      {{k("K1", "A-7"), k("K1", "")}, "K1", "1"},
      {{k("K1", "9"), k("K2", "40")}, "K2", "41"},
  };
  for (const row& r : rows) EXPECT_EQ(invoices::sljedeci_rbpred(r.book, r.skom), r.next);
}

// "kopija": without marks "Nema označenih računa."; the marked invoices of
// book 1 copied in stored order with new numbers, dates, due date, unpaid
// and unmarked, their lines as they stand; the sources' marks cleared,
// book 2's marks untouched. Read back by python3-dbf.
TEST(promjena_kir, copying_the_marked_invoices) {
  {
    fixture f;
    ASSERT_TRUE(invoices::oznaci_sve(f.ws(), invoices::knjiga_kir(), 1, false, true).ok());
    auto c = answering(app::pot_da);
    auto out = invoices::kopiraj_kir(f.ws(), 1, c, {});
    ASSERT_TRUE(out.ok());
    ASSERT_EQ(out->poruke.size(), 1u);
    EXPECT_EQ(out->poruke[0].tekst, "Nema označenih računa.");
    EXPECT_TRUE(c.asked.empty());
  }
  fixture f;
  f.ws().settings.korrok = platform::decimal(15);
  ASSERT_TRUE(invoices::upisi_oznaku(f.ws(), invoices::knjiga_kir(), f.z, "selekt", false).ok());
  ASSERT_TRUE(invoices::upisi_placeno(f.ws(), invoices::knjiga_kir(), f.bb,
                                      {amount("70.00"), "izvod", invoices_testing::day(2019, 4, 1)})
                  .ok());
  auto c = answering(app::pot_da);
  std::vector<std::string> captions;
  auto out = invoices::kopiraj_kir(f.ws(), 1, c,
                                   [&](const std::string& t) { captions.push_back(t); });
  ASSERT_TRUE(out.ok()) << out.error().describe();
  ASSERT_EQ(c.asked.size(), 1u);
  EXPECT_EQ(c.asked[0], "Zaista želite kopirati dva označena računa?");
  EXPECT_EQ(captions, (std::vector<std::string>{"kopiram fakturu 5", "kopiram fakturu 7"}));

  auto iso = [](platform::date d) {
    const std::string t = d.dtos();
    return t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2);
  };
  const std::string today = iso(f.ws().env().now().day);
  const std::string due = iso(f.ws().env().now().day.plus_days(15));
  const auto kir = read_back(f.b.data(), "kir",
                             {"brojkir", "vrstakir", "brojifa", "svotaifa", "datumifa", "valuta",
                              "placeno", "placdok", "placdat", "selekt"});
  ASSERT_EQ(kir.size(), 7u);
  EXPECT_EQ(kir[0], "-\t5\t1\t\t100.00\t\t\t0.00\t\t\tFalse");
  EXPECT_EQ(kir[1], "-\t7\t1\t7-1-1\t70.00\t\t\t70.00\tizvod\t2019-04-01\tFalse");
  EXPECT_EQ(kir[3], "-\t5\t2\t\t50.00\t\t\t0.00\t\t\tTrue");
  EXPECT_EQ(kir[5], "-\t8\t1\t8\t100.00\t" + today + "\t" + due + "\t0.00\t\t\tFalse");
  EXPECT_EQ(kir[6], "-\t9\t1\t9\t70.00\t" + today + "\t" + due + "\t0.00\tizvod\t\tFalse");
  EXPECT_EQ(out->recno, 7u);
  const auto lines = read_back(f.b.data(), "fakture", {"naziv"});
  EXPECT_EQ(lines, (std::vector<std::string>{"-\tPrva", "-\tDruga", "-\tTuđa", "-\tTuđa",
                                             "-\tPrva", "-\tDruga"}));
}
