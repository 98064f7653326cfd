/*
 * Checks payment-order batches through their life: made from marked invoices or by hand, opened,
 * listed, printed, handed to the outside program and deleted. A batch is a row of `vrk`, and its
 * orders carry the same `tip`, so that key ties creating, opening and deleting together. Creating
 * gives back a record number, which opening and deleting take. The workspace settings are shared
 * state: they choose the invoices, supply the payer and are themselves changed by opening a batch.
 * Each test builds its own data set, so record numbers start afresh and some expectations state
 * them as plain numbers.
 */
#include "payments/vrk.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "invoices/books/preracun.h"
#include "payments/ispis_naloga.h"
#include "payments/vrk_ispis.h"
#include "platform/codepage.h"
#include "platform/text.h"

using payments_testing::batch;
using payments_testing::day;
using payments_testing::firm;
using payments_testing::order;
using payments_testing::read;

namespace {

// Builds an order in memory; it reaches the table through `order`. The code "X" is a marker no
// record number can equal, so a later read shows whether opening has rewritten it.
payments::virman of(const std::string& tip, const char* primaoc1 = "", const char* razred = "") {
  payments::virman v;
  v.tip = tip;
  v.primaoc1 = primaoc1;
  v.razred = razred;
  v.codevir = "X";
  return v;
}

// The outside program, recorded instead of started.
struct recorded_programs : platform::programs {
  // Program and arguments of each `start`, in call order. `run` adds nothing here, so a program
  // launched that way would leave the list empty.
  std::vector<std::pair<std::string, std::vector<std::string>>> started;
  // Gives the name back unchanged, so the path a test sees in `started` is the one the caller
  // settled on, not the result of a search.
  platform::result<std::string> find(std::string_view name) override { return std::string(name); }
  platform::status start(std::string_view program, const std::vector<std::string>& args,
                         const std::string&, int) override {
    started.emplace_back(std::string(program), args);
    return {};
  }
  platform::result<platform::run_output> run(std::string_view, const std::vector<std::string>&,
                                             const platform::run_options&) override {
    return platform::run_output{};
  }
};

// Finds a batch by key and gives its record number, or 0 when there is none; records count from 1,
// so 0 can't be mistaken for a row. The stored key is trimmed before comparing, so `tip` must be
// passed without padding.
uint32_t recno_of(app::workspace& ws, const std::string& tip) {
  auto rows = payments::serije(ws);
  EXPECT_TRUE(rows.ok());
  for (uint32_t n : *rows)
    if (platform::trim(payments_testing::table(ws, "vrk")->read(n)->text("tip")) == tip) return n;
  return 0;
}

}  // namespace

