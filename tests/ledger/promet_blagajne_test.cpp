// "umetni promet blagajne iz Excela": the daily takings of a fiscal cash
// register written into the open voucher, from workbooks LibreOffice made
// as .xlsx and as .xls.
#include "ledger/promet_blagajne.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <sstream>

#include "fixture.h"
#include "platform/process.h"
#include "support/blagajna_workbooks.h"
#include "support/run.h"
#include "support/start_together.h"
#include "support/table_bytes.h"

namespace {

using ledger_testing::amount;
using ledger_testing::day;
using testing_support::blagajna_workbooks;

// A voucher holding a line of 30,00 and -30,00 (it changes the balance and
// stays) and a line of nothing (the tidy removes it).
struct blagajna {
  ledger_testing::book b;
  ledger::tem h;
  explicit blagajna(bool network = false) : b(network) {
    h = b.voucher(1, 1);
    b.posting(h.codedok,
              {.racun = "4000", .duguje = "30", .potrazuje = "-30", .erbe = "1", .rb = 1});
    b.posting(h.codedok, {.racun = "", .erbe = "2", .rb = 2});
  }
  platform::result<ledger::ishod_kase> upisi(const std::string& file, bool lokot = false) {
    return ledger::upisi_promet_blagajne(b.ws(), platform::default_programs(),
                                         {h.codedok, lokot, file});
  }
  std::vector<ledger::promet> lines() {
    auto l = ledger::read_voucher(b.ws(), h.codedok);
    EXPECT_TRUE(l.ok());
    return l.ok() ? *l : std::vector<ledger::promet>{};
  }
};

struct row {
  platform::date datum;
  const char* iznos;
};

// The four postings of each row, after the line of 30,00 and -30,00.
void expect_rows(const std::vector<ledger::promet>& l, const std::vector<row>& rows) {
  ASSERT_EQ(l.size(), 1 + 4 * rows.size());
  EXPECT_EQ(l[0].racun, "4000");
  const struct {
    const char* racun;
    bool duguje;
  } four[] = {{"1020", true}, {"7500", false}, {"1009", true}, {"1020", false}};
  std::set<std::string> codes;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t i = 0; i < 4; ++i) {
      const auto& p = l[1 + 4 * r + i];
      SCOPED_TRACE("row " + std::to_string(r) + " posting " + std::to_string(i));
      EXPECT_EQ(p.racun, four[i].racun);
      EXPECT_EQ(p.duguje, four[i].duguje ? amount(rows[r].iznos) : platform::decimal());
      EXPECT_EQ(p.potrazuje, four[i].duguje ? platform::decimal() : amount(rows[r].iznos));
      EXPECT_EQ(p.datum, rows[r].datum);
      EXPECT_EQ(p.naziv, "Fiskalna kasa");
      // The grid gives the order key and line number when the line is entered.
      EXPECT_TRUE(p.erbe.is_zero());
      EXPECT_EQ(p.rb, 0);
      EXPECT_EQ(p.imerac, "");
      EXPECT_EQ(p.soje, "");
      EXPECT_EQ(p.skom, "");
      EXPECT_EQ(p.napomena, "");
      EXPECT_EQ(p.codepro.size(), 10u);
      codes.insert(p.codepro);
    }
  EXPECT_EQ(codes.size(), 4 * rows.size());
}

