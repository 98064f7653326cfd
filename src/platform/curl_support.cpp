#include "platform/curl_support.h"

#include <algorithm>

#include "platform/run_time_library.h"

namespace platform::curl_support {

namespace {

// The functions of libcurl's run-time library; nullptr when one is missing.
const library* loaded() {
  static const library* const once = []() -> const library* {
    run_time_library so("libcurl.so.4");
    if (!so.opened()) return nullptr;
    static library l;
    so.find(l.global_init, "curl_global_init");
    so.find(l.easy_init, "curl_easy_init");
    so.find(l.easy_setopt, "curl_easy_setopt");
    so.find(l.easy_perform, "curl_easy_perform");
    so.find(l.easy_getinfo, "curl_easy_getinfo");
    so.find(l.easy_cleanup, "curl_easy_cleanup");
    so.find(l.easy_strerror, "curl_easy_strerror");
    so.find(l.slist_append, "curl_slist_append");
    so.find(l.slist_free_all, "curl_slist_free_all");
    if (!so.complete() || l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return &l;
  }();
  return once;
}

}  // namespace

const library* load() { return loaded(); }

const library& api() { return *loaded(); }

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
