// The demo data set generator: the folder it writes is read back by
// Debian's python3-dbf, whose checker holds the books to their rules
// (balanced vouchers, known accounts, valid OIBs and IBANs, invoice links
// that name real invoices, payments that match the books); a folder that
// holds data is refused; a failed run leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demodata_lib.h"
#include "platform/env.h"
#include "platform/memfile.h"
#include "platform/secret.h"
#include "platform/xlsx.h"
#include "settings_record/files.h"
#include "support/faulty_env.h"
#include "support/file_bytes.h"
#include "support/run.h"
#include "support/temp_dir.h"
#include "tax/provjera_zaglavlja.h"

using platform::default_env;
using testing_support::file_bytes;
using testing_support::run;
using testing_support::temp_dir;

namespace {

const std::string checker = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/tools/demodata_check.py";
const std::string program = std::string(RUZUVIVA_BINARY_DIR) + "/tools/demodata";

std::string setting(const platform::mem_variables& vars, const char* name) {
  const platform::mem_value* v = platform::find_mem(vars, name);
  return v ? v->text : std::string("(nema)");
}

// A table's bytes without the date of its last update (header bytes 1 to
// 3), which is the day the generator ran.
std::string table_bytes(const std::string& path) {
  std::string b = file_bytes(path);
  if (b.size() > 4) b.replace(1, 3, "   ");
  return b;
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> out;
  if (auto entries = default_env().list(dir))
    for (const auto& d : *entries) out.push_back(d.name);
  std::sort(out.begin(), out.end());
  return out;
}

demodata::options options_for(const std::string& dir, uint64_t postings, int year, uint64_t seed) {
  demodata::options o;
  o.out = dir;
  o.postings = postings;
  o.year = year;
  o.seed = seed;
  return o;
}

}  // namespace

