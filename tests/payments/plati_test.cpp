#include "payments/plati.h"

#include <gtest/gtest.h>

#include "app/obaze.h"
#include "data/dataset.h"
#include "fixture.h"
#include "ledger/ispis_support.h"
#include "platform/text.h"
#include "support/log_reading.h"
#include "support/xbase.h"

using payments_testing::batch;
using payments_testing::day;
using payments_testing::firm;
using payments_testing::order;
using payments_testing::read;

namespace {

// The live entries in the book's order, by their trimmed codes.
std::vector<std::string> codes(app::workspace& ws) {
  auto rows = payments::platitelji(ws);
  EXPECT_TRUE(rows.ok());
  std::vector<std::string> out;
  if (!rows.ok()) return out;
  for (uint32_t n : *rows) out.push_back(payments::procitaj_platitelja(ws, n)->splat);
  return out;
}

uint32_t add(app::workspace& ws, const std::string& code, const std::string& name = "",
             const std::string& iban = "") {
  auto n = payments::dodaj_platitelja(ws, {code, name, "Ulica 2", "Split", iban});
  EXPECT_TRUE(n.ok()) << code << ": " << (n.ok() ? "" : n.error().describe());
  return n.ok() ? *n : 0;
}

uint32_t recno_of(app::workspace& ws, const std::string& code) {
  auto rows = payments::platitelji(ws);
  for (uint32_t n : *rows)
    if (payments::procitaj_platitelja(ws, n)->splat == code) return n;
  return 0;
}

// Whether a line of the log ends with `text`.
bool has_log_line_ending(const std::string& log, const std::string& text) {
  size_t start = 0;
  while (start <= log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= text.size() &&
        line.compare(line.size() - text.size(), text.size(), text) == 0)
      return true;
    start = end + 1;
  }
  return false;
}

std::string times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

app::scripted_confirmer answering(const char* pot) {
  app::scripted_confirmer c;
  c.on_stopu = [pot](const std::string&) { return std::string(pot); };
  return c;
}

size_t live_count(app::workspace& ws) {
  size_t n = 0;
  auto t = payments_testing::table(ws, "plati");
  (void)t->scan([&](const platform::dbf::record_view& r) {
    n += !r.deleted();
    return true;
  });
  return n;
}

// The start-up's opening of the tables with the firm's settings.
void start_again(app::workspace& ws) {
  app::obaze_input in = app::obaze_input_of(ws);
  auto out = app::obaze(platform::default_env(), in, ws.tables);
  EXPECT_TRUE(out.opened);
  for (const auto& f : out.failures) ADD_FAILURE() << f.alias << ": " << f.error.describe();
}

}  // namespace

// With only entry "1", "novi" proposes 2; the highest code counts by its
// leading digits (so 10 beats 9, and "7b" counts as 7, "abc" as 0);
// deleted entries do not count and their codes can be used again, the new
// entry listed where the code sorts (2 before 10).
TEST(plati, proposal_is_the_highest_live_code_plus_one_and_deleted_codes_are_free) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  ASSERT_EQ(codes(ws), std::vector<std::string>{"1"});
  auto p = payments::predlozi_platitelja(ws);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(*p, "2");

  add(ws, "9");
  add(ws, "abc");
  add(ws, "7b");
  const uint32_t ten = add(ws, "10", "Deseti");
  EXPECT_EQ(*payments::predlozi_platitelja(ws), "11");
  // Right-aligned codes: numbers in their order, the others after them.
  EXPECT_EQ(codes(ws), (std::vector<std::string>{"1", "9", "10", "7b", "abc"}));

  auto yes = answering(app::pot_da);
  ASSERT_TRUE(*payments::brisi_platitelja(ws, yes, ten));
  EXPECT_EQ(*payments::predlozi_platitelja(ws), "10");
  const uint32_t again = add(ws, "10", "Novi deseti");
  EXPECT_NE(again, ten);
  EXPECT_EQ(codes(ws), (std::vector<std::string>{"1", "9", "10", "7b", "abc"}));
  EXPECT_EQ(payments::procitaj_platitelja(ws, recno_of(ws, "10"))->nalnaz1, "Novi deseti");

  const std::string log = testing_support::todays_log(ws.settings.korputbaze);
  EXPECT_TRUE(has_log_line_ending(log, "VIRMAN.PLATITELJI.NOVI")) << log;
  EXPECT_NE(log.find("VIRMAN.PLATITELJI.NOVI 10 Deseti Ulica 2 Split"), std::string::npos) << log;
  EXPECT_NE(log.find("VIRMAN.BRIŠI 10 Deseti Ulica 2 Split"), std::string::npos) << log;
}

