// The form prints of payment orders: what the working tables hold (rows,
// copies, positions, payloads), what is stored on the way, the settings of
// "postavke" and the pupils' invoices' payloads.
#include "payments/ispis_naloga.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "fixture.h"
#include "platform/hub3.h"
#include "payments/sepa.h"
#include "payments/virman.h"
#include "platform/env.h"
#include "platform/text.h"
#include "support/log_reading.h"
#include "support/reference.h"
#include "support/run.h"
#include "support/temp_dir.h"
#include "support/zxing.h"

using payments_testing::day;
using payments_testing::firm;
using payments_testing::order;
using payments_testing::read;

namespace {

platform::decimal amount(const char* text) { return *platform::decimal::parse(text); }

std::vector<std::string> lines(const std::string& payload) {
  std::vector<std::string> out;
  std::istringstream in(payload);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  if (!payload.empty() && payload.back() == '\n') out.push_back("");
  return out;
}

payments::virman nalog(const std::string& tip, const char* primatelj, const char* iznos,
                       bool printaj = true) {
  payments::virman v;
  v.tip = tip;
  v.codevir = primatelj;
  v.printaj = printaj;
  v.nalnaz1 = "OŠ Ivana Gorana Kovačića";
  v.nalnaz2 = "Ulica 1";
  v.nalnaz3 = "10000 Zagreb";
  v.naliban = "HR1723600001101234567";
  v.primaoc1 = primatelj;
  v.primaoc2 = "Vukovarska 12";
  v.primaoc3 = "21000 Split";
  v.par_iban = "HR1210010051863000160";
  v.pnbz1 = "99";
  v.pnbz2 = "111-222";
  v.pnbo1 = "01";
  v.pnbo2 = "7336-68949637625-00001";
  v.svrha1 = "Uplata za siječanj";
  v.iznos = amount(iznos);
  v.datum = day(2019, 3, 14);
  return v;
}

// The order codes of the rows, "-" for a blank filler row.
std::vector<std::string> codes(const payments::ispis_naloga& i) {
  std::vector<std::string> out;
  for (const auto& r : i.retci) out.push_back(r.prazan ? "-" : r.v.codevir);
  return out;
}

std::string file_name(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The records of a working table as Debian's python3-dbf reads them.
std::vector<invoices_testing::zapis_citaca> read_by_python(const std::string& path) {
  return invoices_testing::procitaj_skriptom("../payments/ispis_read.py", path);
}

}  // namespace

// The payload of an order takes the payee's side of the order: its IBAN,
// model and reference, never the payer's; the first description only.
TEST(ispis_naloga, the_payload_of_an_order_takes_the_payees_fields) {
  payments::virman v = nalog("A", "Primatelj d.o.o.", "123.55");
  v.naliban = "HR6323600001101234565";
  v.pnbz1 = "05";
  v.pnbz2 = "999";
  v.svrha2 = "Ivo Ivić, 3.a";
  v.par_ziro = "2360000-1101234565";
  v.nalrac = "2360000-1101234567";
  EXPECT_EQ(payments::datafield_naloga(v, "EUR"),
            "HRVHUB30\nEUR\n000000000012355\nOŠ Ivana Gorana Kovačića\nUlica 1\n10000 Zagreb\n"
            "Primatelj d.o.o.\nVukovarska 12\n21000 Split\nHR1210010051863000160\nHR01\n"
            "7336-68949637625-00001\nCOST\nUplata za siječanj");
}

TEST(ispis_naloga, the_currency_is_the_business_years) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  const struct {
    const char* korgodina;
    const char* valuta;
  } cases[] = {{"2019", "HRK"}, {"2022", "HRK"}, {"2023", "EUR"}, {"2026", "EUR"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.korgodina);
    ws.settings.korgodina = c.korgodina;
    EXPECT_EQ(payments::valuta_naloga(ws), c.valuta);
  }
  ws.settings.korgodina = "";
  EXPECT_EQ(payments::valuta_naloga(ws), ws.env().now().day.year() < 2023 ? "HRK" : "EUR");
}