TEST(demodata, data_sets_pass_the_checks_of_an_outside_reader) {
  struct row {
    const char* name;
    uint64_t postings;
    int year;
    uint64_t seed;
  } rows[] = {
      {"the default size of the working year", 3000, 2026, 11},
      // Fewer postings than the fixed vouchers of a year make: those and a
      // few invoices.
      {"a tiny set in a leap year", 100, 2024, 3},
      {"a larger set, invoice batches split", 40000, 2027, 8},
  };
  for (const auto& x : rows) {
    SCOPED_TRACE(x.name);
    temp_dir tmp;
    // The folder and its parent do not exist yet.
    const std::string dir = tmp.file("nova/podaci");
    auto s = demodata::generate(default_env(), options_for(dir, x.postings, x.year, x.seed));
    ASSERT_TRUE(s.ok()) << s.error().describe();
    if (x.postings >= 1000) {
      EXPECT_GE(s->postings, x.postings * 9 / 10);
      EXPECT_LE(s->postings, x.postings * 11 / 10);
    } else {
      EXPECT_GE(s->postings, 300u);
    }
    EXPECT_GT(s->incoming, 0u);
    EXPECT_GT(s->outgoing, 0u);
    EXPECT_GE(s->accounts, 200u);
    EXPECT_GE(s->partners, 50u);

    // The settings name the school and point at the folder.
    ASSERT_EQ(s->settings_file, dir + "/KORISNIK.MEM");
    auto vars = platform::load_mem(default_env(), s->settings_file);
    ASSERT_TRUE(vars.ok()) << vars.error().describe();
    EXPECT_EQ(setting(*vars, "korime1").rfind("Osnovna škola ", 0), 0u)
        << setting(*vars, "korime1");
    EXPECT_EQ(setting(*vars, "korgodina"), std::to_string(x.year));
    EXPECT_EQ(setting(*vars, "korputbaze"), dir);
    EXPECT_FALSE(setting(*vars, "kormjesto").empty());
    EXPECT_FALSE(setting(*vars, "korime2").empty());
    // The tax e-forms' headers take what the settings hold: the street,
    // the house number, the post code and the place each in its own field.
    EXPECT_EQ(setting(*vars, "korime2"), "Ulica Petra Preradovića");
    EXPECT_EQ(setting(*vars, "korime2b"), "2");
    EXPECT_EQ(setting(*vars, "korzip"), "33000");
    EXPECT_EQ(setting(*vars, "kormjesto"), "Virovitica");
    settings::record kor;
    std::vector<platform::status> upozorenja;
    ASSERT_TRUE(settings::store(default_env(), dir, *platform::secret_key::random())
                    .restore_file(kor, s->settings_file, upozorenja)
                    .ok());
    for (tax::eobrazac f : {tax::eobrazac::pdv, tax::eobrazac::ura, tax::eobrazac::opz})
      EXPECT_EQ(tax::nedostaci_zaglavlja(kor, f), std::vector<std::string>{});

    auto check =
        run({testing_support::debian_python(), checker, dir, std::to_string(x.year),
             setting(*vars, "koroib"), setting(*vars, "koriban"), setting(*vars, "korkontakt")});
    EXPECT_EQ(check.code, 0) << check.out;
    EXPECT_NE(check.out.find("ok postings=" + std::to_string(s->postings) + " "), std::string::npos)
        << check.out;
    // Some suppliers price in US dollars: their invoices carry the amount
    // in dollars and the rate, which the reader holds against each other.
    if (x.postings >= 1000) {
      const size_t at = check.out.find("strana_valuta=");
      ASSERT_NE(at, std::string::npos) << check.out;
      EXPECT_GT(std::stoi(check.out.substr(at + 14)), 0) << check.out;
      // The school pays some suppliers in instalments within the year.
      const size_t obroci = check.out.find("kur_u_obrocima=");
      ASSERT_NE(obroci, std::string::npos) << check.out;
      EXPECT_GT(std::stoi(check.out.substr(obroci + 15)), 0) << check.out;
    }

    // Last year's books of the same school, where `korputlane` points.
    EXPECT_EQ(setting(*vars, "korputlane"), dir + "/lani/");
    auto prior =
        run({testing_support::debian_python(), checker, dir + "/lani", std::to_string(x.year - 1),
             setting(*vars, "koroib"), setting(*vars, "koriban"), setting(*vars, "korkontakt")});
    EXPECT_EQ(prior.code, 0) << prior.out;
    EXPECT_NE(prior.out.find("ok postings=" + std::to_string(s->last_year_postings) + " "),
              std::string::npos)
        << prior.out;

    // The blank templates of new documents, whole packages.
    for (const char* tpl : {"/obrasci/prazno.docx", "/obrasci/prazno.xlsx"}) {
      auto unzip = run({"/usr/bin/python3", "-c",
                        "import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() "
                        "is not None)",
                        dir + tpl});
      EXPECT_EQ(unzip.code, 0) << tpl;
    }
    // A workbook for every statement the program fills, where the windows
    // look for it, with the sheets the fills write; the chooser of the
    // statements opens there.
    EXPECT_EQ(setting(*vars, "kordirproracxls"), dir + "/obrasci/");
    const std::pair<const char*, int> workbooks[] = {
        {"Prorac.xlsx", 10},        {"Proracun.xlsx", 10},      {"Raniji.xlsx", 10},
        {"Neprofitne.xlsx", 10},    {"Lika.xlsx", 3},           {"aktivnost.xlsx", 1},
        {"prras_sdz.xlsx", 2},      {"prras_7_grupa.xlsx", 2},  {"prras_3_grupe.xlsx", 2},
        {"prras_4_grupe_stari.xlsx", 2}, {"PDV18.xlsx", 1},
    };
    for (auto [name, sheets] : workbooks) {
      SCOPED_TRACE(name);
      auto wb = platform::xlsx::workbook::open(dir + "/obrasci/" + name);
      ASSERT_TRUE(wb.ok()) << wb.error().describe();
      EXPECT_GE(wb->sheet_count(), sheets);
    }
  }
}

