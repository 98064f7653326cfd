// Inputs the fuzz target of the table engine found worth keeping: each must
// still be read, or refused, without a crash.
#include <gtest/gtest.h>

#include "support/dbf_harness.h"
#include "support/temp_dir.h"

TEST(fuzz_cases, every_kept_input_is_read_or_refused_safely) {
  platform::env& e = platform::default_env();
  const std::string dir = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/platform/dbf/fuzz_cases";
  auto files = e.list(dir);
  ASSERT_TRUE(files.ok());
  ASSERT_FALSE(files->empty());
  for (const auto& f : *files) {
    SCOPED_TRACE(f.name);
    auto bytes = e.read_file(platform::join_path(dir, f.name));
    ASSERT_TRUE(bytes.ok());
    testing_support::temp_dir work;
    testing_support::read_everything(work.path(), reinterpret_cast<const uint8_t*>(bytes->data()),
                                     bytes->size());
  }
}
