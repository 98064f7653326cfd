/*
 * Exercises the offer book, from numbering, storing, copying, deleting and printing offers to
 * turning them into invoices. Most tests write records straight into the tables kpo and ponude
 * through one fixture, call the function under test, and read back the tables, the log or the
 * produced file. The key codekir ties it together: lines carry their offer's key, and an invoice
 * made from an offer takes over the same key in kir. Later tests bring in a second workstation, an
 * external dbf program and child processes killed in the middle of a run.
 */
#include "invoices/offers/ponude.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "app/obaze.h"
#include "fixture.h"
#include "invoices/offers/ispis_ponude.h"
#include "invoices/offers/racuni_iz_ponuda.h"
#include "support/chromium.h"
#include "support/killing_env.h"
#include "support/log_reading.h"
#include "support/workstation.h"
#include "support/xbase.h"
#include "zapisi_read.h"

namespace {

using invoices_testing::amount;
using invoices_testing::day;
using platform::decimal;

// An offer to add: what the tests vary.
struct ponuda_ {
  // Shared with the offer's lines and with the invoice made from it. An empty key is allowed here;
  // otvori_stavke gives such an offer a key when it opens its lines.
  std::string codekir;
  std::string brojifa;
  bool predracun = false;
  std::string skom, komitent;
  // A fixed day in the past, so a copy or an invoice dated today shows that the date was set anew
  // and not carried over.
  platform::date datumifa = day(2020, 5, 4);
  bool deleted = false;
};

// A line to add: quantity, net price, rate, gross price, total.
struct linija_ {
  std::string naziv;
  // Amounts are kept as text and parsed into decimals, so a price such as 10.004 reaches the table
  // without passing through a binary fraction. A line left at these defaults has a zero total,
  // which is what zatvori_ponudu drops.
  const char* kol = "1";
  const char* cijenabp = "0";
  int porez = 0;
  const char* cijena = "0";
  const char* zanaplatu = "0";
};

// Writes offers and lines past the functions under test, so a test can set up states they would
// not produce themselves, such as an empty key or a number with spaces around it. The network flag
// goes to the base fixture and is set by the test with two workstations.
class ponude : public invoices_testing::knjige {
 public:
  explicit ponude(bool network = false) : invoices_testing::knjige(network) {}

  // Returns the record number, or 0 when the append failed. The note is made from the number, so
  // offer 2 gets "napomena 2", which the copy and invoice tests look for later. A deleted offer is
  // appended first and then removed, so its record stays in the table with the deletion mark.
  uint32_t offer(const ponuda_& p) {
    auto t = ws().tables.get("kpo");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("codekir", p.codekir).ok());
    EXPECT_TRUE(r.set_text("brojifa", p.brojifa).ok());
    EXPECT_TRUE(r.set_flag("predracun", p.predracun).ok());
    EXPECT_TRUE(r.set_text("skom", p.skom).ok());
    EXPECT_TRUE(r.set_text("komitent", p.komitent).ok());
    EXPECT_TRUE(r.set_date("datumifa", p.datumifa).ok());
    EXPECT_TRUE(r.set_text("napomena", "napomena " + p.brojifa).ok());
    auto n = t->append(r);
    EXPECT_TRUE(n.ok());
    if (p.deleted) { EXPECT_TRUE(t->remove(*n).ok()); }
    return n.ok() ? *n : 0;
  }

  // Without a given codefak the line gets F1, F2 and so on. The counter is static, so the
  // generated keys stay different across the fixtures of one process. Tests that compare line keys
  // pass their own. Returns the record number, 0 on failure.
  uint32_t line(const std::string& codekir, const linija_& l, int64_t rb = 0,
                const std::string& codefak = "") {
    static int counter = 0;
    auto t = ws().tables.get("ponude");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("codekir", codekir).ok());
    EXPECT_TRUE(
        r.set_text("codefak", codefak.empty() ? "F" + std::to_string(++counter) : codefak).ok());
    EXPECT_TRUE(r.set_number("rb", decimal(rb)).ok());
    EXPECT_TRUE(r.set_text("naziv", l.naziv).ok());
    EXPECT_TRUE(r.set_number("kol", amount(l.kol)).ok());
    EXPECT_TRUE(r.set_number("cijenabp", amount(l.cijenabp)).ok());
    EXPECT_TRUE(r.set_number("porez", decimal(l.porez)).ok());
    EXPECT_TRUE(r.set_number("cijena", amount(l.cijena)).ok());
    EXPECT_TRUE(r.set_number("zanaplatu", amount(l.zanaplatu)).ok());
    auto n = t->append(r);
    EXPECT_TRUE(n.ok());
    return n.ok() ? *n : 0;
  }

  // A failed read is recorded and gives an empty offer, so the remaining checks of the test still
  // run.
  invoices::ponuda read_offer(uint32_t recno) {
    auto p = invoices::procitaj_ponudu(ws(), recno);
    EXPECT_TRUE(p.ok());
    return p.ok() ? *p : invoices::ponuda{};
  }

  // Offer lines and invoice lines are read by the same function; pass "fakture" to see the lines
  // of an invoice under the same key.
  std::vector<invoices::linija_fakture> lines_of(const std::string& key,
                                                 std::string_view table = "ponude") {
    auto l = invoices::linije_racuna(ws(), key, table);
    EXPECT_TRUE(l.ok());
    return l.ok() ? *l : std::vector<invoices::linija_fakture>{};
  }

  platform::date today() const { return platform::default_env().now().day; }
};

// The proposals of a new offer, of ticking "predračun" and of clearing it.
TEST(ponude_brojevi, proposals_count_by_the_leading_number_in_series_of_their_own) {
  // The three expected texts are the next number over both kinds, over pro-formas, and over
  // ordinary offers.
  struct slucaj {
    const char* opis;
    std::vector<std::pair<std::string, bool>> ponude;  // number, pro-forma
    std::string sve, predracuni, ponude_;
  };
  std::vector<std::pair<std::string, bool>> deset_i_tri;
  // The two kinds overlap in 1 to 3. The highest number overall is 10, which gives 11; among the
  // pro-formas it is 3, which gives 4.
  for (int i = 1; i <= 10; ++i) deset_i_tri.emplace_back(std::to_string(i), false);
  for (int i = 1; i <= 3; ++i) deset_i_tri.emplace_back(std::to_string(i), true);
  // The proposal is the highest leading number plus one. A leading space is passed over and the
  // text after the digits ignored, so " 12/2020" counts as 12 and gives 13. "A-99" and "x5" do not
  // start with a digit and count for nothing, which leaves 1.
  const slucaj slucajevi[] = {
      {"no offer", {}, "1", "1", "1"},
      {"7 and 12/2020", {{"7", false}, {" 12/2020", false}}, "13", "1", "13"},
      {"offers 1-10, pro-forma 1-3", deset_i_tri, "11", "4", "11"},
      {"a number not starting with a digit", {{"A-99", false}, {"x5", true}}, "1", "1", "1"},
  };
  for (const slucaj& s : slucajevi) {
    // A new data set for each case, since numbers left from the one before would raise the
    // proposals.
    ponude b;
    int n = 0;
    for (const auto& [broj, pred] : s.ponude)
      b.offer({.codekir = "K" + std::to_string(++n), .brojifa = broj, .predracun = pred});
    // A deleted offer counts for nothing.
    b.offer({.codekir = "DEL", .brojifa = "500", .predracun = true, .deleted = true});
    // If the deleted pro-forma 500 were counted, both this proposal and the one for pro-formas
    // would be 501.
    EXPECT_EQ(*invoices::sljedeci_broj(b.ws(), invoices::serija::sve), s.sve) << s.opis;
    EXPECT_EQ(*invoices::broj_za_vrstu(b.ws(), true), s.predracuni) << s.opis;
    EXPECT_EQ(*invoices::broj_za_vrstu(b.ws(), false), s.ponude_) << s.opis;
  }
}