// The orders of the payload table go through the working table (its memo
// in the table's code page) and come back as the bank's reader reads the
// symbol drawn from them, field by field.
TEST(ispis_naloga, payloads_of_the_working_table_read_back_from_their_symbols) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);
  ws.settings.korgodina = "2026";
  ws.settings.korbarcode = true;
  const std::string name40 = "Obiteljsko poljoprivredno gospodarstvo X";
  ASSERT_EQ(name40.size(), 40u);
  struct slucaj {
    const char* what;
    payments::virman v;
    std::vector<std::pair<int, std::string>> expected;  // 1-based line, value
  };
  std::vector<slucaj> cases;
  cases.push_back({"1.50", nalog("S", "Prvi", "1.50"), {{3, "000000000000150"}}});
  cases.push_back({"0.05", nalog("S", "Drugi", "0.05"), {{3, "000000000000005"}}});
  cases.push_back({"123.55", nalog("S", "Treći", "123.55"), {{3, "000000000012355"}}});
  {
    payments::virman v = nalog("S", "Četvrti", "10");
    v.pnbo1.clear();
    v.pnbo2.clear();
    cases.push_back({"empty model and reference", v, {{11, "HR99"}, {12, ""}}});
  }
  {
    payments::virman v = nalog("S", "Peti", "10");
    v.nalnaz1 = name40;
    cases.push_back({"40-character payer", v, {{4, "Obiteljsko poljoprivredno gosp"}}});
  }
  {
    payments::virman v = nalog("S", "Šesti", "10");
    v.nalnaz1 = "Đurđa Žužić-Čačić";
    v.primaoc1 = "Dječji vrtić „Šumica”";
    cases.push_back(
        {"Croatian letters", v, {{4, "Đurđa Žužić-Čačić"}, {7, "Dječji vrtić „Šumica”"}}});
  }
  {
    payments::virman v = nalog("S", "Sedmi", "10");
    v.svrha1 = "Uplata za\r\nsiječanj 2026.";
    cases.push_back({"two-line description", v, {{14, "Uplata za  siječanj 2026."}}});
  }
  for (auto& c : cases) {
    c.v.codevir = c.what;
    order(ws, c.v);
  }
  auto printed = payments::printaj(ws, {"S", {}, {}}, 1);
  ASSERT_TRUE(printed.ok()) << printed.error().describe();
  ASSERT_EQ(printed->retci.size(), cases.size());
  testing_support::temp_dir dir;
  for (size_t i = 0; i < cases.size(); ++i) {
    const slucaj& c = cases[i];
    SCOPED_TRACE(c.what);
    const std::string& payload = printed->retci[i].datafield;
    auto png = platform::hub3_slika(payload, dir.path(), std::to_string(i));
    ASSERT_TRUE(png.ok()) << png.error().describe();
    const std::vector<std::string> got = lines(testing_support::read_pdf417(*png).out);
    ASSERT_EQ(got.size(), 14u) << payload;
    // The fixed fields and the order of the rest.
    std::vector<std::string> expected = {"HRVHUB30",
                                         "EUR",
                                         platform::hub3_iznos(c.v.iznos),
                                         platform::hub3_polje(c.v.nalnaz1, 30),
                                         "Ulica 1",
                                         "10000 Zagreb",
                                         platform::hub3_polje(c.v.primaoc1, 25),
                                         "Vukovarska 12",
                                         "21000 Split",
                                         "HR1210010051863000160",
                                         "HR01",
                                         "7336-68949637625-00001",
                                         "COST",
                                         "Uplata za siječanj"};
    for (const auto& [line, value] : c.expected) expected[static_cast<size_t>(line - 1)] = value;
    EXPECT_EQ(got, expected);
  }
}

// Every payload of every print keeps its fourteen lines, whatever line
// breaks the order's fields hold.
TEST(ispis_naloga, line_breaks_in_any_field_become_blanks_in_every_print) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);
  ws.settings.korbarcode = true;
  payments::virman v = nalog("L", "Primatelj\nd.o.o.", "5");
  v.nalnaz2 = "Ulica 1\r\nkat 2";
  v.primaoc3 = "21000\rSplit";
  v.pnbo2 = "12\n34";
  v.svrha1 = "prvi red\ndrugi red";
  const uint32_t recno = order(ws, v);
  app::scripted_confirmer c;
  int kop = 1, virpoz = 1;
  for (int copies : {1, 2}) {
    c.on_stopukop = [copies](int, int) { return app::stopukop_odgovor{copies, 1}; };
    auto single = payments::printajp(ws, c, recno, read(ws, recno), kop, virpoz);
    ASSERT_TRUE(single.ok());
    auto common = payments::printaj(ws, {"L", {}, {}}, 1);
    ASSERT_TRUE(common.ok());
    for (const auto* made : {&*single, &*common}) {
      SCOPED_TRACE(file_name(made->tablica) + " " + std::to_string(copies));
      const std::vector<std::string> got = lines(made->retci.back().datafield);
      ASSERT_EQ(got.size(), 14u) << made->retci.back().datafield;
      EXPECT_EQ(got[4], "Ulica 1  kat 2");
      EXPECT_EQ(got[6], "Primatelj d.o.o.");
      EXPECT_EQ(got[8], "21000 Split");
      EXPECT_EQ(got[11], "12 34");
      EXPECT_EQ(got[13], "prvi red drugi red");
    }
  }
}

