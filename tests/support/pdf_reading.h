// Reading written PDF documents back with Debian's poppler-utils, as a
// viewer would: the text of their pages and how many pages they have.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/run.h"

namespace testing_support {

// The text of every page of `pdf`, laid out as printed (pdftotext -layout).
inline std::string pdf_text(const std::string& pdf) {
  auto r = run({"/usr/bin/pdftotext", "-layout", pdf, "-"});
  EXPECT_EQ(r.code, 0) << pdf;
  return r.out;
}

// How many pages `pdf` has (pdfinfo); -1 when it does not say.
inline int pdf_pages(const std::string& pdf) {
  auto r = run({"/usr/bin/pdfinfo", pdf});
  EXPECT_EQ(r.code, 0) << pdf;
  const size_t at = r.out.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(r.out.substr(at + 6));
}

}  // namespace testing_support