TEST(ponude_brojevi, new_offer_proposes_dates_texts_and_an_eight_character_key) {
  ponude b;
  b.ws().settings.korrokpon = decimal(3);
  b.ws().settings.kornatemelju = "ugovora";
  b.ws().settings.kornacinpl = "virmanom";
  // The one existing offer is a pro-forma with number 4. The new offer is an ordinary one and is
  // still proposed 5, so its number counts over both kinds.
  b.offer({.codekir = "A", .brojifa = "4", .predracun = true});
  auto p = invoices::nova_radna_ponuda(b.ws());
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p->brojifa, "5");
  EXPECT_EQ(p->datumifa, b.today());
  EXPECT_EQ(p->valuta, b.today().plus_days(3));
  EXPECT_EQ(p->codekir.size(), 8u);
  EXPECT_EQ(p->natemelju, "ugovora");
  EXPECT_EQ(p->nacinpl, "virmanom");
  EXPECT_FALSE(p->predracun);
  // Three days from 27 February 2021 cross the end of the month: 28 February, 1 March, 2 March.
  EXPECT_EQ(invoices::vrijedi_do(b.ws(), day(2021, 2, 27)), day(2021, 3, 2));
}

TEST(ponude_upis, new_and_changed_header_are_stored_and_logged) {
  ponude b;
  invoices::radna_ponuda p;
  p.codekir = "NOVA0001";
  p.skom = "12";
  p.komitent = "Kupac d.o.o.";
  p.brojifa = "3";
  p.datumifa = day(2021, 3, 5);
  p.valuta = day(2021, 3, 8);
  p.napomena = "prva";
  p.predracun = true;
  auto recno = invoices::upisi_novu_ponudu(b.ws(), p);
  ASSERT_TRUE(recno.ok());
  ASSERT_NE(*recno, 0u);
  auto stored = b.read_offer(*recno);
  EXPECT_EQ(stored.k.codekir, "NOVA0001");
  EXPECT_EQ(stored.k.komitent, "Kupac d.o.o.");
  EXPECT_EQ(stored.k.napomena, "prva");
  EXPECT_TRUE(stored.predracun);
  // An offer has no number in an invoice book, so brojkir reads as 0.
  EXPECT_EQ(stored.k.brojkir, 0);

  p.brojifa = "9";
  p.predracun = false;
  p.napomena = "druga";
  // The offer is found by its codekir, which therefore has to stay as it was stored; the result
  // tells whether such an offer exists.
  EXPECT_TRUE(*invoices::upisi_izmjenu_ponude(b.ws(), p));
  stored = b.read_offer(*recno);
  EXPECT_EQ(stored.k.brojifa, "9");
  EXPECT_FALSE(stored.predracun);
  EXPECT_EQ(stored.k.napomena, "druga");

  // An empty key stores nothing; a key no offer has changes nothing.
  p.codekir = "";
  // Record numbers in a dbf start at 1, so 0 can stand for "nothing stored".
  EXPECT_EQ(*invoices::upisi_novu_ponudu(b.ws(), p), 0u);
  p.codekir = "NEMA";
  EXPECT_FALSE(*invoices::upisi_izmjenu_ponude(b.ws(), p));
  // Still the one offer stored at the start: neither refused call has appended a record.
  EXPECT_EQ(b.ws().tables.get("kpo")->count(), 1u);

  const std::string log = testing_support::todays_log(b.data());
  EXPECT_NE(log.find("KPO.NOVI NOVA0001 0 12 Kupac d.o.o. 3 05.03.2021 08.03.2021"),
            std::string::npos)
      << log;
  // A change is logged with the prefix KIR, while a new offer is logged with KPO.
  EXPECT_NE(log.find("KIR.PROMJENI NOVA0001"), std::string::npos);
}

TEST(ponude_kopija, copy_is_dated_today_numbered_over_both_kinds_and_rekeys_only_its_lines) {
  ponude b;
  // A copy takes its valuta from korrok, whereas a new offer takes it from korrokpon.
  b.ws().settings.korrok = decimal(15);
  const uint32_t src = b.offer({.codekir = "IZVOR1",
                                .brojifa = "2",
                                .predracun = true,
                                .skom = "7",
                                .komitent = "Kupac",
                                .datumifa = day(2020, 1, 3)});
  b.offer({.codekir = "DRUGA", .brojifa = "8"});
  b.line("IZVOR1", {.naziv = "prva", .kol = "2", .zanaplatu = "20"}, 1000, "LK1");
  b.line("DRUGA", {.naziv = "tuđa", .zanaplatu = "5"});
  // This line is deleted before the copy is made. If it came along, the copy would have three
  // lines and a total of 36.5.
  const uint32_t gone = b.line("IZVOR1", {.naziv = "obrisana", .zanaplatu = "9"});
  ASSERT_TRUE(b.ws().tables.get("ponude")->remove(gone).ok());
  b.line("IZVOR1", {.naziv = "druga", .kol = "1", .zanaplatu = "7.5"}, 3000, "LK2");

  // The offer asked about is no longer the current one: nothing.
  EXPECT_EQ(*invoices::kopiraj_ponudu(b.ws(), src, "DRUGA"), 0u);

  auto copy = invoices::kopiraj_ponudu(b.ws(), src, "IZVOR1");
  ASSERT_TRUE(copy.ok()) << copy.error().describe();
  ASSERT_NE(*copy, 0u);
  const auto c = b.read_offer(*copy);
  // A copy gets a key of ten characters; the keys of new offers have eight.
  EXPECT_EQ(c.k.codekir.size(), 10u);
  EXPECT_NE(c.k.codekir, "IZVOR1");
  EXPECT_EQ(c.k.datumifa, b.today());
  EXPECT_EQ(c.k.valuta, b.today().plus_days(15));
  // The source is pro-forma 2 and the ordinary offer is 8. The copy stays a pro-forma but is
  // numbered over both kinds, 8 + 1 = 9.
  EXPECT_EQ(c.k.brojifa, "9");
  EXPECT_TRUE(c.predracun);
  EXPECT_EQ(c.k.skom, "7");
  EXPECT_EQ(c.k.napomena, "napomena 2");

  const auto copied = b.lines_of(c.k.codekir);
  // The copied lines differ from the source in codekir alone among what is checked here: codefak,
  // rb and the amounts stay. A codefak by itself therefore does not tell the copy's line from the
  // source's.
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_EQ(copied[0].codefak, "LK1");
  EXPECT_EQ(copied[0].rb, 1000);
  EXPECT_EQ(copied[0].stavka.naziv, "prva");
  EXPECT_EQ(copied[1].codefak, "LK2");
  EXPECT_EQ(copied[1].stavka.iznosi.zanaplatu, amount("7.5"));
  EXPECT_EQ(b.lines_of("IZVOR1").size(), 2u);
  EXPECT_EQ(b.lines_of("DRUGA").size(), 1u);
  // 20 + 7.5 from the two live lines.
  EXPECT_EQ(*invoices::iznospon(b.ws(), c.k.codekir), amount("27.5"));
}

