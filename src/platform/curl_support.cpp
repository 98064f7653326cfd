#include "platform/curl_support.h"

#include <algorithm>
#include <mutex>

#include <curl/curl.h>

namespace platform::curl_support {

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool valid_host(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto hex = [&](char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
  // An IPv6 address has at least two colons; "name:465" is a name with a
  // port, which belongs in the port.
  if (std::count(host.begin(), host.end(), ':') >= 2)
    return std::all_of(host.begin(), host.end(),
                       [&](char c) { return hex(c) || c == ':' || c == '.'; });
  return std::all_of(host.begin(), host.end(), [&](char c) {
    return digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-';
  });
}

}  // namespace platform::curl_support
