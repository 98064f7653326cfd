// Workbooks of a fiscal cash register's daily takings as LibreOffice writes
// them: the flat-ODS fixture blagajna.fods (rows from 9: a date and a
// currency amount; a date and a plain number; no date and a currency
// amount; "Ukupno:"; a row below it) and its variant without "Ukupno"
// (that row's column A reads "Zbroj"), each converted headless to ".xlsx"
// and to ".xls", once for the test program.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/env.h"
#include "platform/text.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace testing_support {

class blagajna_workbooks {
 public:
  // "ukupno" or "bez_ukupno", with "xlsx" or "xls".
  std::string path(const std::string& variant, const std::string& ext) const {
    return dir_.file(variant + "." + ext);
  }
  const std::string& folder() const { return dir_.path(); }

  static const blagajna_workbooks& made() {
    static const blagajna_workbooks w;
    return w;
  }

 private:
  blagajna_workbooks() {
    platform::env& e = platform::default_env();
    auto fods = e.read_file(std::string(RUZUVIVA_SOURCE_DIR) + "/tests/support/blagajna.fods");
    EXPECT_TRUE(fods.ok());
    if (!fods) return;
    std::string without = *fods;
    const size_t at = without.find("Ukupno:");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) without.replace(at, 7, "Zbroj");
    EXPECT_TRUE(e.write_file_atomic(dir_.file("ukupno.fods"), *fods).ok());
    EXPECT_TRUE(e.write_file_atomic(dir_.file("bez_ukupno.fods"), without).ok());
    for (const char* to : {"xlsx", "xls"}) {
      auto r = run({"/usr/bin/soffice", "-env:UserInstallation=file://" + dir_.file("lo-profil"),
                    "--headless", "--norestore", "--convert-to", to, "--outdir", dir_.path(),
                    dir_.file("ukupno.fods"), dir_.file("bez_ukupno.fods")});
      EXPECT_EQ(r.code, 0) << r.out;
      for (const char* v : {"ukupno", "bez_ukupno"})
        EXPECT_TRUE(e.exists(path(v, to))) << path(v, to);
    }
  }

  temp_dir dir_;
};

}  // namespace testing_support