TEST(ponude_brisanje, deletes_the_offer_and_its_lines_and_leaves_an_invoice_made_from_it) {
  ponude b;
  const uint32_t p = b.offer({.codekir = "BRISI", .brojifa = "5"});
  b.line("BRISI", {.naziv = "a", .zanaplatu = "1"});
  b.line("BRISI", {.naziv = "b", .zanaplatu = "2"});
  b.line("OSTAJE", {.naziv = "c", .zanaplatu = "3"});
  // An invoice under the same key as the offer, so a deletion by key that reached beyond the offer
  // tables would show here.
  const uint32_t inv = b.invoice_kir({.broj = 1, .svota = "3"}, "BRISI");
  // The texts are compared to the letter, including the space before the question mark in the copy
  // question.
  EXPECT_EQ(invoices::pitanje_brisanja(b.read_offer(p)), "Zaista želite poništiti ponudu 5?");
  EXPECT_EQ(invoices::pitanje_kopije(b.read_offer(p)), "Zaista želite kopirati ponudu 5 ?");
  ASSERT_TRUE(invoices::brisi_ponudu(b.ws(), p).ok());
  EXPECT_TRUE(b.read_offer(p).k.deleted);
  EXPECT_TRUE(b.lines_of("BRISI").empty());
  EXPECT_EQ(b.lines_of("OSTAJE").size(), 1u);
  EXPECT_FALSE(b.read_kir(inv).deleted);
  EXPECT_NE(testing_support::todays_log(b.data()).find("KPO.BRIŠI BRISI"), std::string::npos);
}

TEST(ponude_lista, totals_order_search_heading_and_tick) {
  ponude b;
  const uint32_t a = b.offer(
      {.codekir = "A", .brojifa = "12", .komitent = "Šuma d.d.", .datumifa = day(2021, 1, 5)});
  const uint32_t c = b.offer(
      {.codekir = "C", .brojifa = "3/2021", .komitent = "Grad", .datumifa = day(2021, 2, 1)});
  const uint32_t d = b.offer(
      {.codekir = "D", .brojifa = "4", .komitent = "ŠUMARIJA", .datumifa = day(2021, 1, 5)});
  b.line("A", {.zanaplatu = "100.25"});
  b.line("A", {.zanaplatu = "24.75"});
  b.line("C", {.zanaplatu = "1"});
  auto totals = invoices::zbrojevi_ponuda(b.ws());
  ASSERT_TRUE(totals.ok());
  // 100.25 + 24.75 = 125. An offer without lines has no entry at all, so a caller has to look it
  // up and not expect a zero.
  EXPECT_EQ(totals->at("A"), amount("125"));
  EXPECT_EQ(totals->count("D"), 0u);

  // Offers a and d share a date and c is later. Order 1 puts c first and order 2 puts it last,
  // while a stays before d in both.
  EXPECT_EQ(*invoices::redovi_ponuda(b.ws(), 1), (std::vector<uint32_t>{c, a, d}));
  EXPECT_EQ(*invoices::redovi_ponuda(b.ws(), 2), (std::vector<uint32_t>{a, d, c}));
  // The search ignores case for Croatian letters too: "šum" finds "Šuma" and "ŠUMARIJA". It looks
  // in the number as well, and a blank text finds nothing instead of everything.
  EXPECT_EQ(*invoices::trazi_ponude(b.ws(), "šum", 2), (std::vector<uint32_t>{a, d}));
  EXPECT_EQ(*invoices::trazi_ponude(b.ws(), "3/20", 2), (std::vector<uint32_t>{c}));
  EXPECT_TRUE(invoices::trazi_ponude(b.ws(), "  ", 2)->empty());

  // The total in the business year's currency, the offer's own year when
  // the setting holds none.
  auto offer = b.read_offer(a);
  // The setting wins over the offer's date: an offer of 2021 is shown in euros when the business
  // year is 2026.
  EXPECT_EQ(invoices::naslov_ponude(offer, amount("1125"), "2026"), "ponuda 12 (1.125,00 €)");
  EXPECT_EQ(invoices::naslov_ponude(offer, amount("125"), "2019"), "ponuda 12 (125,00 kn)");
  offer.k.datumifa = *platform::date::parse("30.06.2021");
  EXPECT_EQ(invoices::naslov_ponude(offer, amount("125"), ""), "ponuda 12 (125,00 kn)");
  offer.k.datumifa = *platform::date::parse("02.03.2026");
  EXPECT_EQ(invoices::naslov_ponude(offer, amount("125"), ""), "ponuda 12 (125,00 €)");
  // With no total known the brackets are left out, whereas a total of zero is printed as 0,00.
  EXPECT_EQ(invoices::naslov_ponude(offer, std::nullopt, "2026"), "ponuda 12");
  // Ticking the box in the list changes the kind and leaves the number alone; there is no
  // renumbering into the other series.
  ASSERT_TRUE(invoices::upisi_predracun(b.ws(), d, true).ok());
  const auto pd = b.read_offer(d);
  EXPECT_TRUE(pd.predracun);
  EXPECT_EQ(pd.k.brojifa, "4");
  EXPECT_EQ(invoices::naslov_ponude(pd, decimal(), "2026"), "predračun 4 (0,00 €)");
}