TEST(promet_blagajne, each_row_gives_four_postings_up_to_ukupno_or_the_last_row) {
  const auto& w = blagajna_workbooks::made();
  // Row 9: a date and a currency amount; row 10: a date and a plain
  // number (nothing); row 11: no date, a currency amount; row 12 "Ukupno:"
  // ends the list, or, as "Zbroj", is a row without a date; row 13 a date
  // and an amount below it.
  const std::vector<row> to_ukupno = {{day(2026, 1, 5), "123.45"}, {{}, "7.50"}};
  std::vector<row> to_the_end = to_ukupno;
  to_the_end.push_back({{}, "180.95"});
  to_the_end.push_back({day(2026, 1, 9), "999"});
  struct {
    const char* variant;
    const char* ext;
    const std::vector<row>& rows;
  } cases[] = {{"ukupno", "xlsx", to_ukupno},
               {"ukupno", "xls", to_ukupno},
               {"bez_ukupno", "xlsx", to_the_end},
               {"bez_ukupno", "xls", to_the_end}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + "." + c.ext);
    blagajna t;
    auto out = t.upisi(w.path(c.variant, c.ext));
    ASSERT_TRUE(out.ok()) << out.error().describe();
    EXPECT_EQ(out->redaka, c.rows.size() + 1);  // the plain number's row too
    EXPECT_EQ(out->stavki, 4 * c.rows.size());
    EXPECT_TRUE(out->poruke.empty());
    expect_rows(t.lines(), c.rows);
  }
}

TEST(promet_blagajne, the_sheet_is_read_from_row_9_and_ukupno_there_posts_nothing) {
  testing_support::temp_dir dir;
  const std::string path = dir.file("k.xlsx");
  ASSERT_TRUE(platform::xlsx::write_blank(platform::default_env(), path).ok());
  {
    auto wb = platform::xlsx::workbook::open(path);
    ASSERT_TRUE(wb.ok());
    ASSERT_TRUE(wb->set_text(1, "A8", "datum").ok());
    ASSERT_TRUE(wb->set_text(1, "A9", "  Ukupno  ").ok());
    ASSERT_TRUE(wb->set_text(1, "A10", "x").ok());
    ASSERT_TRUE(wb->save(platform::default_env(), path).ok());
  }
  auto wb = platform::xlsx::workbook::open(path);
  ASSERT_TRUE(wb.ok());
  auto rows = ledger::procitaj_promet_blagajne(*wb);
  ASSERT_TRUE(rows.ok());
  EXPECT_TRUE(rows->empty());
  // "UKUPNO" is not "Ukupno": the rows go on to the last used one.
  ASSERT_TRUE(wb->set_text(1, "A9", "UKUPNO").ok());
  rows = ledger::procitaj_promet_blagajne(*wb);
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(rows->size(), 2u);
}

TEST(promet_blagajne, a_locked_voucher_is_refused_and_nothing_written) {
  const auto& w = blagajna_workbooks::made();
  blagajna t;
  auto out = t.upisi(w.path("ukupno", "xlsx"), true);
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().kind(), platform::error_kind::locked);
  EXPECT_EQ(out.error().message(), "Temeljnica je zaključana");
  EXPECT_EQ(t.lines().size(), 2u);  // not even tidied
  t.b.ws().settings.kortemnal = platform::decimal(2);
  out = t.upisi(w.path("ukupno", "xlsx"), true);
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().message(), "Nalog je zaključan");
}

TEST(promet_blagajne, no_workbook_only_tidies_and_a_bad_one_is_told) {
  blagajna t;
  auto out = t.upisi("");
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out->stavki, 0u);
  expect_rows(t.lines(), {});

  blagajna missing;
  out = missing.upisi(missing.b.file("nema.xlsx"));
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().kind(), platform::error_kind::not_found);
  expect_rows(missing.lines(), {});

  // A file that is there but no workbook changes nothing, not even the
  // blank line.
  blagajna damaged;
  const std::string bad = damaged.b.file("lose.xlsx");
  ASSERT_TRUE(platform::default_env().write_file_atomic(bad, "nije radna knjiga").ok());
  out = damaged.upisi(bad);
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().message(),
            "Datoteka lose.xlsx nije radna knjiga programa Excel (.xlsx). Ništa nije upisano.");
  EXPECT_EQ(damaged.lines().size(), 2u);
}

