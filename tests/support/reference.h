// The published schemas, validators and example documents beside the
// repository (../shared/reference, or RUZUVIVA_REFERENCE). Tests that need
// them skip, saying why, where they are missing.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testing_support {

// The folder of the reference files; empty when there is none.
inline std::string reference_dir() {
  if (const char* p = std::getenv("RUZUVIVA_REFERENCE")) return p;
  for (std::string p : {std::string(RUZUVIVA_SOURCE_DIR) + "/../shared/reference",
                        std::string(RUZUVIVA_SOURCE_DIR) + "/../../shared/reference",
                        std::string("/work/shared/reference")})
    if (::access((p + "/README.md").c_str(), R_OK) == 0) return p;
  return {};
}

#define REQUIRE_REFERENCE()                                                              \
  do {                                                                                   \
    if (testing_support::reference_dir().empty())                                        \
      GTEST_SKIP() << "the reference files (shared/reference) are not beside the sources"; \
  } while (0)

}  // namespace testing_support
