// The window colours on the page "boje": the four colours of "boja.mem",
// one at a time or as one of six ready schemes.
//
// A colour is a whole number: red + 256 × green + 65536 × blue, each 0 to
// 255. Every change is written to "boja.mem" at once by the caller
// (store::save_boje), whatever the organisation name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/decimal.h"
#include "settings_record/record.h"

namespace settings {

struct rgb {
  int red = 0, green = 0, blue = 0;
  friend bool operator==(const rgb&, const rgb&) = default;
};

// The components of a colour number; a number outside 0 to 16777215 (or
// not whole) gives black.
rgb colour_components(const platform::decimal& colour);
platform::decimal colour_number(const rgb& c);

// The colour `boja1` to `boja4` by its number 1 to 4; nullptr otherwise.
platform::decimal* colour_of(boje& b, int n);
const platform::decimal* colour_of(const boje& b, int n);
// The number of a colour's name ("boja3" gives 3), 0 for another name.
int colour_index(std::string_view name);

struct colour_scheme {
  std::string_view name;  // the button's caption
  std::array<int64_t, 4> colours;
};

// "sunshine", "earth", "aquaria", "rosie", "forest", "veggie".
const std::vector<colour_scheme>& colour_schemes();
// The scheme of that caption, nullptr when there is none.
const colour_scheme* find_scheme(std::string_view name);
void apply_scheme(boje& b, const colour_scheme& s);

}  // namespace settings