TEST(demodata, the_same_seed_gives_the_same_data_set) {
  temp_dir tmp;
  auto a = demodata::generate(default_env(), options_for(tmp.file("a"), 1500, 2026, 5));
  auto b = demodata::generate(default_env(), options_for(tmp.file("b"), 1500, 2026, 5));
  auto c = demodata::generate(default_env(), options_for(tmp.file("c"), 1500, 2026, 6));
  ASSERT_TRUE(a.ok() && b.ok() && c.ok());
  for (const char* file : {"promet.dbf", "tem.dbf", "kur.dbf", "kur.fpt", "kir.dbf", "kom.dbf",
                           "kpl.dbf", "vod.dbf", "proracun.dbf", "fpl.dbf", "ioi.dbf", "oje.dbf",
                           "ucenici/ljudi.dbf",
                           "ucenici/obracun.dbf"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(table_bytes(tmp.file(std::string("a/") + file)),
              table_bytes(tmp.file(std::string("b/") + file)));
  }
  // The plans' and the budget's line files, named after their codes.
  int line_files = 0;
  for (const std::string& name : names_in(tmp.file("a"))) {
    if (name.size() != 15 || !name.ends_with(".dbf") ||
        !(name.starts_with("pr") || name.starts_with("ra")))
      continue;
    SCOPED_TRACE(name);
    ++line_files;
    EXPECT_EQ(table_bytes(tmp.file("a/" + name)), table_bytes(tmp.file("b/" + name)));
  }
  EXPECT_EQ(line_files, 6);
  EXPECT_NE(table_bytes(tmp.file("a/promet.dbf")), table_bytes(tmp.file("c/promet.dbf")));
  auto va = platform::load_mem(default_env(), a->settings_file);
  auto vb = platform::load_mem(default_env(), b->settings_file);
  ASSERT_TRUE(va.ok() && vb.ok());
  for (const char* name : {"korime1", "koroib", "koriban", "korziro"})
    EXPECT_EQ(setting(*va, name), setting(*vb, name)) << name;
}

TEST(demodata, a_folder_that_holds_data_is_refused_and_left_alone) {
  struct row {
    const char* file;
    const char* named;  // the file the message names
  } rows[] = {
      {"promet.dbf", "promet.dbf"},
      {"PROMET.DBF", "promet.dbf"},
      {"kpl.dbf", "kpl.dbf"},
      {"KORISNIK.MEM", "KORISNIK.MEM"},
  };
  for (const auto& x : rows) {
    SCOPED_TRACE(x.file);
    temp_dir tmp;
    const std::string dir = tmp.file("podaci");
    ASSERT_TRUE(default_env().make_dirs(dir).ok());
    const std::string existing = dir + "/" + x.file;
    ASSERT_TRUE(default_env().write_file_atomic(existing, "prave knjige").ok());
    auto s = demodata::generate(default_env(), options_for(dir, 500, 2026, 1));
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().kind(), platform::error_kind::invalid_input);
    EXPECT_NE(s.error().message().find(x.named), std::string::npos) << s.error().message();
    EXPECT_EQ(names_in(dir), std::vector<std::string>{x.file});
    EXPECT_EQ(file_bytes(existing), "prave knjige");
  }
}

TEST(demodata, a_failed_run_leaves_the_folder_as_it_was) {
  // Count the writes of a whole run, then fill the disk at the first, one in
  // the middle of the postings and the last (the settings file). (A single
  // failed write of keys alone is mended: its records are kept and the
  // index file built anew.)
  temp_dir tmp;
  testing_support::faulty_env counting;
  ASSERT_TRUE(demodata::generate(counting, options_for(tmp.file("cijeli"), 800, 2026, 2)).ok());
  const int writes = counting.writes_seen();
  ASSERT_GT(writes, 1000);
  for (int fail_at : {1, writes / 2, writes}) {
    for (bool folder_exists : {false, true}) {
      SCOPED_TRACE("write " + std::to_string(fail_at) + (folder_exists ? ", folder exists" : ""));
      temp_dir t;
      const std::string dir = t.file("podaci");
      if (folder_exists) {
        ASSERT_TRUE(default_env().make_dirs(dir).ok());
        ASSERT_TRUE(default_env().write_file_atomic(dir + "/biljeske.txt", "moje").ok());
      }
      testing_support::faulty_env e;
      e.fill_after(fail_at);
      auto s = demodata::generate(e, options_for(dir, 800, 2026, 2));
      ASSERT_FALSE(s.ok());
      EXPECT_EQ(s.error().kind(), platform::error_kind::io) << s.error().describe();
      if (folder_exists)
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"biljeske.txt"});
      else
        EXPECT_FALSE(default_env().exists(dir));
    }
  }
}

TEST(demodata, the_program_reports_by_its_exit_status) {
  temp_dir tmp;
  const std::string dir = tmp.file("podaci");
  struct row {
    const char* name;
    std::vector<std::string> args;
    int code;
  } rows[] = {
      {"a new folder", {"--out", dir, "--postings", "400", "--seed", "4"}, 0},
      {"the same folder again", {"--out", dir}, 1},
      {"a year out of range", {"--out", tmp.file("druga"), "--year", "1999"}, 1},
      {"no folder", {"--postings", "400"}, 2},
      {"a count that is no number", {"--out", tmp.file("treca"), "--postings", "puno"}, 2},
      {"an unknown option", {"--out", tmp.file("cetvrta"), "--brzo", "da"}, 2},
      {"an option without its value", {"--out"}, 2},
  };
  for (const auto& x : rows) {
    SCOPED_TRACE(x.name);
    std::vector<std::string> args = {program};
    args.insert(args.end(), x.args.begin(), x.args.end());
    auto r = run(args);
    EXPECT_EQ(r.code, x.code) << r.out;
  }
  EXPECT_TRUE(default_env().exists(dir + "/promet.dbf"));
  EXPECT_FALSE(default_env().exists(tmp.file("druga")));
}
