// Hashing for maps keyed by std::string that are looked up with a
// string_view (a code read from a record's bytes), so that a lookup makes
// no string of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace platform {

// For std::unordered_map<std::string, T, string_hash, std::equal_to<>>.
struct string_hash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace platform