// The single print: copies and positions, which table, what is stored.
TEST(ispis_naloga, single_print_rows_copies_and_positions) {
  struct slucaj {
    const char* what;
    int typed_kop, typed_poz;
    int kop_after;
    const char* table;
    std::vector<std::string> rows;
    bool edits_stored;
  } cases[] = {
      {"two copies from position 3", 2, 3, 2, "ispisvir.dbf", {"-", "-", "N1", "N1"}, false},
      {"one copy from position 2", 1, 2, 1, "ispis.dbf", {"-", "N1"}, true},
      {"one copy from position 1", 1, 1, 1, "ispis.dbf", {"N1"}, true},
      {"no copies count one", 0, 1, 1, "ispis.dbf", {"N1"}, true},
      {"below none count one", -4, 1, 1, "ispis.dbf", {"N1"}, true},
      {"three copies", 3, 1, 3, "ispisvir.dbf", {"N1", "N1", "N1"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    invoices_testing::knjige b;
    app::workspace& ws = b.ws();
    firm(ws);
    ws.settings.korbarcode = true;
    const uint32_t recno = order(ws, nalog("A", "N1", "10.00"));
    order(ws, nalog("A", "N2", "20.00"));
    payments::virman shown = read(ws, recno);
    shown.svrha1 = "upisano, nije spremljeno";
    shown.iznos = amount("99.99");

    app::scripted_confirmer confirmer;
    int asked_kop = 0, asked_poz = 0;
    confirmer.on_stopukop = [&](int k, int p) {
      asked_kop = k;
      asked_poz = p;
      return app::stopukop_odgovor{c.typed_kop, c.typed_poz};
    };
    int kop = 1, virpoz = 1;
    auto made = payments::printajp(ws, confirmer, recno, shown, kop, virpoz);
    ASSERT_TRUE(made.ok()) << made.error().describe();
    EXPECT_EQ(asked_kop, 1);
    EXPECT_EQ(asked_poz, 1);
    EXPECT_EQ(kop, c.kop_after);
    EXPECT_EQ(virpoz, c.typed_poz);
    EXPECT_EQ(file_name(made->tablica), c.table);
    EXPECT_EQ(codes(*made), c.rows);

    const payments::virman stored = read(ws, recno);
    EXPECT_EQ(stored.svrha1, c.edits_stored ? "upisano, nije spremljeno" : "Uplata za siječanj");
    EXPECT_EQ(stored.iznos.to_string(2), c.edits_stored ? "99.99" : "10.00");
    for (const auto& r : made->retci) {
      if (r.prazan) {
        EXPECT_EQ(r.datafield, "");
        EXPECT_EQ(r.v.primaoc1, "");
        continue;
      }
      // What is printed is the order as stored after the print's store.
      EXPECT_EQ(r.v.svrha1, stored.svrha1);
      EXPECT_EQ(r.datafield, payments::datafield_naloga(stored, "HRK"));
    }
    // The form prints leave the stored payload alone.
    auto t = payments_testing::table(ws, "virman");
    auto rec = t->read(recno);
    ASSERT_TRUE(rec.ok());
    EXPECT_EQ(*t->text_memo(rec->view(), "datafield"), "");
  }
}

// After a single print of three copies the common print prints every
// marked order of the batch three times, pass after pass, from the stored
// orders; other batches, unmarked and deleted orders stay out.
TEST(ispis_naloga, common_print_after_three_copies_prints_passes) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);
  const uint32_t first = order(ws, nalog("A", "P1", "1"));
  order(ws, nalog("A", "unmarked", "2", false));
  order(ws, nalog("B", "other batch", "3"));
  order(ws, nalog("A", "P2", "4"));
  const uint32_t gone = order(ws, nalog("A", "deleted", "5"));
  ASSERT_TRUE(payments_testing::table(ws, "virman")->remove(gone).ok());
  order(ws, nalog("A", "P3", "6"));

  app::scripted_confirmer c;
  c.on_stopukop = [](int, int) { return app::stopukop_odgovor{3, 1}; };
  int kop = 1, virpoz = 1;
  payments::virman shown = read(ws, first);
  ASSERT_TRUE(payments::printajp(ws, c, first, shown, kop, virpoz).ok());
  ASSERT_EQ(kop, 3);

  auto made = payments::printaj(ws, {"A", {}, {}}, kop);
  ASSERT_TRUE(made.ok()) << made.error().describe();
  EXPECT_EQ(file_name(made->tablica), "ispisvir.dbf");
  EXPECT_EQ(codes(*made),
            (std::vector<std::string>{"P1", "P2", "P3", "P1", "P2", "P3", "P1", "P2", "P3"}));
  // Barcodes off: no payload.
  for (const auto& r : made->retci) EXPECT_EQ(r.datafield, "");

  // Debian's reader sees the same table.
  const auto by_python = read_by_python(made->tablica);
  ASSERT_EQ(by_python.size(), 9u);
  EXPECT_EQ(by_python[4].at("codevir"), "P2");
  EXPECT_EQ(by_python[4].at("tip"), "A");

  // A batch without marked orders gives an empty table, which replaces the
  // one before.
  auto none = payments::printaj(ws, {"C", {}, {}}, 2);
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->retci.empty());
  EXPECT_TRUE(read_by_python(none->tablica).empty());
}

