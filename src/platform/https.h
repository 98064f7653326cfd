// Requests to a web server over HTTPS: the backup service, and XML posted
// to a web service with a client certificate.
//
// Every request goes over TLS 1.2 or later; the server's certificate is
// checked against the system's certificate authorities (or the PEM file the
// caller names) and its name against the host asked for. There is no way to
// switch either check off and no plain HTTP: the login and the archives
// travel only encrypted, to the server they were meant for.
//
// The login (HTTP basic authentication) lives only in the `https_server` the
// caller passes in: it goes to the server and nowhere else, never into a
// status, a log line or a file. So does the password of a client
// certificate, which only opens its PKCS#12 file.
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

// A client certificate for a server that asks for one: a PKCS#12 file
// and its password, and the serial number (hexadecimal, as a certificate
// viewer shows it; blanks and colons between the digits are passed over)
// of the certificate to show when the file holds more than one. An empty
// serial takes the file's own certificate, the one its key belongs to.
// The password goes to the file's decoding and nowhere else.
struct https_client_certificate {
  std::string pkcs12_file;  // no client certificate when empty
  std::string password;
  std::string serial;
};

// Why a POST got no answer, for the caller to tell the user in its words.
enum class https_failure {
  none,            // the server answered (with any status)
  cannot_connect,  // bad address, name not known, nothing listening, no connection in time
  no_secure_link,  // TLS failed: the server's certificate not trusted or not for the host,
                   // the client certificate refused or missing
  no_response,     // connected, but no answer came (closed, broken, or not in time)
  certificate,     // the PKCS#12 file is missing or unreadable, the password wrong,
                   // or no certificate with the serial asked for is in it
};

struct https_post_result {
  https_failure failure = https_failure::none;
  // With a failure: what went wrong (Croatian message, context for the log).
  status error;
  // Without one: the status and the body the server gave.
  https_response response;
  bool answered() const { return failure == https_failure::none; }
};

// POST of the XML text `xml` to `path` with "Content-Type: text/xml;
// charset=<charset>", the bytes sent as they are (the caller has encoded
// the text in that charset), showing `certificate` when the server asks for
// one. The server is checked as for https_get. An address or charset that
// cannot be taken is cannot_connect with an invalid_input error.
https_post_result https_post_xml(const https_server& server, std::string_view path,
                                 std::string_view xml, std::string_view charset,
                                 const https_client_certificate& certificate);

// An address "https://host[:port]/path" split into the server's host and
// port (443 when none is given) and the path with its query ("/" when
// none); the rest of `server` is left as it was. invalid_input for
// another scheme, a login in the address, or a malformed address.
status https_split_address(std::string_view address, https_server& server, std::string& path);

// Text for an address: bytes outside the unreserved set of RFC 3986 (and
// `also_keep`, "/" for a whole path) percent-encoded; UTF-8 stays UTF-8
// underneath. A file name as one segment of a path keeps nothing more.
std::string percent_encoded(std::string_view text, std::string_view also_keep = {});

}  // namespace platform
