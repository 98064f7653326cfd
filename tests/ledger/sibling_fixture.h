// Tables of the sibling programs for the takeover tests, made and read back
// by Debian's python3-dbf (sibling_dbf.py), as those programs write them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/env.h"
#include "support/run.h"
#include "support/xbase.h"

namespace sibling_testing {

inline const std::string script = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/ledger/sibling_dbf.py";

// Writes table `path` with python3-dbf: `fields` its field specs, `rows` a
// JSON list of objects.
inline void make(const std::string& path, const std::string& fields, const std::string& rows) {
  const size_t slash = path.find_last_of('/');
  ASSERT_TRUE(platform::default_env().make_dirs(path.substr(0, slash)).ok());
  auto r = testing_support::run({testing_support::debian_python(), script, "make", path, fields, rows});
  ASSERT_EQ(r.code, 0) << r.out;
}

// Writes the memory-variable file `path` byte by byte (sibling_dbf.py mem):
// `values` a JSON object of names to texts.
inline void mem(const std::string& path, const std::string& values) {
  auto r = testing_support::run({testing_support::debian_python(), script, "mem", path, values});
  ASSERT_EQ(r.code, 0) << r.out;
}

// Every record of `path` as python3-dbf reads it ("*" before a deleted one).
inline std::vector<std::string> dump(const std::string& path) {
  auto r = testing_support::run({testing_support::debian_python(), script, "dump", path});
  EXPECT_EQ(r.code, 0) << r.out;
  auto l = testing_support::lines(r.out);
  while (!l.empty() && l.back().empty()) l.pop_back();
  return l;
}

// The value of `field` in a dumped record, and the record without it.
inline std::string value(std::string line, const std::string& field) {
  if (line.starts_with("*")) line.erase(0, 1);
  const std::string key = field + "=";
  size_t at = line.starts_with(key) ? 0 : line.find("|" + key);
  if (at == std::string::npos) return "?";
  at += line.starts_with(key) ? key.size() : key.size() + 1;
  return line.substr(at, line.find('|', at) - at);
}
inline std::string without(std::string line, const std::vector<std::string>& fields) {
  for (const auto& f : fields) {
    const std::string v = value(line, f);
    if (v == "?") continue;
    const std::string part = f + "=" + v;
    const size_t at = line.find(part);
    line.erase(at, part.size());
  }
  return line;
}

// Every record of `before` and `after` alike but for `fields`.
inline void only_changed(const std::vector<std::string>& before,
                         const std::vector<std::string>& after,
                         const std::vector<std::string>& fields) {
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(without(before[i], fields), without(after[i], fields)) << "record " << i + 1;
}

// The cash desk's tables: the fields of "kur.dbf" or "kir.dbf".
inline std::string blagajna_fields(const std::string& kind) {
  std::string f = "code" + kind + " C(10); broj" + kind + " N(10,0); datum" +
                  (kind == "kur" ? "ufa" : "ifa") +
                  " D; knjizeno L; codedok C(8); skom C(10); komitent C(40); napomena C(254)";
  for (int n = 1; n <= 8; ++n) {
    const std::string k = std::to_string(n);
    f += n == 1 ? "; soje C(10)" : "; soje" + k + " C(10)";
    f += "; racund" + k + " C(10); racunp" + k + " C(10); iznos" + k + " N(15,2); poz" + k +
         " C(10)";
  }
  return f;
}

}  // namespace sibling_testing