TEST(ponude_stavke, opening_deleting_closing_and_the_first_print_stamps) {
  ponude b;
  b.ws().settings.korsoper = "7";
  // The empty key makes otvori_stavke create one. It has to be stored in the offer as well as
  // returned, or the lines added under it would belong to no offer.
  const uint32_t p = b.offer({.codekir = "", .brojifa = "1"});
  auto o = invoices::otvori_stavke(b.ws(), p);
  ASSERT_TRUE(o.ok()) << o.error().describe();
  const std::string key = o->p.k.codekir;
  EXPECT_EQ(key.size(), 8u);
  EXPECT_EQ(b.read_offer(p).k.codekir, key);
  auto lines = b.lines_of(key);
  ASSERT_EQ(lines.size(), 1u);  // the first empty line

  // Deleting the only line leaves a fresh one; the deleted keeps its stamp.
  const uint32_t first = lines[0].recno;
  ASSERT_TRUE(invoices::obrisi_stavku_ponude(b.ws(), key, first).ok());
  auto rec = b.ws().tables.get("ponude")->read(first);
  EXPECT_TRUE(rec->deleted());
  EXPECT_EQ(rec->text("codedok"), b.today().to_string());
  lines = b.lines_of(key);
  ASSERT_EQ(lines.size(), 1u);
  // The new empty line is a record of its own and not the deleted one brought back.
  EXPECT_NE(lines[0].recno, first);

  b.line(key, {.naziv = "roba", .kol = "2", .cijena = "10.004", .zanaplatu = "20.01"});
  // With the empty line gone, the returned sum is that of the remaining line. Its 20.01 is 2 ×
  // 10.004 = 20.008 rounded to two decimals.
  auto sum = invoices::obrisi_stavku_ponude(b.ws(), key, lines[0].recno);
  ASSERT_TRUE(sum.ok());
  EXPECT_EQ(*sum, amount("20.01"));

  // The first print stamps for good.
  invoices::zigovi_racuna m;
  // The print stores the note and hands back the stamps through the last argument.
  ASSERT_TRUE(*invoices::pisi_ponudu(b.ws(), key, "nap", m));
  const auto first_print = b.read_offer(p);
  EXPECT_EQ(first_print.k.datfi, b.today());
  EXPECT_EQ(first_print.k.soper, "7");
  EXPECT_EQ(first_print.k.napomena, "nap");
  // Another operator prints the same offer again. The stamps handed back and those stored must
  // still be the ones of the first print, so "7" and its time, not "9".
  b.ws().settings.korsoper = "9";
  invoices::zigovi_racuna again;
  ASSERT_TRUE(*invoices::pisi_ponudu(b.ws(), key, "nap", again));
  EXPECT_EQ(again.soper, "7");
  EXPECT_EQ(again.vrifi, first_print.k.vrifi);
  EXPECT_EQ(b.read_offer(p).k.soper, "7");

  // Closing stores the texts and drops the lines without a total.
  b.line(key, {.naziv = "nula"});
  ASSERT_TRUE(invoices::zatvori_ponudu(b.ws(), key, "nap", "temelj", "gotovina").ok());
  const auto closed = b.read_offer(p);
  EXPECT_EQ(closed.k.natemelju, "temelj");
  EXPECT_EQ(closed.k.nacinpl, "gotovina");
  lines = b.lines_of(key);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].stavka.naziv, "roba");
}

// An offer holding only the empty line its lines window starts with is
// not printed, whichever print is asked; a line with a name or a total is.
TEST(ponude_ispis, only_the_empty_starting_line_is_no_item) {
  ponude b;
  const uint32_t p = b.offer({.codekir = "", .brojifa = "1"});
  auto o = invoices::otvori_stavke(b.ws(), p);
  ASSERT_TRUE(o.ok()) << o.error().describe();
  const std::string key = o->p.k.codekir;
  ASSERT_EQ(b.lines_of(key).size(), 1u);
  invoices::zigovi_racuna z;
  // Both kinds of print go through the same preparation, and an offer without items is reported by
  // a flag in a successful result, not as an error.
  for (auto i : {invoices::ispis_ponude::pisi, invoices::ispis_ponude::uplatnica}) {
    auto r = invoices::pripremi_ponudu(b.ws(), *o, z, i);
    ASSERT_TRUE(r.ok()) << r.error().describe();
    EXPECT_TRUE(r->bez_stavki);
  }
  // The empty starting line is still there. One nameless line with a total is enough to make the
  // offer printable.
  b.line(key, {.naziv = "", .zanaplatu = "5"});
  auto r = invoices::pripremi_ponudu(b.ws(), *o, z, invoices::ispis_ponude::pisi);
  ASSERT_TRUE(r.ok()) << r.error().describe();
  EXPECT_FALSE(r->bez_stavki);
  EXPECT_EQ(invoices::poruka_bez_stavki(false), "Nije upisana niti jedna stavka u ponudu.");
  EXPECT_EQ(invoices::poruka_bez_stavki(true), "Nije upisana niti jedna stavka u predračun.");
}

// The offers' lines share the invoice lines' template files.
TEST(ponude_stavke, template_saved_from_one_offer_loads_into_another) {
  ponude b;
  b.line("P1", {.naziv = "Usluga",
                .kol = "2",
                .cijenabp = "10",
                .porez = 25,
                .cijena = "12.5",
                .zanaplatu = "25"});
  const std::string path = b.file("p.pred");
  ASSERT_TRUE(invoices::spremi_predlozak(b.ws(), "P1", path, "ponude").ok());
  auto bytes = platform::default_env().read_file(path);
  ASSERT_TRUE(bytes.ok());
  ASSERT_TRUE(invoices::ucitaj_predlozak(b.ws(), "P2", *bytes, "ponude").ok());
  const auto loaded = b.lines_of("P2");
  ASSERT_EQ(loaded.size(), 1u);
  // The content is the same, but the loaded line gets a codefak of its own, so the two offers'
  // lines stay distinct records. The last check shows that loading into "ponude" leaves the
  // invoice lines untouched.
  EXPECT_EQ(loaded[0].stavka, b.lines_of("P1")[0].stavka);
  EXPECT_NE(loaded[0].codefak, b.lines_of("P1")[0].codefak);
  EXPECT_TRUE(b.lines_of("P2", "fakture").empty());
}

TEST(ponude_tablice, a_data_folder_without_offer_tables_gets_them_empty) {
  ponude b;
  // The tables are closed first, because on this platform a file removed while open lives on
  // behind its handle, and the test would go on working with the old tables.
  b.ws().tables.close_all();
  for (const char* f : {"kpo.dbf", "kpo.cdx", "kpo.fpt", "ponude.dbf", "ponude.fpt"})
    std::filesystem::remove(std::filesystem::path(b.data()) / f);
  // Makes sure the removal took effect; otherwise the checks after open() would pass on the old
  // files.
  ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(b.data()) / "kpo.dbf"));
  b.open();
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(b.data()) / "kpo.dbf"));
  ASSERT_TRUE(b.ws().tables.is_open("kpo"));
  ASSERT_TRUE(b.ws().tables.is_open("ponude"));
  EXPECT_EQ(b.ws().tables.get("kpo")->count(), 0u);
  EXPECT_EQ(*invoices::sljedeci_broj(b.ws(), invoices::serija::sve), "1");
}