// A new code refused, nothing written: empty (the dialog just waits, no
// message), or one a live entry has when blanks around either are ignored.
TEST(plati, a_new_code_that_is_empty_or_taken_with_blanks_around_it_is_refused) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  add(ws, " 2 ", "Drugi");
  EXPECT_EQ(codes(ws), (std::vector<std::string>{"1", "2"}));
  const size_t before = live_count(ws);
  struct slucaj {
    const char* code;
    platform::error_kind kind;
    const char* message;
  };
  for (const slucaj& c : {
           slucaj{"", platform::error_kind::invalid_input, ""},
           slucaj{"   ", platform::error_kind::invalid_input, ""},
           slucaj{"2", platform::error_kind::duplicate_key, "Šifra već postoji."},
           slucaj{" 2", platform::error_kind::duplicate_key, "Šifra već postoji."},
           slucaj{"2  ", platform::error_kind::duplicate_key, "Šifra već postoji."},
           slucaj{"  1 ", platform::error_kind::duplicate_key, "Šifra već postoji."},
       }) {
    auto n = payments::dodaj_platitelja(ws, {c.code, "Treći", "", "", ""});
    ASSERT_FALSE(n.ok()) << "'" << c.code << "'";
    EXPECT_EQ(n.error().kind(), c.kind) << "'" << c.code << "'";
    EXPECT_EQ(n.error().message(), c.message) << "'" << c.code << "'";
  }
  EXPECT_EQ(live_count(ws), before);
  // Codes that only look alike are other codes.
  add(ws, "02");
  add(ws, "2a");
  EXPECT_EQ(live_count(ws), before + 2);
}

// "promjena podataka" saved after another program changed the entry:
// refused with a message and nothing written, the other change kept.
TEST(plati, an_edit_over_a_change_another_program_made_meanwhile_is_refused) {
  REQUIRE_XBASE();
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  const uint32_t two = add(ws, "2", "Drugi", "HR1210010051863000160");
  auto p = payments::procitaj_platitelja(ws, two);
  ASSERT_TRUE(p.ok());
  auto x = testing_support::xbase({"replace",
                                   data::table_path(platform::default_env(), b.data(), "plati"),
                                   std::to_string(two), "nalnaz3=Tuđe mjesto"});
  ASSERT_EQ(x.code, 0) << x.out;
  payments::platitelj edited = *p;
  edited.nalnaz1 = "Naš naziv";
  auto st = payments::spremi_platitelja(ws, two, "2", edited);
  EXPECT_EQ(st.kind(), platform::error_kind::locked);
  EXPECT_NE(st.message().find("promijenio drugi korisnik"), std::string::npos) << st.message();
  ASSERT_TRUE(ws.tables.get("plati")->refresh().ok());
  auto now = payments::procitaj_platitelja(ws, two);
  EXPECT_EQ(now->nalnaz3, "Tuđe mjesto");
  EXPECT_EQ(now->nalnaz1, "Drugi");
  // Read again, the same edit is saved over the other change.
  edited = *now;
  edited.nalnaz1 = "Naš naziv";
  ASSERT_TRUE(payments::spremi_platitelja(ws, two, "2", edited).ok());
  EXPECT_EQ(payments::procitaj_platitelja(ws, two)->nalnaz3, "Tuđe mjesto");
  EXPECT_EQ(payments::procitaj_platitelja(ws, two)->nalnaz1, "Naš naziv");
}

