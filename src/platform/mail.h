// Outgoing e-mail over SMTP.
//
// One call sends one message: the text is built here as a MIME message
// (UTF-8 text, attachments in base64, Croatian letters in the subject and in
// file names encoded as mail readers expect) and handed to the server the
// settings name, over implicit TLS, STARTTLS or, for a server on this
// machine only, plain text. The server's certificate is always checked.
//
// The login password lives only in the `mail_server` the caller passes in:
// it goes to the server and nowhere else, never into a status, a log line or
// the message.
#pragma once

#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/process.h"
#include "platform/status.h"

namespace platform {

enum class mail_security {
  ssl,       // TLS from the first byte (smtps, usually port 465)
  starttls,  // plain connection upgraded by STARTTLS before the login; required
  none,      // no encryption: only for a server on the loopback address
};

struct mail_server {
  std::string host;
  int port = 465;
  mail_security security = mail_security::ssl;
  // The login; no login at all when `user` is empty.
  std::string user;
  std::string password;
  // Limit for the connection and for the whole exchange, in milliseconds.
  int timeout_ms = 30000;
  // A PEM file of the certificate authorities trusted in place of the
  // system's; empty: the system's.
  std::string ca_file;
};

struct mail_attachment {
  // The file, read through the env when the message is built.
  std::string path;
  // The name the recipient sees; the file's own name when empty.
  std::string name;
  // The MIME type with its parameters ("text/plain; charset=windows-1250").
  std::string content_type = "application/octet-stream";
};

struct mail_message {
  std::string from;       // the sender's address (also the envelope sender)
  std::string from_name;  // shown beside it; may be empty
  std::string reply_to;   // where replies go; empty: to the sender
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::vector<std::string> bcc;  // receive the message but are not named in it
  std::string subject;           // UTF-8, one line
  std::string body;              // UTF-8 text; "\n" or "\r\n" line breaks
  std::vector<mail_attachment> attachments;
};

// The message as it goes to the server: headers and MIME parts with CRLF
// line breaks, no line longer than 78 characters. `message_id_host` is the
// part after '@' of the Message-ID (the sender's domain by default).
// invalid_input for an address that is not one (blanks, line breaks,
// brackets, no '@'; the reply address too),
// a line break in the subject, the sender's name or an attachment's name,
// no recipient at all; the error of reading an attachment.
result<std::string> compose_mail(env& e, const mail_message& message);

// Sends `message` through `server`. Nothing is sent when the message cannot
// be built. Errors, each with a Croatian message naming what went wrong and
// the server's last reply in the context:
//   invalid_input  the message (see compose_mail), no server host, a port
//                  outside 1..65535, a login without encryption to a server
//                  that is not on this machine
//   not_found      the server's name is not known, an attachment is missing
//   refused        nothing listens on the port; the server refused the
//                  login, the sender, a recipient (named) or the message;
//                  the server offers no STARTTLS; its certificate is not
//                  trusted
//   io             time-out, connection broken, any other transfer failure
status send_mail(env& e, const mail_server& server, const mail_message& message);

// A new message in the desktop's mail client, shown for the user to read
// and send: the recipient (may be empty), subject, body and one attached
// file.
struct desktop_mail {
  std::string to;
  std::string subject;
  std::string body;
  std::string attachment;
};

// The arguments the desktop's mail program (`xdg-email` or one taking the
// same options) gets for `m`: "--utf8", "--subject" and the subject,
// "--body" and the body, "--attach" and the file, then the recipient.
// invalid_input for a recipient that is not one plain address: a leading
// "-", a "mailto:" or a "?", "&" or "%" would make the program read options
// or further headers and attachments out of a partner's stored address.
result<std::vector<std::string>> desktop_mail_args(const desktop_mail& m);

// Starts `program` (found by `progs`) with those arguments, without waiting
// for the mail client; a program that fails at once is reported.
status open_desktop_mail(programs& progs, std::string_view program, const desktop_mail& m);

}  // namespace platform
