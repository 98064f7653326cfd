// What the mail and the HTTPS client share of libcurl: its one-time start
// and the check of a server name typed into the settings.
#pragma once

#include <string_view>

#include <curl/curl.h>

namespace platform::curl_support {

// libcurl's functions that the mail and the HTTPS client call. The library
// is loaded the first time either of them connects, not when the program
// starts: libcurl brings some thirty libraries of its own, whose loading
// would lengthen every start of the program, also of one that never sends
// a mail.
struct library {
  CURLcode (*global_init)(long flags) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL* h, CURLoption option, ...) = nullptr;
  CURLcode (*easy_perform)(CURL* h) = nullptr;
  CURLcode (*easy_getinfo)(CURL* h, CURLINFO info, ...) = nullptr;
  void (*easy_cleanup)(CURL* h) = nullptr;
  const char* (*easy_strerror)(CURLcode code) = nullptr;
  curl_slist* (*slist_append)(curl_slist* list, const char* text) = nullptr;
  void (*slist_free_all)(curl_slist* list) = nullptr;
};

// Loads libcurl and starts it, once for the whole program (it must not be
// started twice at the same time); nullptr when the library or one of its
// functions cannot be found, and then again on every call.
const library* load();

// The library load() loaded; only after a load() that did not fail.
const library& api();

// A server name or address as a setting holds it: letters, digits, points
// and hyphens, or an IPv6 address; no scheme, port or blank.
bool valid_host(std::string_view host);

}  // namespace platform::curl_support