// Editing: the same code saves without the duplicate test; a free code
// moves the entry to it; another live entry's code (blanks aside) and an
// empty code are refused with nothing written; an entry deleted meanwhile
// is not brought back.
TEST(plati, editing_keeps_or_changes_the_code_and_refuses_taken_and_empty_codes) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  const uint32_t two = add(ws, "2", "Drugi", "HR1210010051863000160");
  add(ws, "3", "Treći");

  ASSERT_TRUE(payments::spremi_platitelja(
                  ws, two, "2", {" 2", "Drugi d.o.o.", "Trg 1", "Osijek", "HR1210010051863000160"})
                  .ok());
  auto p = payments::procitaj_platitelja(ws, two);
  EXPECT_EQ(p->splat, "2");
  EXPECT_EQ(p->nalnaz1, "Drugi d.o.o.");
  EXPECT_EQ(p->nalnaz3, "Osijek");

  auto taken = payments::spremi_platitelja(ws, two, "2", {"3 ", "X", "", "", ""});
  EXPECT_EQ(taken.kind(), platform::error_kind::duplicate_key);
  EXPECT_EQ(taken.message(), "Šifra već postoji.");
  auto empty = payments::spremi_platitelja(ws, two, "2", {"  ", "X", "", "", ""});
  EXPECT_EQ(empty.kind(), platform::error_kind::invalid_input);
  EXPECT_EQ(empty.message(), "Prazna šifra.");
  EXPECT_EQ(payments::procitaj_platitelja(ws, two)->nalnaz1, "Drugi d.o.o.");

  ASSERT_TRUE(payments::spremi_platitelja(
                  ws, two, "2", {"20", "Drugi d.o.o.", "Trg 1", "Osijek", "HR1210010051863000160"})
                  .ok());
  EXPECT_EQ(codes(ws), (std::vector<std::string>{"1", "3", "20"}));
  EXPECT_EQ(*payments::predlozi_platitelja(ws), "21");

  auto yes = answering(app::pot_da);
  ASSERT_TRUE(*payments::brisi_platitelja(ws, yes, two));
  auto gone = payments::spremi_platitelja(ws, two, "20", {"20", "Vraćen", "", "", ""});
  EXPECT_EQ(gone.kind(), platform::error_kind::not_found);
  EXPECT_EQ(codes(ws), (std::vector<std::string>{"1", "3"}));

  const std::string log = testing_support::todays_log(ws.settings.korputbaze);
  EXPECT_NE(log.find("VIRMAN.PLATITELJI.SPREMI 20 Drugi d.o.o. Trg 1 Osijek HR1210010051863000160"),
            std::string::npos)
      << log;
}

// Deleting asks "Zaista želite poništiti <name> ?": "X" keeps the entry;
// "Da" stamps the deletion date. Entry "1" deleted is made again by the
// next start from the settings, with an empty IBAN, and only once.
TEST(plati, entry_one_deleted_comes_back_at_the_next_start_from_the_settings) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);
  const uint32_t one = recno_of(ws, "1");
  ASSERT_NE(one, 0u);
  ASSERT_TRUE(payments::spremi_platitelja(ws, one, "1",
                                          {"1", "Stara škola", "", "", "HR1723600001101234567"})
                  .ok());

  auto no = answering(app::pot_x);
  EXPECT_FALSE(*payments::brisi_platitelja(ws, no, one));
  ASSERT_EQ(no.asked.size(), 1u);
  EXPECT_EQ(no.asked[0], "Zaista želite poništiti Stara škola ?");
  EXPECT_EQ(codes(ws), std::vector<std::string>{"1"});

  auto yes = answering(app::pot_da);
  EXPECT_TRUE(*payments::brisi_platitelja(ws, yes, one));
  EXPECT_TRUE(codes(ws).empty());
  auto stamped = payments_testing::table(ws, "plati")->read(one);
  EXPECT_TRUE(stamped->deleted());
  EXPECT_EQ(stamped->day("datdel"), ws.env().now().day);
  EXPECT_EQ(*payments::predlozi_platitelja(ws), "1");

  start_again(ws);
  start_again(ws);
  ASSERT_EQ(codes(ws), std::vector<std::string>{"1"});
  const uint32_t made = recno_of(ws, "1");
  EXPECT_NE(made, one);
  auto p = payments::procitaj_platitelja(ws, made);
  EXPECT_EQ(p->nalnaz1, "OŠ Ivana Gorana Kovačića");
  EXPECT_EQ(p->nalnaz2, "Ulica 1, 10000 Zagreb");
  EXPECT_EQ(p->nalnaz3, "Zagreb");
  EXPECT_EQ(p->naliban, "");
  EXPECT_EQ(platform::trim(payments_testing::table(ws, "plati")->read(made)->text("nalrac")),
            "2360000-1101234567");
}

