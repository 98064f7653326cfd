// What the file layer tells the user when the system refuses a file.
#include "platform/env.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