TEST(popis_ponuda, lists_the_period_offers_with_names_as_text_in_chromium) {
  ponude b;
  b.ws().settings.korpobrdat = decimal(2);
  // The offers below have no name of their own, so the printed one comes from the partner with
  // code 5. Its markup characters must reach the page as text and not as a tag.
  b.partner("5", "Kupac <b>& d.o.o.");
  b.offer({.codekir = "U",
           .brojifa = "11",
           .predracun = true,
           .skom = "5",
           .datumifa = day(2021, 3, 2)});
  b.offer({.codekir = "V", .brojifa = "12", .skom = "5", .datumifa = day(2021, 3, 9)});
  // One day after the end of the period. Its number 77 and total 999 are picked so that either
  // would be noticed on the page.
  b.offer({.codekir = "IZVAN", .brojifa = "77", .skom = "5", .datumifa = day(2021, 4, 1)});
  b.line("U", {.zanaplatu = "1234.5"});
  b.line("V", {.zanaplatu = "10"});
  b.line("IZVAN", {.zanaplatu = "999"});
  auto path = invoices::popis_ponuda(b.ws(), day(2021, 3, 1), day(2021, 3, 31));
  ASSERT_TRUE(path.ok()) << path.error().describe();
  // The setting ends up holding the name of the file just written.
  EXPECT_EQ(b.ws().settings.korexcel, "popis_ponuda.html");
  const auto page = testing_support::chromium_dom(*path);
  ASSERT_TRUE(page.loaded);
  const std::string& d = page.dom;
  EXPECT_NE(d.find("Kupac &lt;b&gt;&amp; d.o.o."), std::string::npos);
  EXPECT_EQ(d.find("<b>&amp; d.o.o."), std::string::npos);
  // The row total first, then the sum of the period: 1234.5 + 10 = 1244.5, without the 999 of the
  // offer outside it.
  EXPECT_NE(d.find("1.234,50"), std::string::npos);
  EXPECT_NE(d.find("1.244,50"), std::string::npos);
  EXPECT_NE(d.find(">DA<"), std::string::npos);
  EXPECT_NE(d.find("01.03.2021"), std::string::npos);  // the period line
  EXPECT_EQ(d.find("999"), std::string::npos);
  EXPECT_EQ(d.find(">77<"), std::string::npos);

  // No period line unless the books' lists go by invoice date.
  b.ws().settings.korpobrdat = decimal(1);
  path = invoices::popis_ponuda(b.ws(), day(2021, 3, 1), day(2021, 3, 31));
  ASSERT_TRUE(path.ok());
  EXPECT_EQ(testing_support::chromium_dom(*path).dom.find("01.03.2021"), std::string::npos);
  // The proposed period runs from the earliest offer to the latest one in the book, so the offer
  // of 1 April, left out of the list above, counts here.
  EXPECT_EQ(invoices::razdoblje_ponuda(b.ws()), std::make_pair(day(2021, 3, 2), day(2021, 4, 1)));
}

// ---- invoices from offers ----

TEST(racuni_iz_ponuda, marks_invoiced_offers_and_lists_the_others_with_a_live_partner) {
  ponude b;
  b.partner("1", "Prvi");
  b.partner("2", "Drugi");
  b.offer({.codekir = "B2", .brojifa = "2", .skom = "1", .datumifa = day(2021, 3, 4)});
  const uint32_t done = b.offer({.codekir = "A1", .brojifa = "1", .skom = "1"});
  b.offer({.codekir = "C3", .brojifa = " 3 ", .skom = "2", .datumifa = day(2021, 3, 5)});
  b.offer({.codekir = "D4", .brojifa = "4", .skom = "99"});  // no such partner
  b.offer({.codekir = "E5", .brojifa = "5", .skom = ""});
  // The invoice is in book 3, not in a book chosen by the settings: an offer counts as invoiced by
  // its key, whichever book holds the invoice.
  b.invoice_kir({.knjiga = 3, .broj = 7}, "A1");
  auto rows = invoices::ponude_za_racune(b.ws());
  ASSERT_TRUE(rows.ok()) << rows.error().describe();
  // Of five offers, A1 is invoiced, D4 names an unknown partner and E5 names none, which leaves B2
  // and C3.
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].codekir, "B2");
  // The row text is date, number and partner name. Spaces around the number are trimmed, so " 3 "
  // is shown as 3, and rows come ticked.
  EXPECT_EQ((*rows)[0].naziv, "04.03.2021 2 Prvi");
  EXPECT_TRUE((*rows)[0].dali);
  EXPECT_EQ((*rows)[1].naziv, "05.03.2021 3 Drugi");
  // Listing is not a pure read: it also stores the mark on the offers it finds invoiced.
  EXPECT_TRUE(b.read_offer(done).prehiceno);
}