// A batch started from the incoming book takes each marked invoice of the
// book shown that is open by the postings (korsaldokur 1), a negative open
// amount too; it opens with the first of them current.
TEST(vrk, a_batch_from_the_incoming_book_takes_the_marked_open_invoices) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);
  ws.settings.korsaldokur = 1;
  ws.settings.korvrstakur = 1;
  ws.settings.korporkur = 1;  // number, descending
  b.invoice({.broj = 1, .svota = "100.00", .komitent = "Otvoreni", .selekt = true});
  b.invoice({.broj = 2, .svota = "100.00", .komitent = "Preplaćeni", .selekt = true});
  b.invoice({.broj = 3, .svota = "100.00", .komitent = "Plaćeni", .selekt = true});
  b.invoice({.broj = 4, .svota = "100.00", .komitent = "Neoznačeni"});
  b.invoice({.knjiga = 2, .broj = 5, .svota = "100.00", .komitent = "Knjiga 2", .selekt = true});
  // Paid amounts, matched to the invoices by `ufaifa`: invoice 1 keeps 100 - 40 = 60 open, invoice
  // 2 is overpaid at 100 - 150 = -50, and invoice 3 comes to 0 and so stays out of the batch. They
  // have to be posted before the recalculation below, which in turn comes before the batch is
  // prepared.
  b.posting({.racun = "2211", .duguje = "40.00", .ufaifa = 1});
  b.posting({.racun = "2211", .duguje = "150.00", .ufaifa = 2});
  b.posting({.racun = "2211", .duguje = "100.00", .ufaifa = 3});
  ASSERT_TRUE(invoices::preracunaj_kur(ws, {}).ok());

  auto m = payments::pripremi_seriju(ws, payments::iz_ulaznih);
  ASSERT_TRUE(m.ok());
  // The proposed key is ten characters long, and its last two, "ur", mark a batch from the
  // incoming book.
  EXPECT_EQ(m->tip.size(), 10u);
  EXPECT_TRUE(m->tip.ends_with("ur"));
  EXPECT_EQ(m->datum, ws.env().now().day);
  m->datum = day(2019, 6, 3);
  m->datumv = day(2019, 6, 4);
  m->opis = "Lipanj";
  // Two leading blanks make the key twelve characters long. `oknovivrk` takes the form by
  // reference and trims the key in it, so the size is 10 again afterwards and the orders can be
  // compared with `m->tip` directly.
  m->tip = "  " + m->tip;
  auto made = payments::oknovivrk(ws, *m);
  ASSERT_TRUE(made.ok()) << made.error().describe();
  EXPECT_EQ(made->nalozi, 2u);
  EXPECT_EQ(m->tip.size(), 10u);

  const auto read_back = payments_testing::orders_read(b);
  ASSERT_EQ(read_back.size(), 2u);
  // Descending invoice numbers put invoice 2 before invoice 1, so the overpaid one is the first
  // order and also the one shown on opening.
  EXPECT_EQ(read_back[0].at("primaoc1"), "Preplaćeni");
  EXPECT_EQ(read_back[0].at("iznos"), "-50.00");
  EXPECT_EQ(read_back[1].at("primaoc1"), "Otvoreni");
  EXPECT_EQ(read_back[1].at("iznos"), "60.00");
  for (const auto& o : read_back) {
    EXPECT_EQ(o.at("tip"), m->tip);
    EXPECT_EQ(o.at("datum"), "2019-06-03");
    EXPECT_EQ(o.at("datum1"), "2019-06-04");
    EXPECT_EQ(o.at("svrha1"), "Lipanj");
  }

  auto opened = payments::otvori(ws, made->recno);
  ASSERT_TRUE(opened.ok()) << opened.error().describe();
  EXPECT_EQ(opened->prikaz.primaoc1, "Preplaćeni");
  EXPECT_EQ(opened->serija.tip, m->tip);
  EXPECT_EQ(opened->serija.datumv, day(2019, 6, 4));
  EXPECT_EQ(payments_testing::orders_read(b).size(), 2u);  // no blank order
}

// A batch without orders (none marked, or made by hand) opens with one
// blank order, the firm as payer, in the year's currency; a second opening
// adds none.
TEST(vrk, an_empty_batch_opens_with_one_blank_order_of_the_firm) {
  // One year on each side of the change from kuna to euro, since the currency of the blank order
  // follows `korgodina`. The data set is built anew for each year, so the single order counted
  // below belongs to that pass.
  for (const char* year : {"2019", "2024"}) {
    SCOPED_TRACE(year);
    invoices_testing::knjige b;
    app::workspace& ws = b.ws();
    firm(ws);
    ws.settings.korgodina = year;
    b.invoice({.broj = 1, .svota = "100.00", .komitent = "Neoznačeni"});
    // The batch row is made directly, without `oknovivrk`, so no order exists until the first
    // opening adds one.
    const uint32_t row = batch(ws, "PRAZNA01ur", day(2019, 6, 3), day(2019, 6, 5));
    for (int opening = 0; opening < 2; ++opening) {
      auto opened = payments::otvori(ws, row);
      ASSERT_TRUE(opened.ok());
      // With no class among the orders the list holds one empty entry, without the "izaberite
      // razred" prompt that heads a list with classes.
      EXPECT_EQ(opened->arrazred, std::vector<std::string>{""});
      EXPECT_EQ(opened->kop, 1);
      ASSERT_EQ(opened->kontrola.size(), 1u);
      // The control list is not left empty either: it holds one line of text, whose leading blank
      // is part of the expected value.
      EXPECT_EQ(opened->kontrola[0].text, " Nema takvih");
    }
    const auto read_back = payments_testing::orders_read(b);
    ASSERT_EQ(read_back.size(), 1u);
    const auto& o = read_back[0];
    EXPECT_EQ(o.at("nalnaz1"), "OŠ Ivana Gorana Kovačića");
    EXPECT_EQ(o.at("nalnaz2"), "Ulica 1, 10000 Zagreb");
    EXPECT_EQ(o.at("nalnaz3"), "Zagreb");
    EXPECT_EQ(o.at("naliban"), "HR1723600001101234567");
    EXPECT_EQ(o.at("tip"), "PRAZNA01ur");
    EXPECT_EQ(o.at("datum"), "2019-06-03");
    EXPECT_EQ(o.at("datum1"), "2019-06-05");
    EXPECT_EQ(o.at("karensi"), std::string(year) == "2019" ? "HRK" : "EUR");
    EXPECT_EQ(o.at("printaj"), "False");
    EXPECT_EQ(o.at("primaoc1"), "");
    EXPECT_EQ(o.at("iznos"), "0.00");
  }
}

