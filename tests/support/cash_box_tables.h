// The tables of the cash-box program (`kur` receipts, `kir` payments) as
// the other program writes them, made and read by Debian's python3-dbf
// through blagajna.py.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/env.h"
#include "support/run.h"
#include "support/xbase.h"

namespace testing_support {

inline std::string cash_box_script() {
  return std::string(RUZUVIVA_SOURCE_DIR) + "/tests/support/blagajna.py";
}

// Writes the table `kind` ("kur" or "kir") into `dir` (made when missing)
// with the documents `docs`, in the script's JSON (blagajna.py).
inline void write_cash_box(const std::string& dir, const char* kind, const std::string& docs) {
  ASSERT_TRUE(platform::default_env().make_dirs(dir).ok());
  auto r = run({debian_python(), cash_box_script(), dir + "/" + kind + ".dbf", kind, docs});
  ASSERT_EQ(r.code, 0) << r.out;
}

// "code|T|voucher" of every document of the table `kind` in `dir`, as
// python3-dbf reads them.
inline std::vector<std::string> cash_box_marks(const std::string& dir, const char* kind) {
  auto r = run({debian_python(), cash_box_script(), dir + "/" + kind + ".dbf", kind, "--marks"});
  EXPECT_EQ(r.code, 0) << r.out;
  return lines(r.out);
}

}  // namespace testing_support