// Documents LibreOffice writes that are not the cash register's workbook:
// a letter (.docx) and the takings kept as an OpenDocument sheet (.ods).
class strani_dokumenti {
 public:
  std::string path(const char* ext) const { return dir_.file(std::string("dopis.") + ext); }
  static const strani_dokumenti& made() {
    static const strani_dokumenti d;
    return d;
  }

 private:
  strani_dokumenti() {
    platform::env& e = platform::default_env();
    EXPECT_TRUE(e.write_file_atomic(dir_.file("dopis.txt"), "Poštovani,\nšaljemo promet.\n").ok());
    auto fods = e.read_file(std::string(RUZUVIVA_SOURCE_DIR) + "/tests/support/blagajna.fods");
    EXPECT_TRUE(fods.ok());
    if (fods) {
      EXPECT_TRUE(e.write_file_atomic(dir_.file("dopis.fods"), *fods).ok());
    }
    const std::string profil = "-env:UserInstallation=file://" + dir_.file("lo-profil");
    for (const auto& [to, from] : {std::pair{"docx", "dopis.txt"}, std::pair{"ods", "dopis.fods"}}) {
      auto r = testing_support::run({"/usr/bin/soffice", profil, "--headless", "--norestore",
                                     "--convert-to", to, "--outdir", dir_.path(), dir_.file(from)});
      EXPECT_EQ(r.code, 0) << r.out;
      EXPECT_TRUE(e.exists(path(to))) << path(to);
    }
  }
  testing_support::temp_dir dir_;
};

// Garbage, a workbook cut short, documents of other kinds, a workbook of
// no takings and one whose amount is a text: each is told for what it is,
// and no table changes by a byte (the voucher keeps its blank line).
TEST(promet_blagajne, a_file_that_is_no_whole_takings_workbook_is_refused_and_changes_nothing) {
  const auto& w = blagajna_workbooks::made();
  const auto& strani = strani_dokumenti::made();
  platform::env& e = platform::default_env();
  testing_support::temp_dir dir;
  std::string smece(5000, '\0');
  for (size_t i = 0; i < smece.size(); ++i) smece[i] = static_cast<char>((i * 7919 + 13) % 251);
  ASSERT_TRUE(e.write_file_atomic(dir.file("kasa.xlsx"), smece).ok());
  auto cijela = e.read_file(w.path("ukupno", "xlsx"));
  ASSERT_TRUE(cijela.ok());
  ASSERT_TRUE(e.write_file_atomic(dir.file("prekinuta.xlsx"),
                                  cijela->substr(0, cijela->size() / 2))
                  .ok());
  ASSERT_TRUE(e.write_file_atomic(dir.file("racun.xml"),
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<Invoice><ID>43</ID></Invoice>\n")
                  .ok());
  ASSERT_TRUE(platform::xlsx::write_blank(e, dir.file("prazna.xlsx")).ok());
  ASSERT_TRUE(platform::xlsx::write_blank(e, dir.file("tekst.xlsx")).ok());
  {
    auto wb = platform::xlsx::workbook::open(dir.file("tekst.xlsx"));
    ASSERT_TRUE(wb.ok());
    ASSERT_TRUE(wb->set_text(1, "A9", "05.01.2026").ok());
    ASSERT_TRUE(wb->set_text(1, "D9", "1O6,5X").ok());
    ASSERT_TRUE(wb->save(e, dir.file("tekst.xlsx")).ok());
  }
  {
    // The takings workbook with a currency amount no posting holds.
    auto wb = platform::xlsx::workbook::open(w.path("ukupno", "xlsx"));
    ASSERT_TRUE(wb.ok());
    ASSERT_TRUE(wb->set_number(1, "D9", *platform::decimal::parse("12345678901234.5")).ok());
    ASSERT_TRUE(wb->save(e, dir.file("golemo.xlsx")).ok());
  }
  const struct {
    std::string file, poruka;
  } slucajevi[] = {
      {dir.file("kasa.xlsx"),
       "Datoteka kasa.xlsx nije radna knjiga programa Excel (.xlsx). Ništa nije upisano."},
      {dir.file("prekinuta.xlsx"),
       "Datoteka prekinuta.xlsx nije cijela radna knjiga: arhiva je prekinuta ili oštećena. "
       "Spremite je ponovo iz programa blagajne. Ništa nije upisano."},
      {strani.path("docx"),
       "Datoteka dopis.docx je dokument programa Word, a ne radna knjiga programa Excel. Ništa "
       "nije upisano."},
      {strani.path("ods"),
       "Datoteka dopis.ods je dokument OpenDocument (LibreOffice), a ne radna knjiga programa "
       "Excel. Spremite je kao .xlsx. Ništa nije upisano."},
      {dir.file("racun.xml"),
       "Datoteka racun.xml nije radna knjiga programa Excel nego XML dokument (na primjer "
       "e-račun). Ništa nije upisano."},
      {dir.file("prazna.xlsx"),
       "Datoteka prazna.xlsx nema prometa blagajne: od 9. retka prvog lista nijedan redak nema "
       "iznos u valuti u stupcu D. Ništa nije upisano."},
      {dir.file("golemo.xlsx"),
       "Radna knjiga golemo.xlsx: iznos 12.345.678.901.234,50 u ćeliji D9 ne stane u polje duguje "
       "(15 znakova, 2 decimale). Ništa nije upisano."},
      {dir.file("tekst.xlsx"),
       "Radna knjiga tekst.xlsx: Ćelija D9 prvog lista: iznos „1O6,5X“ nije broj. Ništa nije "
       "upisano."},
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.file);
    blagajna t;
    const auto prije = testing_support::table_bytes({t.b.file("")});
    ASSERT_FALSE(prije.empty());
    auto out = t.upisi(c.file);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error().kind(), platform::error_kind::invalid_input);
    EXPECT_EQ(out.error().message(), c.poruka);
    EXPECT_EQ(t.lines().size(), 2u);
    EXPECT_TRUE(testing_support::table_bytes({t.b.file("")}) == prije);
  }
}