// Every opening gives each order its record number as code, so two
// openings in a row give the same codes; the classes of the batch come
// sorted after "izaberite razred".
TEST(vrk, opening_renumbers_the_orders_the_same_way_each_time) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  const uint32_t row = batch(ws, "SERIJA01su", {});
  batch(ws, "SERIJA02", day(2019, 1, 1));
  // The other batch's order is put in second place on purpose. Ours are then records 1, 3, 4 and
  // 5, so numbering by position within the batch would give the last one "4" instead of "5" and
  // fail below.
  std::vector<uint32_t> ours;
  ours.push_back(order(ws, of("SERIJA01su", "A", "2.b")));
  order(ws, of("SERIJA02", "tuđi"));
  ours.push_back(order(ws, of("SERIJA01su", "B", "1.a")));
  ours.push_back(order(ws, of("SERIJA01su", "C", "")));
  ours.push_back(order(ws, of("SERIJA01su", "D", "1.a")));
  std::vector<std::string> first;
  for (int opening = 0; opening < 2; ++opening) {
    auto opened = payments::otvori(ws, row);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened->prvi, ours[0]);
    // The class 1.a occurs twice among the orders but once in the list, and the order without a
    // class adds no entry.
    EXPECT_EQ(opened->arrazred, (std::vector<std::string>{"izaberite razred", "1.a", "2.b"}));
    std::vector<std::string> codes;
    for (uint32_t n : ours) codes.push_back(read(ws, n).codevir);
    EXPECT_EQ(codes[0], std::to_string(ours[0]));
    EXPECT_EQ(codes[3], std::to_string(ours[3]));
    if (opening == 0) first = codes;
    EXPECT_EQ(codes, first);
  }
  EXPECT_EQ(read(ws, 2).codevir, "X");  // the other batch's order
}

// Opening sets the working values of the orders window and reads back
// only the payment-order settings from the settings file: the saved ones
// win, every other setting keeps what it holds now, saved or not.
TEST(vrk, opening_restores_only_the_payment_order_settings) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  const uint32_t row = batch(ws, "SERIJA01", day(2019, 1, 1));

  // No settings file: the working values, the form layout the default
  // v.2 that "postavke" shows.
  ws.settings.korvrsta = 7;
  // Values that differ from the working ones, so that the checks after opening can tell a reset
  // from a setting left alone.
  ws.settings.kors2 = "22";
  ws.settings.kordatumd = false;
  ASSERT_TRUE(payments::otvori(ws, row).ok());
  EXPECT_EQ(ws.settings.korvrsta, platform::decimal(2));
  EXPECT_EQ(payments::vrsta_obrasca_za(ws.settings.korvrsta).korvrsta, 2);
  EXPECT_EQ(ws.settings.kors2, "");
  EXPECT_TRUE(ws.settings.kordatumd);
  EXPECT_TRUE(ws.settings.kordatum1d);

  ws.settings.korvrsta = 5;
  ws.settings.korsvrha1 = "Uplata";
  ws.settings.kors1 = "11";
  ws.settings.kordatum1d = false;
  ws.settings.korime1 = "Spremljena škola";
  // Splits the settings into saved and current values: what is changed after this line exists in
  // memory alone. `korvrsta` is 5 in the file and 9 in memory, and opening must bring back 5,
  // while `korime1` must keep its unsaved text.
  ASSERT_TRUE(ws.save_settings().ok());
  ws.settings.korvrsta = 9;
  ws.settings.kors1 = "99";
  ws.settings.korime1 = "Nespremljena škola";
  ws.settings.korsaldokur = 1;
  // A second batch without orders, so that this opening has to make a blank order and its payer
  // shows which `korime1` was used.
  auto opened = payments::otvori(ws, batch(ws, "SERIJA02", day(2019, 1, 2)));
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(ws.settings.korvrsta, platform::decimal(5));
  EXPECT_EQ(ws.settings.korsvrha1, "Uplata");
  EXPECT_EQ(ws.settings.kors1, "11");
  // The first opening had emptied this setting before the save, so the file and the working value
  // agree on it. `kordatum1d` below is the telling case: its working value is true, and the saved
  // false wins.
  EXPECT_EQ(ws.settings.kors2, "");
  EXPECT_TRUE(ws.settings.kordatumd);
  EXPECT_FALSE(ws.settings.kordatum1d);
  EXPECT_EQ(ws.settings.korime1, "Nespremljena škola");
  EXPECT_EQ(ws.settings.korsaldokur, platform::decimal(1));
  // The blank order of the firm as the settings hold it now.
  EXPECT_EQ(opened->prikaz.nalnaz1, "Nespremljena škola");
}

