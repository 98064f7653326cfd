// The field families of the invoice books and the partners' templates, one
// field per invoice line (`racund1` ... `racundb`).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace registers::detail {

// The suffixes of an incoming invoice's twelve lines and an outgoing
// invoice's eight, in line order: the field families of the invoice books
// and the partners' templates (`racund1` ... `racundb`).
inline constexpr std::string_view kur_lines[] = {"1", "2", "3", "4", "5", "6",
                                                 "7", "8", "9", "0", "a", "b"};
inline constexpr std::string_view kir_lines[] = {"1", "2", "3", "4", "5", "6", "7", "8"};

// Appends head + suffix + tail for each line. With `first_bare` the first
// line has no suffix (`soje`, `soje2` ...; `sojekur`, `soje2kur` ...).
template <size_t n>
void add_family(std::vector<std::string>& out, std::string_view head,
                const std::string_view (&lines)[n], std::string_view tail = "",
                bool first_bare = false) {
  for (auto s : lines)
    out.push_back(std::string(head) + (first_bare && s == lines[0] ? "" : std::string(s)) +
                  std::string(tail));
}

}  // namespace registers::detail