// Copying an entry writes only the marked orders of the open batch (of
// the view): as payee its lines and IBAN into the payee, as payer into
// the payer; the other side, the old-form accounts and every other field
// stay. Orders of another batch and unmarked orders keep their parties.
TEST(plati, copying_writes_only_the_marked_orders_of_the_batch_shown) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);
  const uint32_t entry = add(ws, "2", "Grad Split", "HR6623400091110096789");
  ASSERT_TRUE(
      payments::spremi_platitelja(
          ws, entry, "2", {"2", "Grad Split", "Obala 1", "21000 Split", "HR6623400091110096789"})
          .ok());
  auto o = [](const std::string& tip, bool marked) {
    payments::virman v;
    v.tip = tip;
    v.printaj = marked;
    v.nalnaz1 = "Platitelj";
    v.nalrac = "2360000-1101234567";
    v.naliban = "HR1723600001101234567";
    v.primaoc1 = "Primatelj";
    v.primaoc2 = "Put 3";
    v.par_ziro = "2340009-1110012345";
    v.par_iban = "HR1210010051863000160";
    v.svrha1 = "Račun 5";
    v.iznos = invoices_testing::amount("12.50");
    v.pnbo1 = "00";
    v.pnbo2 = "5-2019";
    return v;
  };
  const uint32_t marked = order(ws, o("SERIJA01", true));
  const uint32_t unmarked = order(ws, o("SERIJA01", false));
  const uint32_t other = order(ws, o("SERIJA02", true));

  for (bool samo : {false, true}) {
    auto n = payments::prepisi_na_naloge(ws, entry, payments::strana_naloga::primatelj, "SERIJA01",
                                         samo);
    ASSERT_TRUE(n.ok()) << n.error().describe();
    EXPECT_EQ(*n, 1u);
  }
  payments::virman m = read(ws, marked);
  EXPECT_EQ(m.primaoc1, "Grad Split");
  EXPECT_EQ(m.primaoc2, "Obala 1");
  EXPECT_EQ(m.primaoc3, "21000 Split");
  EXPECT_EQ(m.par_iban, "HR6623400091110096789");
  EXPECT_EQ(m.par_ziro, "2340009-1110012345");
  EXPECT_EQ(m.nalnaz1, "Platitelj");
  EXPECT_EQ(m.naliban, "HR1723600001101234567");
  EXPECT_EQ(m.svrha1, "Račun 5");
  EXPECT_EQ(m.pnbo2, "5-2019");
  EXPECT_EQ(m.iznos.to_string(2), "12.50");
  EXPECT_TRUE(m.printaj);
  for (uint32_t kept : {unmarked, other}) {
    payments::virman k = read(ws, kept);
    EXPECT_EQ(k.primaoc1, "Primatelj");
    EXPECT_EQ(k.primaoc2, "Put 3");
    EXPECT_EQ(k.par_iban, "HR1210010051863000160");
  }

  auto n =
      payments::prepisi_na_naloge(ws, entry, payments::strana_naloga::platitelj, "SERIJA01", false);
  ASSERT_TRUE(n.ok());
  EXPECT_EQ(*n, 1u);
  m = read(ws, marked);
  EXPECT_EQ(m.nalnaz1, "Grad Split");
  EXPECT_EQ(m.nalnaz2, "Obala 1");
  EXPECT_EQ(m.nalnaz3, "21000 Split");
  EXPECT_EQ(m.naliban, "HR6623400091110096789");
  EXPECT_EQ(m.nalrac, "2360000-1101234567");
  EXPECT_EQ(read(ws, unmarked).nalnaz1, "Platitelj");
  EXPECT_EQ(read(ws, other).naliban, "HR1723600001101234567");

  // A batch with nothing marked changes nothing.
  EXPECT_EQ(*payments::prepisi_na_naloge(ws, entry, payments::strana_naloga::platitelj, "SERIJA03",
                                         false),
            0u);

  const std::string log = testing_support::todays_log(ws.settings.korputbaze);
  EXPECT_NE(log.find("VIRMAN.PLATITELJI.promjeni primatelja na virmanima 2 Grad Split Obala 1 "
                     "21000 Split HR6623400091110096789"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("VIRMAN.PLATITELJI.promjeni platitelja na virmanima 2 Grad Split"),
            std::string::npos)
      << log;
}

