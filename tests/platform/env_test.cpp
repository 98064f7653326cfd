// What the file layer tells the user when the system refuses a file.
#include "platform/env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <unistd.h>

#include "support/temp_dir.h"

namespace {

using platform::open_mode;

// The words the system itself uses for these errors; none may reach the
// user's message (they stay in the context, for the log).
bool has_system_words(const std::string& s) {
  for (const char* w : {"No such", "directory", "Not a", "too long", "Is a", "denied"})
    if (s.find(w) != std::string::npos) return true;
  return false;
}

TEST(env, a_refused_open_is_said_in_croatian_and_the_system_words_go_to_the_context) {
  testing_support::temp_dir dir;
  ASSERT_TRUE(platform::default_env().write_file_atomic(dir.file("obicna.txt"), "x").ok());
  ASSERT_TRUE(platform::default_env().make_dirs(dir.file("mapa")).ok());
  struct row {
    const char* name;
    std::string path;
    open_mode mode;
    const char* said;
  };
  const row rows[] = {
      {"missing file", dir.file("nema.dbf"), open_mode::read, "Datoteka ne postoji: "},
      {"a folder where the file should be", dir.file("mapa"), open_mode::read_write,
       "Na mjestu datoteke je mapa: "},
      {"a file where a folder should be", dir.file("obicna.txt/promet.dbf"), open_mode::replace,
       "Mapa datoteke ne postoji: "},
      {"a name longer than the system takes", dir.file(std::string(300, 'a')), open_mode::replace,
       "Naziv datoteke je predugačak: "},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto f = platform::default_env().open(r.path, r.mode);
    ASSERT_FALSE(f.ok());
    const std::string m = f.error().message();
    EXPECT_EQ(m.rfind(r.said, 0), 0u) << m;
    EXPECT_NE(m.find(r.path), std::string::npos) << m;
    EXPECT_FALSE(has_system_words(m)) << m;
    EXPECT_TRUE(has_system_words(f.error().describe())) << f.error().describe();
  }
}

// A folder's entries tell folders from files as the entries' own types say,
// and a link as what it leads to: a link to a folder is a folder, a link to
// a file or to nothing is not.
TEST(env, a_listing_tells_folders_from_files_through_links_too) {
  testing_support::temp_dir dir;
  platform::env& e = platform::default_env();
  ASSERT_TRUE(e.write_file_atomic(dir.file("promet.dbf"), "x").ok());
  ASSERT_TRUE(e.make_dirs(dir.file("lani")).ok());
  ASSERT_EQ(::symlink(dir.file("lani").c_str(), dir.file("veza_mape").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("promet.dbf").c_str(), dir.file("veza_datoteke").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("nema").c_str(), dir.file("prazna_veza").c_str()), 0);
  auto listed = e.list(dir.path());
  ASSERT_TRUE(listed.ok()) << listed.error().describe();
  std::vector<std::pair<std::string, bool>> got;
  for (const auto& d : *listed) got.push_back({d.name, d.is_dir});
  std::sort(got.begin(), got.end());
  const std::vector<std::pair<std::string, bool>> want = {{"lani", true},
                                                          {"prazna_veza", false},
                                                          {"promet.dbf", false},
                                                          {"veza_datoteke", false},
                                                          {"veza_mape", true}};
  EXPECT_EQ(got, want);
}

}  // namespace