TEST(racuni_iz_ponuda, two_offers_in_book_2_become_42_and_43_with_their_lines) {
  ponude b;
  b.ws().settings.korvrstakir = decimal(2);
  b.ws().settings.korrok = decimal(15);
  b.ws().settings.kornatemelju = "narudžbe";
  b.ws().settings.korobveznikpdv = true;
  b.partner("1", "Kupac",
            {{"sojekir", "J1"}, {"racund1kir", "1200"}, {"prihod1", "7600"}, {"soje2kir", "J2"}});
  // The highest number in book 2 is 41 and in book 1 it is 90. Numbering stays within the book
  // chosen by korvrstakir, so the next one is 42 and not 91.
  b.invoice_kir({.knjiga = 2, .broj = 41});
  b.invoice_kir({.knjiga = 1, .broj = 90});
  // P2 is added before P1, but P1 gets the lower invoice number, so the rows do not simply follow
  // the order of the records.
  b.offer({.codekir = "P2", .brojifa = "18", .skom = "1"});
  b.offer({.codekir = "P1", .brojifa = "17", .skom = "1"});
  b.line("P1",
         {.naziv = "roba",
          .kol = "2",
          .cijenabp = "10",
          .porez = 25,
          .cijena = "12.5",
          .zanaplatu = "25"},
         1000, "L1");
  b.line("P1",
         {.naziv = "usluga",
          .kol = "1",
          .cijenabp = "100",
          .porez = 13,
          .cijena = "113",
          .zanaplatu = "113"},
         2000, "L2");
  auto rows = invoices::ponude_za_racune(b.ws());
  ASSERT_TRUE(rows.ok());
  auto out = invoices::upisi_racune_iz_ponuda(b.ws(), *rows);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  ASSERT_EQ(out->racuni.size(), 2u);
  const auto p1 = b.read_kir(out->racuni[0]);
  const auto p2 = b.read_kir(out->racuni[1]);
  EXPECT_EQ(p1.codekir, "P1");
  EXPECT_EQ(p1.brojkir, 42);
  EXPECT_EQ(p2.brojkir, 43);
  EXPECT_EQ(p1.vrstakir, 2);
  // The invoice has two numbers: brojkir is new in the book, while brojifa is taken from the
  // offer.
  EXPECT_EQ(p1.brojifa, "17");
  EXPECT_EQ(p1.komitent, "Kupac");
  EXPECT_EQ(p1.datumifa, b.today());
  EXPECT_EQ(p1.valuta, b.today().plus_days(15));
  EXPECT_EQ(p1.natemelju, "narudžbe");
  EXPECT_EQ(p1.napomena, "napomena 17");
  // The sum of the line totals, 25 + 113 = 138.
  EXPECT_EQ(p1.svotaifa, amount("138"));
  EXPECT_EQ(p1.linije[0].iznos, amount("138"));
  // Totals less net amounts: 25 - 20 = 5 at 25 % and 113 - 100 = 13 at 13 %, together 18.
  EXPECT_EQ(p1.porez23, amount("18"));
  EXPECT_EQ(p1.pdv, 3);
  EXPECT_EQ(p1.linije[0].soje, "J1");
  EXPECT_EQ(p1.linije[1].soje, "J2");
  EXPECT_EQ(p1.linije[0].racund, "1200");
  EXPECT_EQ(p1.linije[0].prihod, "7600");
  EXPECT_TRUE(p1.linije[7].pdv);
  // An offer without lines is invoiced too, with a zero amount and category 1, and uses up number
  // 43.
  EXPECT_EQ(p2.svotaifa, decimal());
  EXPECT_EQ(p2.pdv, 1);

  const auto lines = b.lines_of("P1", "fakture");
  ASSERT_EQ(lines.size(), 2u);
  // The lines are copied to fakture with their codefak and rb, so they keep their identity and
  // order.
  EXPECT_EQ(lines[0].codefak, "L1");
  EXPECT_EQ(lines[0].rb, 1000);
  EXPECT_EQ(lines[1].stavka.iznosi.cijenabp, amount("100"));
  auto rec = b.ws().tables.get("fakture")->read(lines[0].recno);
  // The offer line had no soje; the invoice line gets it from the partner's sojekir.
  EXPECT_EQ(rec->text("soje"), "J1");
  EXPECT_TRUE(b.lines_of("P2", "fakture").empty());
  EXPECT_NE(testing_support::todays_log(b.data()).find("KIR.NOVIKIRSUC1 P1 42 1 Kupac 17"),
            std::string::npos);

  // Invoiced: listed no more.
  EXPECT_TRUE(invoices::ponude_za_racune(b.ws())->empty());
}

TEST(racuni_iz_ponuda, vat_category_by_the_rounded_bases) {
  struct slucaj {
    const char* opis;
    std::vector<linija_> linije;
    int64_t kategorija;
    const char* porez;
  };
  // The tax is what the totals exceed the net amounts by: 13 + 25 = 38 with both rates. The
  // five-decimal case shows why the bases are rounded: 3 × 3.33333 = 9.99999 becomes 10.00, equal
  // to the total, so no stray tax is left and the category stays 1. No lines at all gives category
  // 1 as well.
  const slucaj slucajevi[] = {
      {"13 and 25 %",
       {{.kol = "1", .cijenabp = "100", .porez = 13, .cijena = "113", .zanaplatu = "113"},
        {.kol = "1", .cijenabp = "100", .porez = 25, .cijena = "125", .zanaplatu = "125"}},
       3,
       "38"},
      {"13 % only",
       {{.kol = "1", .cijenabp = "100", .porez = 13, .cijena = "113", .zanaplatu = "113"}},
       2,
       "13"},
      {"no VAT", {{.kol = "3", .cijenabp = "10", .cijena = "10", .zanaplatu = "30"}}, 1, "0"},
      {"outside VAT, prices of five decimals",
       {{.kol = "3", .cijenabp = "3.33333", .cijena = "3.33333", .zanaplatu = "10"}},
       1,
       "0"},
      {"no lines", {}, 1, "0"},
  };
  for (const slucaj& s : slucajevi) {
    std::vector<invoices::stavka_fakture> stavke;
    for (const linija_& l : s.linije)
      stavke.push_back(
          {"",
           "",
           {amount(l.kol), amount(l.cijenabp), amount(l.cijena), amount(l.zanaplatu), l.porez}});
    const auto p = invoices::pdv_stavki(stavke);
    EXPECT_EQ(p.kategorija, s.kategorija) << s.opis;
    EXPECT_EQ(p.porez, amount(s.porez)) << s.opis;
  }
}

TEST(racuni_iz_ponuda, an_offer_invoiced_by_another_workstation_meanwhile_is_skipped) {
  ponude b(true);
  b.partner("1", "Kupac");
  b.offer({.codekir = "X1", .brojifa = "1", .skom = "1"});
  b.offer({.codekir = "X2", .brojifa = "2", .skom = "1"});
  // The list is read before the other workstation writes, so X1 is still in it, ticked. The write
  // below has to look again instead of relying on the rows.
  auto rows = invoices::ponude_za_racune(b.ws());
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 2u);

  // Another workstation invoices X1 and takes number 5 of book 1.
  auto other = invoices_testing::druga_radna_stanica(b);
  auto rec = other->tables.kir().table()->blank();
  ASSERT_TRUE(rec.set_text("codekir", "X1").ok());
  ASSERT_TRUE(rec.set_number("vrstakir", decimal(1)).ok());
  ASSERT_TRUE(rec.set_number("brojkir", decimal(5)).ok());
  ASSERT_TRUE(other->tables.kir().insert(rec).ok());

  auto out = invoices::upisi_racune_iz_ponuda(b.ws(), *rows);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  // The offer that got its invoice elsewhere is reported by key, and the run goes on with the
  // rest.
  EXPECT_EQ(out->preskocene, std::vector<std::string>{"X1"});
  ASSERT_EQ(out->racuni.size(), 1u);
  const auto x2 = b.read_kir(out->racuni[0]);
  EXPECT_EQ(x2.codekir, "X2");
  EXPECT_EQ(x2.brojkir, 6);  // above the shared book's 5
  // Both books hold the invoice, under the same key.
  const auto shared = b.shared_book("kir", "codekir");
  // The invoice is expected in the shared book under number 6 too, and X1 is there once, as the
  // other workstation wrote it.
  ASSERT_EQ(shared.count("X2"), 1u);
  EXPECT_EQ(shared.at("X2").whole("brojkir"), 6);
  EXPECT_EQ(shared.count("X1"), 1u);
}

