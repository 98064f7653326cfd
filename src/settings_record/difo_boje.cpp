/*
 * Converts between colour numbers and their components and gives access to the four window colours
 * by number, by name or as a whole scheme. Changes stay in the `boje` passed in; nothing is saved
 * here.
 */
#include "settings_record/difo_boje.h"

namespace settings {

rgb colour_components(const platform::decimal& colour) {
  auto n = colour.to_int64();
  if (!n || *n < 0 || *n > 0xFFFFFF) return {};
  // Red is the lowest byte: 1543167 gives red 255, green 139, blue 23.
  return {static_cast<int>(*n & 0xFF), static_cast<int>((*n >> 8) & 0xFF),
          static_cast<int>((*n >> 16) & 0xFF)};
}

platform::decimal colour_number(const rgb& c) {
  // The components are not checked; a red of 256 would give the same number as a green of 1.
  return platform::decimal(static_cast<int64_t>(c.red) + 256 * static_cast<int64_t>(c.green) +
                           65536 * static_cast<int64_t>(c.blue));
}

platform::decimal* colour_of(boje& b, int n) {
  switch (n) {
    case 1:
      return &b.boja1;
    case 2:
      return &b.boja2;
    case 3:
      return &b.boja3;
    case 4:
      return &b.boja4;
    default:
      return nullptr;
  }
}

const platform::decimal* colour_of(const boje& b, int n) {
  // The cast only lets both overloads share one switch; nothing is written through it.
  return colour_of(const_cast<boje&>(b), n);
}

int colour_index(std::string_view name) {
  // "boja5" and "boja12" give 0, for which colour_of returns nullptr.
  if (name.size() == 5 && name.substr(0, 4) == "boja" && name[4] >= '1' && name[4] <= '4')
    return name[4] - '0';
  return 0;
}

const std::vector<colour_scheme>& colour_schemes() {
  static const std::vector<colour_scheme> schemes = {
      {"sunshine", {1543167, 1028093, 6076098, 8437759}},
      {"earth", {7572955, 9296881, 9743292, 10271706}},
      {"aquaria", {16626828, 16244595, 10792588, 11922857}},
      {"rosie", {8867314, 3355647, 9666815, 11772892}},
      {"forest", {1943561, 3074834, 8962695, 8845426}},
      {"veggie", {8437760, 33023, 4226944, 11730943}},
  };
  return schemes;
}

const colour_scheme* find_scheme(std::string_view name) {
  for (const auto& s : colour_schemes())
    if (s.name == name) return &s;
  return nullptr;
}

void apply_scheme(boje& b, const colour_scheme& s) {
  // The loop stays within 1 to 4, so colour_of cannot return nullptr here.
  for (int i = 1; i <= 4; ++i) *colour_of(b, i) = platform::decimal(s.colours[i - 1]);
}

}  // namespace settings