TEST(vrk, deleting_a_batch_takes_its_orders_and_leaves_the_others) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  const uint32_t first = batch(ws, "SERIJA01", day(2019, 3, 7));
  const uint32_t undated = batch(ws, "SERIJA02", {});
  batch(ws, "SERIJA03", day(2019, 3, 8));
  order(ws, of("SERIJA01", "A"));
  order(ws, of("SERIJA02", "B"));
  order(ws, of("SERIJA01", "C"));
  order(ws, of("SERIJA03", "D"));

  // Without a handler the confirmer does not consent. A refusal is a successful result holding
  // false, not an error, so both the status and the value are checked.
  app::scripted_confirmer no;
  auto kept = payments::brisi_seriju(ws, no, first);
  ASSERT_TRUE(kept.ok());
  EXPECT_FALSE(*kept);
  EXPECT_EQ(no.asked, std::vector<std::string>{"Zaista želite poništiti virmane za 07.03.2019 ?"});
  EXPECT_EQ(payments_testing::orders_read(b).size(), 4u);

  app::scripted_confirmer yes;
  // Consent is the particular answer `pot_da`; the same confirmer serves both deletions below and
  // keeps their questions in `asked`.
  yes.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  auto deleted = payments::brisi_seriju(ws, yes, first);
  ASSERT_TRUE(deleted.ok());
  EXPECT_TRUE(*deleted);
  auto left = payments_testing::orders_read(b);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].at("primaoc1"), "B");
  EXPECT_EQ(left[1].at("primaoc1"), "D");
  auto rows = payments::serije(ws);
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(rows->size(), 2u);
  // The orders and the batch row must both go: 0 here means that no row of `vrk` carries the key
  // any longer.
  EXPECT_EQ(recno_of(ws, "SERIJA01"), 0u);

  // An undated batch asks with an empty date.
  ASSERT_TRUE(payments::brisi_seriju(ws, yes, undated).ok());
  // The two blanks before the question mark stand on either side of the missing date.
  EXPECT_EQ(yes.asked.back(), "Zaista želite poništiti virmane za  ?");
  left = payments_testing::orders_read(b);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].at("primaoc1"), "D");
}

TEST(vrk, the_picker_offers_the_dated_batches_newest_first_or_nema_upisanih) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  batch(ws, "BEZDATUMA", {}, {}, "bez datuma");
  // The undated batch exists but is not offered, so the picker falls back to a single line of
  // text. Its empty code tells that line apart from a real choice, whose code is the key of the
  // batch.
  auto none = payments::trazi2vrk_redovi(ws);
  ASSERT_TRUE(none.ok());
  ASSERT_EQ(none->size(), 1u);
  EXPECT_EQ((*none)[0].text, "nema upisanih");
  EXPECT_EQ((*none)[0].code, "");

  batch(ws, "STARIJA", day(2019, 2, 1), {}, "  veljača ");
  batch(ws, "NOVIJA", day(2019, 5, 1), {}, "svibanj");
  auto rows = payments::trazi2vrk_redovi(ws);
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 2u);
  // The text is the date, a blank and the trimmed description; the blanks around "veljača" are
  // gone in the older row.
  EXPECT_EQ((*rows)[0].text, "01.05.2019 svibanj");
  EXPECT_EQ((*rows)[0].code, "NOVIJA");
  EXPECT_EQ((*rows)[1].text, "01.02.2019 veljača");
  EXPECT_EQ((*rows)[1].code, "STARIJA");
}