// An .xls cut short, which LibreOffice would still read in part, and one
// it reads as text without takings are refused the same way.
TEST(promet_blagajne, an_xls_that_is_no_whole_workbook_is_refused_and_changes_nothing) {
  platform::env& e = platform::default_env();
  testing_support::temp_dir dir;
  const auto& w = blagajna_workbooks::made();
  auto cijela = e.read_file(w.path("ukupno", "xls"));
  ASSERT_TRUE(cijela.ok());
  ASSERT_TRUE(e.write_file_atomic(dir.file("prekinuta.xls"),
                                  cijela->substr(0, cijela->size() / 3))
                  .ok());
  ASSERT_TRUE(e.write_file_atomic(dir.file("popis.xls"), "kruh;mlijeko\njaja;sir\n").ok());
  // Cut by a single sector, the rows stand in what is left.
  ASSERT_TRUE(e.write_file_atomic(dir.file("bez_kraja.xls"),
                                  cijela->substr(0, cijela->size() - 512))
                  .ok());
  const struct {
    const char* ime;
    const char* poruka;
  } slucajevi[] = {
      {"prekinuta.xls",
       "Datoteka prekinuta.xls nije cijela radna knjiga (.xls): datoteka je prekinuta ili "
       "oštećena. Spremite je ponovo iz programa blagajne. Ništa nije upisano."},
      {"bez_kraja.xls",
       "Datoteka bez_kraja.xls nije cijela radna knjiga (.xls): datoteka je prekinuta ili "
       "oštećena. Spremite je ponovo iz programa blagajne. Ništa nije upisano."},
      {"popis.xls",
       "Datoteka popis.xls nema prometa blagajne: od 9. retka prvog lista nijedan redak nema "
       "iznos u valuti u stupcu D. Ništa nije upisano."},
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.ime);
    blagajna t;
    const auto prije = testing_support::table_bytes({t.b.file("")});
    auto out = t.upisi(dir.file(c.ime));
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error().kind(), platform::error_kind::invalid_input);
    EXPECT_EQ(out.error().message(), c.poruka);
    EXPECT_EQ(t.lines().size(), 2u);
    EXPECT_TRUE(testing_support::table_bytes({t.b.file("")}) == prije);
  }
}

