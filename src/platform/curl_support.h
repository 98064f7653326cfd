// What the mail and the HTTPS client share of libcurl: its one-time start
// and the check of a server name typed into the settings.
#pragma once

#include <string_view>

namespace platform::curl_support {

// Starts libcurl once for the whole program (it must not be started twice
// at the same time).
void global_init();

// A server name or address as a setting holds it: letters, digits, points
// and hyphens, or an IPv6 address; no scheme, port or blank.
bool valid_host(std::string_view host);

}  // namespace platform::curl_support