// The working tables lie in the program folder and stay there; each print
// replaces its own table, and the payload read by Debian's reader is the
// one the layout gets.
TEST(ispis_naloga, working_tables_replaced_and_left_in_the_program_folder) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);
  ws.settings.korbarcode = true;
  payments::virman v = nalog("A", "Šimić", "12.30");
  const uint32_t recno = order(ws, v);
  app::scripted_confirmer c;
  int kop = 1, virpoz = 1;
  c.on_stopukop = [](int, int) { return app::stopukop_odgovor{2, 1}; };
  auto twice = payments::printajp(ws, c, recno, read(ws, recno), kop, virpoz);
  ASSERT_TRUE(twice.ok());
  EXPECT_EQ(twice->tablica, platform::join_path(b.program(), "ispisvir.dbf"));
  c.on_stopukop = [](int, int) { return app::stopukop_odgovor{1, 3}; };
  auto once = payments::printajp(ws, c, recno, read(ws, recno), kop, virpoz);
  ASSERT_TRUE(once.ok());
  EXPECT_EQ(once->tablica, platform::join_path(b.program(), "ispis.dbf"));
  auto common = payments::printaj(ws, {"A", {}, {}}, 1);
  ASSERT_TRUE(common.ok());

  platform::env& e = ws.env();
  for (const char* f : {"ispisvir.dbf", "ispisvir.fpt", "ispis.dbf", "ispis.fpt"})
    EXPECT_TRUE(e.exists(platform::join_path(b.program(), f))) << f;
  const auto ispisvir = read_by_python(common->tablica);
  ASSERT_EQ(ispisvir.size(), 1u);
  std::string expected = payments::datafield_naloga(v, "HRK");
  for (char& ch : expected)
    if (ch == '\n') ch = '|';
  EXPECT_EQ(ispisvir[0].at("datafield"), expected);
  const auto ispis = read_by_python(once->tablica);
  ASSERT_EQ(ispis.size(), 3u);
  EXPECT_EQ(ispis[0].at("tip"), "");
  EXPECT_EQ(ispis[0].at("datafield"), "");
  EXPECT_EQ(ispis[2].at("datafield"), expected);
}

