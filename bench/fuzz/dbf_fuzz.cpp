// libFuzzer target of the table engine: see tests/support/dbf_harness.h.
// Inputs worth keeping go to tests/platform/dbf/fuzz_cases, which a test
// replays.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "support/dbf_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    std::string d = "/tmp/dbf-fuzz-" + std::to_string(::getpid());
    (void)platform::default_env().make_dirs(d);
    return d;
  }();
  testing_support::read_everything(dir, data, size);
  return 0;
}