// Network mode, two workstations at once, each importing into a voucher
// of its own: every posting stands in the shared table under the code and
// with the values of its workstation's copy.
[[noreturn]] void workstation(const std::string& data, const std::string& program,
                              const std::string& local, const std::string& codedok,
                              const std::string& workbook, const std::string& dump,
                              testing_support::start_together& start) {
  app::workspace ws(platform::default_env(), program, *platform::secret_key::random());
  ws.settings.korputbaze = data;
  ws.settings.korbuffering = true;
  ws.local_dir = local;
  ws.ime_ = "blagajnik";
  auto opened = app::obaze(platform::default_env(), app::obaze_input_of(ws), ws.tables);
  if (!opened.opened) ::_exit(2);
  ws.settings.korputbaze = opened.data_dir;
  // The workstation's own copy of the postings.
  if (!ws.tables.get("promet")->path().starts_with(local)) ::_exit(8);
  if (!start.ready_and_wait()) ::_exit(3);
  auto out =
      ledger::upisi_promet_blagajne(ws, platform::default_programs(), {codedok, false, workbook});
  if (!out || out->stavki != 16 || !out->poruke.empty()) ::_exit(4);
  auto lines = ledger::voucher_lines(ws, codedok);
  if (!lines) ::_exit(5);
  std::string text;
  for (uint32_t n : *lines) {
    auto r = ws.tables.get("promet")->read(n);
    if (!r) ::_exit(6);
    text += r->text("codepro") + "=" + ledger_testing::book::describe(*r) + "\n";
  }
  if (!platform::default_env().write_file_atomic(dump, text).ok()) ::_exit(7);
  ::_exit(0);
}

TEST(promet_blagajne, network_mode_repeats_every_posting_in_the_shared_table) {
  const auto& w = blagajna_workbooks::made();
  ledger_testing::book b;
  const ledger::tem h[] = {b.voucher(1, 1), b.voucher(2, 1)};
  for (const auto& v : h) b.posting(v.codedok, {.racun = "", .erbe = "1", .rb = 1});
  testing_support::start_together start;
  std::vector<pid_t> children;
  for (int i = 0; i < 2; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
      workstation(b.data(), b.program(), b.file("lokalno" + std::to_string(i)), h[i].codedok,
                  w.path("bez_ukupno", i == 0 ? "xlsx" : "xls"),
                  b.file("stavke" + std::to_string(i)), start);
    children.push_back(pid);
  }
  EXPECT_TRUE(start.go(2));
  for (pid_t pid : children) {
    int st = 0;
    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
  }
  const auto shared = b.shared_lines();
  std::set<std::string> codes;
  for (int i = 0; i < 2; ++i) {
    auto dump = platform::default_env().read_file(b.file("stavke" + std::to_string(i)));
    ASSERT_TRUE(dump.ok());
    std::map<std::string, std::string> local;
    std::istringstream in(*dump);
    for (std::string l; std::getline(in, l);)
      if (!l.empty()) local[l.substr(0, l.find('='))] = l.substr(l.find('=') + 1);
    // The blank line went in both copies; four rows of four postings.
    EXPECT_EQ(local.size(), 16u);
    std::map<std::string, std::string> theirs;
    for (const auto& [code, d] : shared)
      if (d.starts_with(h[i].codedok + "|")) theirs[code] = d;
    EXPECT_EQ(theirs, local) << i;
    for (const auto& [code, d] : local) codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 32u);
}

}  // namespace