TEST(ispis_naloga, layouts_of_korvrsta) {
  const struct {
    const char* korvrsta;
    const char* obrazac;
    bool laserski;
  } cases[] = {
      {"1", "hub3_3", true},   {"2", "hub3_1", true}, {"3", "hub3", true},
      {"4", "hub3_2", true},   {"5", "hub31", false}, {"6", "hub32", false},
      {"7", "hub33", false},   {"8", "hub34", false}, {"9", "hub35", false},
      {"10", "hub3_10", true}, {"0", "hub3_1", true}, {"11", "hub3_1", true},
      {"2.5", "hub3_1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.korvrsta);
    const payments::vrsta_obrasca& v = payments::vrsta_obrasca_za(amount(c.korvrsta));
    EXPECT_STREQ(v.obrazac, c.obrazac);
    EXPECT_EQ(v.laserski, c.laserski);
  }
}

// Closing "postavke" saves the settings record with the layout's log line
// while the organisation has a name, and nothing at all without one.
TEST(ispis_naloga, postavke_save_only_with_the_organisations_name) {
  for (bool named : {true, false}) {
    SCOPED_TRACE(named ? "named" : "no name");
    invoices_testing::knjige b;
    app::workspace& ws = b.ws();
    firm(ws);
    if (!named) ws.settings.korime1 = "   ";
    ws.settings.korvrsta = amount("7");
    ws.settings.korprintdoscp = amount("3");
    ws.settings.korgornjamargina = amount("12");
    const std::string mem = ws.settings_files().path_of("KORISNIK.MEM");
    const bool existed = ws.env().exists(mem);
    ASSERT_TRUE(payments::zatvori_postavke(ws).ok());

    const std::string log = testing_support::todays_log(b.data());
    EXPECT_EQ(log.find("VIRMAN.POSTAVKE 7") != std::string::npos, named) << log;
    settings::record back;
    std::vector<platform::status> warnings;
    const bool restored = ws.settings_files().restore(back, warnings).ok();
    if (named) {
      ASSERT_TRUE(restored);
      EXPECT_EQ(back.korvrsta.to_string(0), "7");
      EXPECT_EQ(back.korprintdoscp.to_string(0), "3");
      EXPECT_EQ(back.korgornjamargina.to_string(0), "12");
    } else {
      EXPECT_EQ(ws.env().exists(mem), existed);
      if (restored) {
        EXPECT_NE(back.korvrsta.to_string(0), "7");
      }
    }
  }
}

// The pupils' invoices store the payload of every order of the view into
// the order (marked or not) and print the marked ones.
TEST(ispis_naloga, pupils_invoices_store_payloads_and_print_the_marked) {
  for (bool barkod : {true, false}) {
    SCOPED_TRACE(barkod ? "barcodes" : "no barcodes");
    invoices_testing::knjige b;
    app::workspace& ws = b.ws();
    firm(ws);
    ws.settings.korgodina = "2024";
    ws.settings.korbarcode = barkod;
    payments::virman a = nalog("S", "Ana", "15.00");
    a.brojifa = "12-1-1";
    const uint32_t ra = order(ws, a);
    const uint32_t rb = order(ws, nalog("S", "Bruno", "16.00", false));
    const uint32_t rc = order(ws, nalog("S", "Cvita", "17.00"));
    const uint32_t outside = order(ws, nalog("S", "izvan pogleda", "18.00"));
    auto rows = payments::racuni_suc(ws, {ra, rb, rc});
    ASSERT_TRUE(rows.ok()) << rows.error().describe();
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].v.primaoc1, "Ana");
    EXPECT_EQ((*rows)[0].v.brojifa, "12-1-1");
    EXPECT_EQ((*rows)[1].v.primaoc1, "Cvita");
    auto t = payments_testing::table(ws, "virman");
    for (uint32_t recno : {ra, rb, rc, outside}) {
      SCOPED_TRACE(recno);
      auto r = t->read(recno);
      ASSERT_TRUE(r.ok());
      const std::string stored = *t->text_memo(r->view(), "datafield");
      const bool in_view = recno != outside;
      EXPECT_EQ(stored,
                barkod && in_view ? payments::datafield_naloga(read(ws, recno), "EUR") : "");
    }
    EXPECT_EQ((*rows)[0].datafield, barkod ? payments::datafield_naloga(a, "EUR") : "");
  }
}

TEST(ispis_naloga, pupils_invoice_files_have_fresh_names) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string path = payments::ime_pdf_suc(ws);
    const std::string name = file_name(path);
    EXPECT_EQ(path, platform::join_path(b.program(), name));
    ASSERT_EQ(name.size(), 4u + 10u + 4u) << name;
    EXPECT_TRUE(name.starts_with("hub3")) << name;
    EXPECT_TRUE(name.ends_with(".pdf")) << name;
    EXPECT_TRUE(seen.insert(name).second) << name;
  }
}