TEST(vrk, the_list_and_its_print_show_the_batches_newest_first) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  auto empty = payments::ispis_serija(ws, 1);
  ASSERT_TRUE(empty.ok());
  auto page = platform::default_env().read_file(*empty);
  ASSERT_TRUE(page.ok());
  EXPECT_NE(page->find("Po."), std::string::npos);
  // Without batches the page still has its column heads, but no data cell.
  EXPECT_EQ(page->find("<TD"), std::string::npos) << *page;

  batch(ws, "A", day(2019, 2, 1), day(2019, 2, 3), "veljača <b>");
  batch(ws, "B", {}, {}, "bez datuma");
  batch(ws, "C", day(2019, 5, 1), {}, "svibanj");
  auto rows = payments::serije(ws);
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 3u);
  // Record 3 is from May, record 1 from February, and record 2 has no date and goes last. Unlike
  // the picker, the list keeps undated batches.
  EXPECT_EQ(*rows, (std::vector<uint32_t>{3, 1, 2}));

  auto written = payments::ispis_serija(ws, 1);
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(ws.settings.korexcel, "virmani.html");
  auto text = platform::default_env().read_file(*written);
  ASSERT_TRUE(text.ok());
  // The page is written in code page 1250, so it is converted before searching for Croatian
  // letters given here in UTF-8.
  const std::string html = platform::codepage::cp1250().to_utf8(*text);
  const size_t c = html.find("svibanj"), a = html.find("veljača &lt;b&gt;"),
               bez = html.find("bez datuma");
  ASSERT_NE(c, std::string::npos);
  ASSERT_NE(a, std::string::npos) << html;
  ASSERT_NE(bez, std::string::npos);
  EXPECT_LT(c, a);
  EXPECT_LT(a, bez);
  EXPECT_NE(html.find("03.02.2019"), std::string::npos);

  // Typed in the list: the dates and the description, at once.
  ASSERT_TRUE(payments::uredi_seriju(ws, 2, payments::stupac_serije::datum, "4.6.2019").ok());
  ASSERT_TRUE(payments::uredi_seriju(ws, 2, payments::stupac_serije::opis, "lipanj").ok());
  // The text has the form of a date, but February has no 31st day, so it is refused as input.
  EXPECT_EQ(payments::uredi_seriju(ws, 2, payments::stupac_serije::datumv, "31.2.2019").kind(),
            platform::error_kind::invalid_input);
  rows = payments::serije(ws);
  EXPECT_EQ(*rows, (std::vector<uint32_t>{2, 3, 1}));
  EXPECT_EQ(payments_testing::table(ws, "vrk")->read(2)->text("opis"), "lipanj");
}

TEST(vrk, the_outside_program_gets_the_batch_key_alone) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  // Blanks around the path and after the key are trimmed before the start, so neither reaches the
  // program as part of a name or an argument.
  ws.settings.korputvirmani = " /opt/virmani/virmani ";
  recorded_programs p;
  ASSERT_TRUE(payments::pokreni_program_virmana(ws, p, "ABCDEFGHur ").ok());
  ASSERT_EQ(p.started.size(), 1u);
  EXPECT_EQ(p.started[0].first, "/opt/virmani/virmani");
  EXPECT_EQ(p.started[0].second, std::vector<std::string>{"ABCDEFGHur"});
  // With no path set the call reports invalid input rather than starting a program with an empty
  // name.
  ws.settings.korputvirmani = "";
  EXPECT_EQ(payments::pokreni_program_virmana(ws, p, "X").kind(),
            platform::error_kind::invalid_input);
}

// The number is the minutes since midnight, rounded up, times the remainder of the seconds divided
// by 3, also rounded up. The remainder keeps its fraction: 86399.999 s leaves 2.999, which counts
// as 3, and 1440 × 3 = 4320. Rounding the seconds first would give 86400, remainder 0 and the
// number 0.
TEST(vrk, the_sepa_file_number_comes_from_the_time_of_day) {
  struct slucaj {
    platform::time_of_day t;
    int expected;
  } cases[] = {
      {{0, 0, 0, 0}, 0},         {{0, 0, 1, 0}, 1},  // 1 minute (rounded up) × 1
      {{0, 1, 0, 500}, 2},                           // 60.5 s: 2 × 1
      {{0, 0, 5, 0}, 2},                             // 1 × 2
      {{10, 0, 0, 0}, 0},                            // 36000 s divides by 3
      {{23, 59, 59, 999}, 4320},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t.to_string() + "." + std::to_string(c.t.millisecond));
    EXPECT_EQ(payments::sepa_broj(c.t), c.expected);
  }
}
