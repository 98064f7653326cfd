// What a button tells whose work is not part of the program yet.
#pragma once

#include <string>
#include <string_view>

namespace app::ui {

// "<sto> dolazi u sljedećoj verziji programa." ("Promet računa dolazi …").
inline std::string dolazi_kasnije(std::string_view sto) {
  return std::string(sto) + " dolazi u sljedećoj verziji programa.";
}

// The same of several things: "<sto> dolaze u sljedećoj verziji programa."
inline std::string dolaze_kasnije(std::string_view sto) {
  return std::string(sto) + " dolaze u sljedećoj verziji programa.";
}

}  // namespace app::ui