// One reference in both of the bank's readings: the model and number the
// slip's symbol carries (read back from it) make the SEPA file's reference
// of the same order, valid for its model or not; the check line names the
// orders whose reference does not fit its model, and the file that holds
// them still passes the schema.
TEST(ispis_naloga, an_orders_reference_is_the_same_in_its_symbol_and_its_sepa_file) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);
  ws.settings.korgodina = "2026";
  ws.settings.korbarcode = true;
  const struct {
    const char* primatelj;
    const char* model;
    const char* broj;
    const char* simbol;  // lines 11 and 12 of the symbol, joined by "|"
    bool ispravan;
  } cases[] = {
      {"Prvi", "01", "7336-68949637625-00001", "HR01|7336-68949637625-00001", true},
      // A supplier's invoice number as the incoming book holds it.
      {"Drugi", "", "TEST-URA-1", "HR00|TEST-URA-1", false},
      {"Treci", "", "", "HR99|", true},
      {"Cetvrti", "", "123-45", "HR00|123-45", true},
      {"Peti", "00", "12 34", "HR00|12 34", false},
      {"Sesti", "99", "123", "HR99|123", false},
      {"Sedmi", "5", "12", "HR5|12", false},
      {"Osmi", "00", "1-2-3-4", "HR00|1-2-3-4", false},
      {"Deveti", "00", "1--2", "HR00|1--2", false},
  };
  std::string expected_line;
  for (const auto& c : cases) {
    payments::virman v = nalog("R", c.primatelj, "10");
    v.pnbo1 = c.model;
    v.pnbo2 = c.broj;
    order(ws, v);
    EXPECT_EQ(platform::poziv_ispravan(c.model, c.broj), c.ispravan) << c.primatelj;
    if (!c.ispravan) expected_line += std::string(" ") + c.primatelj + " neispravan poziv na broj";
  }
  // A number longer than the bank takes, which the table could not hold.
  EXPECT_FALSE(platform::poziv_ispravan("00", "12345678901234567890123"));
  auto line = payments::provjera(ws, "R", false);
  ASSERT_TRUE(line.ok()) << line.error().describe();
  EXPECT_EQ(*line, expected_line);

  auto printed = payments::printaj(ws, {"R", {}, {}}, 1);
  ASSERT_TRUE(printed.ok()) << printed.error().describe();
  ASSERT_EQ(printed->retci.size(), std::size(cases));
  auto view =
      payments::sepa_pogled_prozora(ws, {"R", {}, {}}, payments::pogled::svi, day(2026, 3, 9));
  ASSERT_TRUE(view.ok()) << view.error().describe();
  payments::sepa_zaglavlje z;
  z.oznaka_poruke = "UN1";
  z.stvoreno = ws.env().now();
  z.valuta = "EUR";
  z.izvrsenje = day(2026, 3, 9);
  const std::string xml = payments::sepa_dokument(*view, z);
  std::vector<std::string> refs;
  for (size_t at = xml.find("<Ref>"); at != std::string::npos; at = xml.find("<Ref>", at + 1))
    refs.push_back(xml.substr(at + 5, xml.find("</Ref>", at) - at - 5));
  ASSERT_EQ(refs.size(), std::size(cases));

  testing_support::temp_dir dir;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].primatelj);
    auto png = platform::hub3_slika(printed->retci[i].datafield, dir.path(), std::to_string(i));
    ASSERT_TRUE(png.ok()) << png.error().describe();
    const std::vector<std::string> got = lines(testing_support::read_pdf417(*png).out);
    ASSERT_EQ(got.size(), 14u);
    EXPECT_EQ(got[10] + "|" + got[11], cases[i].simbol);
    // The file writes the model as the symbol does, with the blank that
    // fills a one-character model to two.
    std::string model = got[10];
    while (model.size() < 4) model += ' ';
    EXPECT_EQ(refs[i], model + got[11]);
  }
  // The published schema targets the plain ISO namespace.
  REQUIRE_REFERENCE();
  std::string iso = xml;
  const std::string scthr = "urn:iso:std:iso:20022:tech:xsd:scthr:pain.001.001.03";
  const size_t at = iso.find(scthr);
  ASSERT_NE(at, std::string::npos);
  iso.replace(at, scthr.size(), "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03");
  const std::string file = dir.file("nalozi.xml");
  ASSERT_TRUE(platform::default_env().write_file_atomic(file, iso).ok());
  auto r =
      testing_support::run({"/usr/bin/xmllint", "--noout", "--schema",
                            testing_support::reference_dir() + "/sepa/pain.001.001.03.xsd", file});
  EXPECT_EQ(r.code, 0) << "xmllint refused the file";
}