// A name longer than the order's line (the book keeps 80 characters, an
// order 60) is cut to the order's width, not refused half way.
TEST(plati, a_long_name_is_cut_to_the_order_line) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  const std::string longer = times(70, "Č");
  const uint32_t entry = add(ws, "2", longer);
  payments::virman v;
  v.tip = "SERIJA01";
  v.printaj = true;
  const uint32_t n = order(ws, v);
  ASSERT_TRUE(
      payments::prepisi_na_naloge(ws, entry, payments::strana_naloga::platitelj, "SERIJA01", false)
          .ok());
  EXPECT_EQ(payments::procitaj_platitelja(ws, entry)->nalnaz1, longer);
  EXPECT_EQ(read(ws, n).nalnaz1, times(60, "Č"));
}

// The print saves the settings first, then lists every live entry in code
// order with its running number, code, three lines and IBAN, in a page
// without style sheet whose table borders are "#BBBBBB"; names holding
// "<" and "&" are text in Chromium.
TEST(plati, the_print_lists_the_live_entries_and_saves_the_settings_first) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  {
    auto only_one = payments::ispis_platitelja(ws);
    ASSERT_TRUE(only_one.ok()) << only_one.error().describe();
    const auto rows = ledger_testing::html_rows(ledger_testing::html_lines(*only_one));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "Po.\tšifra\tnaziv\tIBAN");
  }
  add(ws, "10", "Deseti & <sin>", "HR6623400091110096789");
  add(ws, "2", "Drugi", "HR1210010051863000160");
  const uint32_t gone = add(ws, "3", "Obrisani");
  auto yes = answering(app::pot_da);
  ASSERT_TRUE(*payments::brisi_platitelja(ws, yes, gone));
  ws.settings.korcrte = 1;
  ws.settings.korpr_kplat = 3;

  auto path = payments::ispis_platitelja(ws);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(ws.settings.korexcel, "platitelji.html");
  EXPECT_EQ(ws.procedura, "PLATI.ispis.");
  settings::record saved;
  std::vector<platform::status> warnings;
  ASSERT_TRUE(ws.settings_files().restore(saved, warnings).ok());
  EXPECT_EQ(saved.korcrte.to_string(0), "1");
  EXPECT_EQ(saved.korpr_kplat.to_string(0), "3");

  const auto lines = ledger_testing::html_lines(*path);
  EXPECT_TRUE(ledger_testing::has_line(lines, "TITLE\tplatitelji")) << lines.size();
  EXPECT_TRUE(ledger_testing::has_line(lines, "TEXT\tplatitelji"));
  const auto rows = ledger_testing::html_rows(lines);
  ASSERT_EQ(rows.size(), 4u);
  // (The reader joins the three lines of a cell without the line breaks.)
  EXPECT_EQ(rows[1], "1\t1\t\t");
  EXPECT_EQ(rows[2], "2\t2\tDrugiUlica 2Split\tHR1210010051863000160");
  EXPECT_EQ(rows[3], "3\t10\tDeseti & <sin>Ulica 2Split\tHR6623400091110096789");

  auto bytes = platform::default_env().read_file(*path);
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(bytes->find("stil.css"), std::string::npos);
  EXPECT_NE(bytes->find("BORDERCOLOR=\"#BBBBBB\""), std::string::npos);
  EXPECT_NE(bytes->find("RULES=\"ALL\""), std::string::npos);
  EXPECT_NE(
      bytes->find("<FONT FACE=\"Verdana, sans-serif\" SIZE=\"1\">Deseti &amp; &lt;sin&gt;<BR>"),
      std::string::npos);

  auto dom = testing_support::chromium_dom(*path);
  ASSERT_TRUE(dom.loaded);
  EXPECT_NE(dom.dom.find("Deseti &amp; &lt;sin&gt;"), std::string::npos) << dom.dom;
  EXPECT_EQ(dom.dom.find("<sin>"), std::string::npos);
}