TEST(racuni_iz_ponuda, unticked_rows_and_deleted_offers_write_nothing) {
  ponude b;
  b.partner("1", "Kupac");
  const uint32_t gone = b.offer({.codekir = "G1", .brojifa = "1", .skom = "1"});
  b.offer({.codekir = "G2", .brojifa = "2", .skom = "1"});
  auto rows = invoices::ponude_za_racune(b.ws());
  ASSERT_TRUE(rows.ok());
  // Deleted after listing, so its row is still ticked when the write starts. The other row is live
  // but unticked; each is left out for a reason of its own.
  ASSERT_TRUE(b.ws().tables.get("kpo")->remove(gone).ok());
  (*rows)[1].dali = false;
  auto out = invoices::upisi_racune_iz_ponuda(b.ws(), *rows);
  ASSERT_TRUE(out.ok());
  EXPECT_TRUE(out->racuni.empty());
  // Neither row is reported as skipped. The caller cannot tell from this list that a ticked offer
  // had been deleted in the meantime.
  EXPECT_TRUE(out->preskocene.empty());
  EXPECT_EQ(b.ws().tables.get("kir")->count(), 0u);
}

}  // namespace

// What the offer book writes reads the same in Debian's python3-dbf: a new
// offer, its copy with the lines under the new key, a deleted line with its
// stamp, a deleted offer.
TEST(ponude_citac, offers_and_lines_read_back_with_python_dbf) {
  ponude b;
  invoices::radna_ponuda p;
  p.codekir = "CIT00001";
  p.skom = "5";
  p.komitent = "Čvorak d.o.o.";
  p.brojifa = "3/2021";
  p.datumifa = day(2021, 3, 5);
  p.valuta = day(2021, 3, 8);
  // A note of two lines and names with Croatian letters check that memo text and code page survive
  // the round trip.
  p.napomena = "prvi red\r\ndrugi red";
  p.predracun = true;
  auto recno = invoices::upisi_novu_ponudu(b.ws(), p);
  ASSERT_TRUE(recno.ok());
  b.line("CIT00001",
         {.naziv = "Šivaća usluga",
          .kol = "1.5",
          .cijenabp = "10",
          .porez = 25,
          .cijena = "12.5",
          .zanaplatu = "18.75"},
         1000, "LC1");
  const uint32_t gone = b.line("CIT00001", {.naziv = "briši", .zanaplatu = "1"}, 2000, "LC2");
  ASSERT_TRUE(invoices::obrisi_stavku_ponude(b.ws(), "CIT00001", gone).ok());
  auto copy = invoices::kopiraj_ponudu(b.ws(), *recno, "CIT00001");
  ASSERT_TRUE(copy.ok());
  const std::string key = b.read_offer(*copy).k.codekir;
  const uint32_t other = b.offer({.codekir = "DEL1", .brojifa = "9"});
  ASSERT_TRUE(invoices::brisi_ponudu(b.ws(), other).ok());

  const auto offers = invoices_testing::read_back(
      b.data(), "kpo", {"codekir", "brojifa", "komitent", "napomena", "predracun", "datumifa"});
  ASSERT_EQ(offers.size(), 3u);
  // The reader returns one tab-separated row per record, starting with "-" for a live and "*" for
  // a deleted one, with line breaks written as escapes.
  EXPECT_EQ(offers[0],
            "-\tCIT00001\t3/2021\tČvorak d.o.o.\tprvi red\\r\\ndrugi red\tTrue\t2021-03-05");
  // "3/2021" counts as 3, so the copy is number 4; offer 9 was added after it. The rest turns
  // today's yyyymmdd into the dashed form the reader gives.
  EXPECT_EQ(offers[1], "-\t" + key + "\t4\tČvorak d.o.o.\tprvi red\\r\\ndrugi red\tTrue\t" +
                           b.today().dtos().substr(0, 4) + "-" + b.today().dtos().substr(4, 2) +
                           "-" + b.today().dtos().substr(6, 2));
  EXPECT_EQ(offers[2].substr(0, 6), "*\tDEL1");

  const auto lines = invoices_testing::read_back(
      b.data(), "ponude", {"codekir", "codefak", "rb", "naziv", "kol", "zanaplatu", "codedok"});
  ASSERT_EQ(lines.size(), 3u);
  // The fields fix the decimals, so 1.5 reads back as 1.500 in kol and 18.75 keeps two. The last
  // column is codedok, empty on a live line and holding the day of deletion on the deleted one.
  EXPECT_EQ(lines[0], "-\tCIT00001\tLC1\t1000\tŠivaća usluga\t1.500\t18.75\t");
  EXPECT_EQ(lines[1], "*\tCIT00001\tLC2\t2000\tbriši\t1.000\t1.00\t" + b.today().to_string());
  EXPECT_EQ(lines[2], "-\t" + key + "\tLC1\t1000\tŠivaća usluga\t1.500\t18.75\t");

  // The family's own engine finds the offers' index orders in step.
  if (!testing_support::xbase_program().empty()) {
    // Runs only where the external program is available; the checks above do not depend on it.
    auto v = testing_support::xbase(
        {"verify", data::table_path(platform::default_env(), b.data(), "kpo")});
    EXPECT_EQ(v.code, 0) << v.out;
  }
}

TEST(ponude_upis, a_change_another_program_made_while_izmjena_was_open_is_never_put_back) {
  REQUIRE_XBASE();
  ponude b;
  invoices::radna_ponuda p;
  p.codekir = "NOVA0002";
  p.skom = "12";
  p.komitent = "Kupac d.o.o.";
  p.brojifa = "3";
  p.datumifa = day(2021, 3, 5);
  p.valuta = day(2021, 3, 8);
  p.napomena = "naša napomena";
  auto recno = invoices::upisi_novu_ponudu(b.ws(), p);
  ASSERT_TRUE(recno.ok());
  // "izmjena" opens on the offer; another program then changes its note
  // and its date of validity.
  auto read = invoices::procitaj_ponudu(b.ws(), *recno);
  ASSERT_TRUE(read.ok());
  // The working copy is taken before the other program writes. It holds the values the dialog
  // showed, which a save has to be measured against.
  const invoices::radna_ponuda shown = invoices::radna_od(*read);
  const std::string kpo = data::table_path(platform::default_env(), b.data(), "kpo");
  // Writes to the table file from another process while this workspace still has it open, so the
  // save can notice the change only by looking at the stored record again.
  auto other = testing_support::xbase({"replace", kpo, std::to_string(*recno),
                                       "NAPOMENA=tuđa napomena", "VALUTA=20210320"});
  ASSERT_EQ(other.code, 0) << other.out;
  // OK as shown, and OK with the number typed over: both refused, the
  // other program's values kept.
  for (const char* broj : {"3", "9"}) {
    // With "3" nothing was typed over at all, and the save is still refused: writing back the
    // shown values would undo the other program's note and date.
    SCOPED_TRACE(broj);
    invoices::radna_ponuda d = shown;
    d.brojifa = broj;
    auto out = invoices::upisi_izmjenu_ponude(b.ws(), d);
    ASSERT_FALSE(out.ok());
    EXPECT_NE(out.error().message().find("u međuvremenu je promijenio drugi korisnik ili program"),
              std::string::npos)
        << out.error().message();
    auto stored = b.read_offer(*recno);
    EXPECT_EQ(stored.k.napomena, "tuđa napomena");
    EXPECT_EQ(stored.k.valuta, day(2021, 3, 20));
    EXPECT_EQ(stored.k.brojifa, "3");
  }
  // Opened again, the dialog shows the other program's values and saves.
  auto again = invoices::procitaj_ponudu(b.ws(), *recno);
  ASSERT_TRUE(again.ok());
  // Built from a fresh read, the working copy matches the stored record again, so the same edit
  // goes through and keeps the other program's values.
  invoices::radna_ponuda d = invoices::radna_od(*again);
  d.brojifa = "9";
  auto out = invoices::upisi_izmjenu_ponude(b.ws(), d);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_TRUE(*out);
  auto stored = b.read_offer(*recno);
  EXPECT_EQ(stored.k.brojifa, "9");
  EXPECT_EQ(stored.k.napomena, "tuđa napomena");
  EXPECT_EQ(stored.k.valuta, day(2021, 3, 20));
}

