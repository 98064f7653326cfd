// Requests to a web server over HTTPS, for the backup service.
//
// Every request goes over TLS 1.2 or later; the server's certificate is
// checked against the system's certificate authorities (or the PEM file the
// caller names) and its name against the host asked for. There is no way to
// switch either check off and no plain HTTP: the login and the archives
// travel only encrypted, to the server they were meant for.
//
// The login (HTTP basic authentication) lives only in the `https_server` the
// caller passes in: it goes to the server and nowhere else, never into a
// status, a log line or a file.
#pragma once

#include <string>
#include <string_view>

#include "platform/env.h"
#include "platform/status.h"

namespace platform {

struct https_server {
  std::string host;  // a name or an address, without scheme or port
  int port = 443;
  std::string user;  // no login when empty
  std::string password;
  // A PEM file of the certificate authorities trusted in place of the
  // system's; empty: the system's.
  std::string ca_file;
  // Limit for the connection, in milliseconds, and for the whole exchange.
  int connect_timeout_ms = 30000;
  int timeout_ms = 600000;
};

// What the server answered: its status code and line ("201 Created"), and
// the body where the request keeps it.
struct https_response {
  long code = 0;
  std::string status_line;  // the reason as the server wrote it, after the code
  std::string body;
  bool success() const { return code >= 200 && code < 300; }
  // "201 Created", or the code alone when the server gave no reason.
  std::string status_text() const;
};

// GET of `path` (beginning with "/"); the body comes back in the response.
// A response of any status is a response: the caller looks at its code.
// Errors, each with a Croatian message naming what went wrong:
//   invalid_input  no host, a host with a scheme, port or blank in it, a
//                  port outside 1..65535, a path not beginning with "/"
//   not_found      the server's name is not known, the CA file is missing
//   refused        nothing listens on the port; the certificate is not
//                  trusted or does not name the host
//   io             time-out, connection broken, any other transfer failure
result<https_response> https_get(const https_server& server, std::string_view path);

// GET of `path` into the file `to` (created or replaced through a temporary
// file beside it, which takes the place of `to` only when the whole body
// arrived with a 2xx status). The body of the response is left empty; on
// any other status `to` is not touched. Errors as https_get, and io when
// `to` cannot be written.
result<https_response> https_download(env& e, const https_server& server, std::string_view path,
                                      const std::string& to);

// PUT of the file `from` (read through `e` as it is sent) to `path` with
// the content type given. Errors as https_get, and not_found / io when
// `from` cannot be read.
result<https_response> https_put_file(env& e, const https_server& server, std::string_view path,
                                      const std::string& from, std::string_view content_type);

// Text for an address: bytes outside the unreserved set of RFC 3986 (and
// `also_keep`, "/" for a whole path) percent-encoded; UTF-8 stays UTF-8
// underneath. A file name as one segment of a path keeps nothing more.
std::string percent_encoded(std::string_view text, std::string_view also_keep = {});

}  // namespace platform
