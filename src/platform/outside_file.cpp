/*
 * Takes a file into memory only after checking its size against a bound, words that bound for the
 * refusal, and tells XML from other content by its first bytes.
 */
#include "platform/outside_file.h"

namespace platform {

std::string size_text(uint64_t bytes) {
  constexpr uint64_t mb = uint64_t{1} << 20;
  // Only whole megabytes are shortened: 67108864 gives "64 MB", while 1572864 stays in bytes.
  if (bytes >= mb && bytes % mb == 0) return std::to_string(bytes / mb) + " MB";
  return std::to_string(bytes) + " bajtova";
}

result<std::string> read_outside_file(env& e, const std::string& path, uint64_t largest) {
  auto f = e.open(path, open_mode::read);
  if (!f) return f.error();
  auto size = (*f)->size();
  if (!size) return size.error();
  if (*size > largest)
    return status(
        error_kind::invalid_input,
        "Datoteka " + file_name(path) + " je prevelika: ima više od " + size_text(largest) + ".",
        path);
  std::string out(static_cast<size_t>(*size), '\0');
  auto n = (*f)->read_at(0, out.data(), out.size());
  if (!n) return n.error();
  // Fewer bytes may arrive than size() promised; the zero filling behind them is cut off.
  out.resize(*n);
  return out;
}

bool looks_like_xml(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const size_t i = bytes.find_first_not_of(" \t\r\n");
  return i != std::string_view::npos && bytes[i] == '<';
}

}  // namespace platform
