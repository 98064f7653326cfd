// libFuzzer target: the input read as a memory-variable file. Nothing may
// crash or read out of bounds; damaged input must come back as an error. What
// reads as good must write back, and that file must read back to the same
// variables and write to the same bytes again: a settings file saved after a
// restore never changes what it holds.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/memfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto first = platform::read_mem(bytes, "fuzz.mem");
  if (!first) return 0;
  auto written = platform::write_mem(*first);
  if (!written) __builtin_trap();
  auto second = platform::read_mem(*written, "fuzz.mem");
  if (!second || second->size() != first->size()) __builtin_trap();
  for (size_t i = 0; i < first->size(); ++i) {
    const auto& [name, value] = (*first)[i];
    const auto& [name2, value2] = (*second)[i];
    if (name != name2 || !(value == value2)) __builtin_trap();
    if (value.kind == platform::mem_kind::number &&
        value.number.to_string() != value2.number.to_string())
      __builtin_trap();
  }
  auto again = platform::write_mem(*second);
  if (!again || *again != *written) __builtin_trap();
  return 0;
}