namespace {

// The bulk run's data set: twelve offers of one customer, two lines each.
void twelve_offers(ponude& b) {
  b.ws().settings.korvrstakir = decimal(1);
  b.partner("1", "Kupac", {{"sojekir", "J1"}, {"racund1kir", "1200"}, {"prihod1", "7600"}});
  for (int i = 1; i <= 12; ++i) {
    const std::string key = "P" + std::to_string(i);
    b.offer({.codekir = key, .brojifa = std::to_string(i), .skom = "1"});
    for (int l = 0; l < 2; ++l)
      b.line(key, {.naziv = "roba", .kol = "1", .cijenabp = "10", .porez = 25,
                   .cijena = "12.5", .zanaplatu = "12.5"});
  }
}

// Opens a second workspace on the fixture's folders with the given environment, so the file writes
// of a run go through that environment and can be counted or cut short.
std::unique_ptr<app::workspace> opened_on(platform::env& e, ponude& b) {
  return testing_support::open_workstation(e, b.program(), b.data(), b.ws());
}

// Live records of a table of the data folder.
size_t live_in(ponude& b, const char* name) {
  auto t = platform::dbf::table::open(platform::default_env(),
                                      data::table_path(platform::default_env(), b.data(), name),
                                      {.read_only = true});
  EXPECT_TRUE(t.ok());
  size_t n = 0;
  if (t)
    (void)(*t)->scan([&](const platform::dbf::record_view& r) {
      n += !r.deleted();
      return true;
    });
  return n;
}

}  // namespace

// A first run counts the writes of a complete pass. Each of 20 trials then repeats the run on a
// new data set in a child process that is killed at a chosen write, after which the parent opens
// the folder again and expects the whole result or none of it.
TEST(racuni_iz_ponuda, a_bulk_run_killed_at_any_write_is_there_whole_or_not_at_all) {
  REQUIRE_XBASE();
  int writes = 0;
  {
    ponude b;
    twelve_offers(b);
    // The fixture lets go of its tables, so the workspace opened next is the one working on the
    // files.
    b.ws().tables.close_all();
    testing_support::killing_env counting;
    auto ws = opened_on(counting, b);
    ASSERT_TRUE(ws);
    auto rows = invoices::ponude_za_racune(*ws);
    ASSERT_TRUE(rows.ok());
    // Armed with 0 the environment kills nothing and just counts; arming after the listing keeps
    // the trials aimed at the invoicing step.
    counting.arm(0);
    auto out = invoices::upisi_racune_iz_ponuda(*ws, *rows);
    ASSERT_TRUE(out.ok()) << out.error().describe();
    ASSERT_EQ(out->racuni.size(), 12u);
    writes = counting.writes_seen();
  }
  // Too few writes would mean the kill points hardly reach into the run, and the trials would
  // prove little.
  ASSERT_GT(writes, 20);
  // A fixed seed, so a failing kill point comes up again in the next run.
  std::mt19937 rng(83);
  for (int trial = 0; trial < 20; ++trial) {
    // Gives 1 to writes + 2. With 50 writes that is 1 to 52, and 51 or 52 lies past the end, so
    // the case of a run that finishes unharmed can come up too.
    const int at = 1 + static_cast<int>(rng() % static_cast<unsigned>(writes + 2));
    SCOPED_TRACE("killed at write " + std::to_string(at) + " of " + std::to_string(writes));
    ponude b;
    twelve_offers(b);
    b.ws().tables.close_all();
    const size_t invoices_before = live_in(b, "kir"), lines_before = live_in(b, "fakture");
    // The run goes into a child because SIGKILL ends the whole process. The child leaves by _exit,
    // which skips destructors, so the fixture's clean-up does not remove the folder the parent
    // still has to examine.
    const pid_t child = ::fork();
    if (child == 0) {
      testing_support::killing_env e;
      auto ws = opened_on(e, b);
      // Separate exit codes tell a failed opening (2), a failed listing (3) and an incomplete run
      // (4) apart in the printed status.
      if (!ws) ::_exit(2);
      auto rows = invoices::ponude_za_racune(*ws);
      if (!rows) ::_exit(3);
      e.arm(at);
      auto out = invoices::upisi_racune_iz_ponuda(*ws, *rows);
      e.arm(0);
      ::_exit(out && out->racuni.size() == 12 ? 0 : 4);
    }
    int st = 0;
    ASSERT_EQ(::waitpid(child, &st, 0), child);
    // Either killed as planned or finished with all twelve; another exit code is a failure of the
    // run itself and not of the recovery.
    ASSERT_TRUE((WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) ||
                (WIFEXITED(st) && WEXITSTATUS(st) == 0))
        << st;
    // The folder is opened and closed again before counting, so whatever opening does about an
    // interrupted run has happened by then.
    auto ws = opened_on(platform::default_env(), b);
    ASSERT_TRUE(ws);
    ws->tables.close_all();
    const size_t made = live_in(b, "kir") - invoices_before;
    const size_t lines = live_in(b, "fakture") - lines_before;
    // Every invoice with its lines, or none.
    EXPECT_TRUE((made == 0 && lines == 0) || (made == 12 && lines == 24)) << made << " " << lines;
    for (const char* t : {"kir", "fakture"}) {
      // Equal counts do not show a damaged index, so the external program checks both tables as
      // well.
      auto v = testing_support::xbase({"verify", data::table_path(platform::default_env(), b.data(), t)});
      EXPECT_EQ(v.code, 0) << t << ": " << v.out;
    }
    if (made == 0) {
      // Taken back, the run goes again.
      auto again = opened_on(platform::default_env(), b);
      ASSERT_TRUE(again);
      auto rows = invoices::ponude_za_racune(*again);
      ASSERT_TRUE(rows.ok());
      auto out = invoices::upisi_racune_iz_ponuda(*again, *rows);
      ASSERT_TRUE(out.ok()) << out.error().describe();
      // Twelve again means that the undone run left no offer marked as invoiced, since such an
      // offer would no longer be listed.
      EXPECT_EQ(out->racuni.size(), 12u);
    }
  }
}
