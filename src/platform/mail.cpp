/*
 * Builds MIME messages and sends them over SMTP with a libcurl loaded at run time, or hands a
 * draft to a desktop mail program. send_mail checks the server settings, has compose_mail check
 * the message and turn it into one string in memory, and gives that string to perform, which runs
 * the transfer. While curl works, on_read feeds it the string and on_debug notes the conversation
 * in a transcript; failure uses both curl's code and that transcript to choose the text for the
 * user. open_desktop_mail shares only the address check with this path.
 */
#include "platform/mail.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <random>
#include <string_view>
#include <vector>

#include <curl/curl.h>

#include "platform/curl_support.h"
#include "platform/outside_file.h"
#include "platform/secret.h"

namespace platform {

namespace {

// Base64 in lines of 76 characters, each ended by CRLF (the MIME limit).
std::string base64_lines(std::string_view bytes) {
  std::string flat = base64_encode(bytes);
  std::string out;
  out.reserve(flat.size() + flat.size() / 76 * 2 + 2);
  // The last line may be shorter: 100 bytes give 136 base64 characters, so one line of 76 and one
  // of 60. Empty input gives no line at all.
  for (size_t i = 0; i < flat.size(); i += 76) {
    out.append(flat, i, 76);
    out += "\r\n";
  }
  return out;
}

// Control characters, tabs included, and bytes above 0x7e fail. So does "=?", which opens an
// encoded word: a reader would try to decode text that holds it literally.
bool plain_ascii(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  return text.find("=?") == std::string_view::npos;
}

bool has_line_break(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// A header's text as encoded words (base64 of UTF-8), each holding whole
// characters, so that no reader sees half a letter at a fold. `room` is
// what the first line has left; text that fits there as printable ASCII
// stays as it is.
std::string header_text(std::string_view text, size_t room) {
  if (plain_ascii(text) && text.size() <= room) return std::string(text);
  // 42 bytes give 56 base64 characters: a word of 68, which fits a line
  // after "Subject: " within 78 characters.
  constexpr size_t chunk = 42;
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = std::min(text.size(), i + chunk);
    // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back to where that
    // character starts. If a two-byte letter begins at offset 41 of the chunk, the word ends after
    // 41 bytes and the letter opens the next one. The bound i + 1 keeps at least one byte per
    // word, so the loop advances even on text that is not valid UTF-8.
    while (end < text.size() && end > i + 1 &&
           (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      --end;
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + base64_encode(text.substr(i, end - i)) + "?=";
    i = end;
  }
  return out;
}

// A file name as a MIME parameter: quoted when it is short printable ASCII,
// else percent-encoded UTF-8 in numbered continuations, which mail readers
// put together again.
std::string name_parameter(std::string_view key, std::string_view name) {
  bool quotable = plain_ascii(name) && name.size() <= 60 &&
                  name.find_first_of("\"\\") == std::string_view::npos;
  if (quotable) return std::string(key) + "=\"" + std::string(name) + "\"";
  static constexpr char hex[] = "0123456789ABCDEF";
  std::vector<std::string> pieces(1);
  for (unsigned char c : name) {
    std::string enc;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        std::strchr("!#$&+-.^_`|~", c))
      enc = static_cast<char>(c);
    else
      enc = {'%', hex[c >> 4], hex[c & 15]};
    // The encoded form of a byte is added whole, so a "%C4" is never split between two pieces. A
    // piece holds at most 45 characters, which leaves room on its line for the key and its number.
    if (pieces.back().size() + enc.size() > 45) pieces.emplace_back();
    pieces.back() += enc;
  }
  // One piece gives filename*=UTF-8''..., several give filename*0*=UTF-8''... and then
  // filename*1*=...; the character set stands only in front of the first.
  if (pieces.size() == 1) return std::string(key) + "*=UTF-8''" + pieces[0];
  std::string out;
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (k) out += ";\r\n ";
    out += std::string(key) + "*" + std::to_string(k) + "*=" + (k ? "" : "UTF-8''") + pieces[k];
  }
  return out;
}

// Accepts exactly one "@" with something on both sides, at most 254 characters, printable ASCII
// without blanks, brackets, commas, quotes and the like. Callers rely on this to write an address
// unescaped into headers and between angle brackets. It does not tell whether the domain or the
// mailbox exists.
bool valid_address(std::string_view a) {
  size_t at = a.find('@');
  if (a.empty() || a.size() > 254 || at == 0 || at == std::string_view::npos ||
      at + 1 == a.size() || a.find('@', at + 1) != std::string_view::npos)
    return false;
  for (unsigned char c : a)
    if (c <= 0x20 || c >= 0x7f || std::strchr("<>()[]\\,;:\"", c)) return false;
  return true;
}

status check_address(std::string_view a) {
  if (valid_address(a)) return {};
  return status(error_kind::invalid_input, "Neispravna adresa e-pošte: \"" + std::string(a) + "\".",
                "mail address");
}

std::string address_list(std::string_view name, const std::vector<std::string>& list) {
  std::string out = std::string(name) + ": ";
  size_t line = out.size();
  for (size_t i = 0; i < list.size(); ++i) {
    std::string piece = list[i] + (i + 1 < list.size() ? "," : "");
    // A fold comes before an address, never inside one, and the comma stays with the address it
    // follows. The sum is the line so far, the blank and the piece: at 60 characters a piece of 17
    // still fits (78), one of 18 moves to a new line. The first address stays beside the header's
    // name whatever its length.
    if (i && line + 1 + piece.size() > 78) {
      out += "\r\n ";
      line = 1;
    } else if (i) {
      out += ' ';
      ++line;
    }
    out += piece;
    line += piece.size();
  }
  return out + "\r\n";
}

// Each byte gives two digits, so 16 bytes make 32 characters.
std::string random_hex(size_t bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  std::random_device rd;
  std::string out;
  for (size_t i = 0; i < bytes; ++i) {
    unsigned v = rd() & 0xff;
    out += hex[v >> 4];
    out += hex[v & 15];
  }
  return out;
}

// The Date header in UTC: the env's clock knows no time zone, and a
// reader shows a UTC stamp in its own zone.
std::string date_header() {
  // The names are spelled out because the header needs the English ones; names taken from the C
  // locale could change with the user's language.
  static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t t = std::time(nullptr);
  std::tm u{};
  gmtime_r(&t, &u);
  char buf[64];
  std::snprintf(buf, sizeof buf, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000\r\n", days[u.tm_wday],
                u.tm_mday, months[u.tm_mon], u.tm_year + 1900, u.tm_hour, u.tm_min, u.tm_sec);
  return buf;
}

// Text with every line break made CRLF, the canonical form of text/plain.
std::string crlf_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 20);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // The line feed of a pair is skipped here, so CRLF stays one break: "a\r\nb\nc\rd" becomes
      // four lines, each break a CRLF.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

// Everything that compose_mail writes into a header as it stands is checked here first, so this
// has to run before any header is built.
status check_message(const mail_message& m) {
  if (auto st = check_address(m.from); !st.ok()) return std::move(st).with_context("sender");
  if (!m.reply_to.empty())
    if (auto st = check_address(m.reply_to); !st.ok())
      return std::move(st).with_context("reply-to");
  // One recipient in any of the three lists is enough; a message with only blind copies is
  // accepted.
  if (m.to.empty() && m.cc.empty() && m.bcc.empty())
    return status(error_kind::invalid_input, "Poruka e-pošte nema primatelja.", "mail");
  for (const auto* list : {&m.to, &m.cc, &m.bcc})
    for (const auto& a : *list)
      if (auto st = check_address(a); !st.ok()) return st;
  // A line break in these values would end the header early and let the rest be read as further
  // headers or as the body.
  if (has_line_break(m.subject) || has_line_break(m.from_name))
    return status(error_kind::invalid_input,
                  "Naslov poruke i ime pošiljatelja moraju biti u jednom retku.", "mail header");
  for (const auto& a : m.attachments)
    if (has_line_break(a.name) || has_line_break(a.content_type) || a.content_type.empty())
      return status(error_kind::invalid_input,
                    "Neispravan naziv ili vrsta priloga \"" + a.name + "\".", a.path);
  return {};
}

}  // namespace

result<std::string> compose_mail(env& e, const mail_message& m) {
  if (auto st = check_message(m); !st.ok()) return st;
  std::string out = date_header();
  if (m.from_name.empty()) {
    // Without a name the bare address is written. A short plain name goes in quotes: the 11
    // characters around it and a sum below 64 keep the line within 74. Other names, also ASCII
    // ones that are long or hold a quote or backslash, are written as encoded words.
    out += "From: " + m.from + "\r\n";
  } else if (plain_ascii(m.from_name) && m.from_name.find_first_of("\"\\") == std::string::npos &&
             m.from_name.size() + m.from.size() < 64) {
    out += "From: \"" + m.from_name + "\" <" + m.from + ">\r\n";
  } else {
    // No room at all makes header_text encode even plain ASCII, and the address goes on a line of
    // its own, since the encoded name may fill the one before.
    out += "From: " + header_text(m.from_name, 0) + "\r\n <" + m.from + ">\r\n";
  }
  if (!m.reply_to.empty()) out += "Reply-To: " + m.reply_to + "\r\n";
  if (!m.to.empty()) out += address_list("To", m.to);
  if (!m.cc.empty()) out += address_list("Cc", m.cc);
  // "Subject: " takes 9 of the 78 characters, so up to 69 plain ones stay readable as they are.
  out += "Subject: " + header_text(m.subject, 78 - 9) + "\r\n";
  // The part of the sender from "@" on ends the identifier. check_message has made sure that there
  // is one, so find cannot come back empty-handed.
  out += "Message-ID: <" + random_hex(16) + m.from.substr(m.from.find('@')) + ">\r\n";
  // Blind-copy recipients get no header, or everyone would see them; perform names them to the
  // server only.
  out += "MIME-Version: 1.0\r\n";

  std::string text_part =
      "Content-Type: text/plain; charset=UTF-8\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\n" +
      base64_lines(crlf_text(m.body));
  // Without attachments the part's own headers simply continue those of the message, and its blank
  // line ends them. With attachments the same text becomes the first part of a multipart body.
  if (m.attachments.empty()) return out + text_part;

  // Base64 never holds "=_", so the boundary cannot occur in a part.
  std::string boundary = "=_ruzuviva_" + random_hex(12);
  out += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n\r\n";
  // A boundary must start a line. text_part ends with CRLF even for an empty body, because its
  // header block does, and so does each attachment below.
  out += "--" + boundary + "\r\n" + text_part;
  for (const auto& a : m.attachments) {
    // check_message looked only at a.name. A name taken from the path may hold a line break, but
    // name_parameter then percent-encodes it, as "%0A" for a line feed.
    std::string name = a.name.empty() ? file_name(a.path) : a.name;
    // A folder counts as missing too. One attachment that is missing or cannot be read stops the
    // whole message, so nothing goes out without it.
    if (!e.exists(a.path) || e.is_dir(a.path))
      return status(error_kind::not_found, "Prilog \"" + name + "\" nije pronađen.", a.path);
    auto bytes = read_outside_file(e, a.path);
    if (!bytes) return std::move(bytes).error().with_context(a.path);
    out += "--" + boundary + "\r\n";
    out += "Content-Type: " + a.content_type + ";\r\n " + name_parameter("name", name) + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "Content-Disposition: attachment;\r\n " + name_parameter("filename", name) + "\r\n\r\n";
    out += base64_lines(*bytes);
  }
  // The two dashes after the last boundary mark the end of the parts; without them a reader may
  // take the message for cut off.
  return out + "--" + boundary + "--\r\n";
}

namespace {

bool loopback(std::string_view host) {
  return host == "localhost" || host == "::1" || host.substr(0, 4) == "127.";
}

// What curl saw of the conversation: the server's last reply and the last
// command sent. Only command words are kept of what goes out, since the
// lines after AUTH carry the password.
struct transcript {
  std::string reply;
  bool reply_done = true;
  std::string verb;
  size_t rcpt_sent = 0;
  // After a failure curl says QUIT; the server's goodbye is not the answer
  // that matters.
  bool quitting = false;
};

// curl calls this for each piece of the conversation; only lines of the SMTP dialogue count, and
// the message's own data is passed over. The data has no terminating zero, hence the view with its
// size. Exceptions are swallowed because they must not pass through curl's C code.
int on_debug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  auto* t = static_cast<transcript*>(user);
  try {
    std::string_view line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (t->quitting) return 0;
    if (type == CURLINFO_HEADER_IN) {
      // A new reply replaces the old one only when the old one was complete, so the lines of
      // "250-..." up to "250 ..." are kept together, joined by " / ". A line gives at most 300
      // characters, and from 600 on no more text is added.
      if (t->reply_done) t->reply.clear();
      if (!t->reply.empty()) t->reply += " / ";
      if (t->reply.size() < 600) t->reply += line.substr(0, 300);
      // "250-..." continues a reply, "250 ..." ends it.
      t->reply_done = !(line.size() > 3 && line[3] == '-');
    } else if (type == CURLINFO_HEADER_OUT) {
      std::string verb(line.substr(0, line.find(' ')));
      for (auto& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (verb == "QUIT") t->quitting = true;
      for (const char* known : {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA"})
        if (verb == known) {
          // rcpt_sent counts the recipients named so far, so after a refusal it points failure to
          // the one concerned.
          t->verb = verb;
          if (verb == "RCPT") ++t->rcpt_sent;
        }
    }
  } catch (...) {
  }
  return 0;
}

struct upload {
  std::string_view bytes;
  size_t at = 0;
};

// Copies the next stretch of the message, as much as curl's buffer takes. Once everything is
// copied n is 0, which tells curl that the upload is complete.
size_t on_read(char* buf, size_t size, size_t count, void* user) {
  auto* u = static_cast<upload*>(user);
  size_t n = std::min(size * count, u->bytes.size() - u->at);
  std::memcpy(buf, u->bytes.data() + u->at, n);
  u->at += n;
  return n;
}

// libcurl, once load() has found it.
const curl_support::library& curl() { return curl_support::api(); }

struct curl_handle {
  // The handle is made through the loaded library, so load must have succeeded before a
  // curl_handle is declared. easy_init may give null, which perform tests.
  CURL* h = curl().easy_init();
  curl_slist* rcpt = nullptr;
  ~curl_handle() {
    curl().slist_free_all(rcpt);
    if (h) curl().easy_cleanup(h);
  }
};

std::string endpoint(const mail_server& s) { return s.host + ":" + std::to_string(s.port); }

// The one place where curl's results become statuses the user can read.
status failure(CURLcode code, long os_errno, long reply_code, const transcript& t,
               const mail_server& s, const mail_message& m,
               const std::vector<std::string>& recipients, const char* detail) {
  // The context carries the technical side, meaning the server's words and curl's own message,
  // apart from the Croatian text for the user. The error buffer is preferred; when curl left it
  // empty, the general text for the code is used.
  std::string context = "smtp " + endpoint(s);
  if (!t.reply.empty()) context += ": server said \"" + t.reply + "\"";
  context += std::string("; curl: ") + (*detail ? detail : curl().easy_strerror(code));
  std::string where = "Poslužitelj e-pošte " + endpoint(s);
  auto fail = [&](error_kind k, std::string text) { return status(k, std::move(text), context); };

  // The order of the tests matters: curl codes with one clear meaning come first, then the
  // server's reply, then broken connections. A refused recipient reaches curl's caller as a
  // general code, and only the reply and the last command tell what was refused.
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return fail(error_kind::not_found, "Poslužitelj e-pošte \"" + s.host +
                                             "\" nije pronađen. Provjerite naziv poslužitelja i "
                                             "vezu s internetom.");
    case CURLE_COULDNT_CONNECT:
      if (os_errno == ECONNREFUSED)
        return fail(error_kind::refused,
                    where + " odbija vezu: na tom priključku ne radi poslužitelj e-pošte.");
      return fail(error_kind::io, "Nije moguće spojiti se s poslužiteljem e-pošte " + endpoint(s) +
                                      ". Provjerite vezu s internetom.");
    case CURLE_OPERATION_TIMEDOUT:
      // Rounded up to whole seconds: 1500 ms is shown as 2 s, 30000 ms as 30 s.
      return fail(error_kind::io, where + " nije odgovorio u " +
                                      std::to_string((s.timeout_ms + 999) / 1000) + " s.");
    case CURLE_LOGIN_DENIED:
      return fail(error_kind::refused,
                  where + " nije prihvatio korisničko ime ili lozinku (korisnik " + s.user + ").");
    case CURLE_USE_SSL_FAILED:
      return fail(error_kind::refused, where + " ne nudi zaštićenu vezu (STARTTLS).");
    case CURLE_PEER_FAILED_VERIFICATION:
      return fail(error_kind::refused, "Certifikat poslužitelja e-pošte " + s.host +
                                           " nije valjan ili mu se ne vjeruje; veza je prekinuta.");
    case CURLE_SSL_CONNECT_ERROR:
      return fail(error_kind::io, "Zaštićena veza (TLS) s poslužiteljem e-pošte " + endpoint(s) +
                                      " nije uspostavljena.");
    case CURLE_SSL_CACERT_BADFILE:
      return fail(error_kind::io, "Datoteka certifikata \"" + s.ca_file + "\" nije čitljiva.");
    default:
      break;
  }
  // Tested before the command words, because this reply can answer several of them and would
  // otherwise be reported as a refused sender or recipient.
  if (reply_code == 530)
    return fail(error_kind::refused,
                where +
                    " traži prijavu, a prijava nije obavljena. Provjerite korisničko ime, "
                    "lozinku i zaštitu veze.");
  if (reply_code >= 400) {
    if (t.verb == "RCPT") {
      // Commands go out in the order of recipients, so the second RCPT belongs to recipients[1].
      // Without a match a "?" is shown instead of reading outside the list.
      std::string who = t.rcpt_sent >= 1 && t.rcpt_sent <= recipients.size()
                            ? recipients[t.rcpt_sent - 1]
                            : std::string("?");
      return fail(error_kind::refused, where + " nije prihvatio primatelja " + who + ".");
    }
    if (t.verb == "MAIL")
      return fail(error_kind::refused, where + " nije prihvatio pošiljatelja " + m.from + ".");
    if (t.verb == "DATA") return fail(error_kind::refused, where + " nije prihvatio poruku.");
    if (t.verb == "AUTH")
      return fail(error_kind::refused,
                  where + " nije prihvatio korisničko ime ili lozinku (korisnik " + s.user + ").");
    // Left for refusals before any sender was named: the greeting, EHLO, HELO or STARTTLS.
    return fail(error_kind::refused, where + " odbio je vezu.");
  }
  // Reached only without a reply of 400 or more, so a server that states its reason and then hangs
  // up is reported by that reason.
  if (code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING)
    return fail(error_kind::io, "Veza s poslužiteljem e-pošte " + endpoint(s) +
                                    " prekinuta je prije kraja slanja.");
  return fail(error_kind::io, "Poruka e-pošte nije poslana (" + endpoint(s) + ").");
}

status check_server(const mail_server& s) {
  if (s.host.empty())
    return status(error_kind::invalid_input, "Nije upisan poslužitelj e-pošte (SMTP).",
                  "mail server");
  if (!curl_support::valid_host(s.host))
    return status(error_kind::invalid_input,
                  "Neispravan naziv poslužitelja e-pošte \"" + s.host +
                      "\": upisuje se samo naziv ili adresa, bez priključka i razmaka.",
                  "mail server");
  if (s.port < 1 || s.port > 65535)
    return status(error_kind::invalid_input,
                  "Neispravan priključak poslužitelja e-pošte: " + std::to_string(s.port) + ".",
                  "mail server");
  // A password in plain text may go only to a server on this machine.
  if (s.security == mail_security::none && !s.user.empty() && !loopback(s.host))
    return status(error_kind::invalid_input,
                  "Lozinka se poslužitelju e-pošte " + s.host +
                      " ne šalje nezaštićenom vezom; uključite SSL ili STARTTLS.",
                  "mail server");
  return {};
}

status perform(const mail_server& s, const mail_message& m, std::string_view bytes) {
  // The library comes first: the handle below and the other curl calls go through its functions.
  if (!curl_support::load())
    return status(error_kind::io,
                  "Slanje e-pošte nije pokrenuto: knjižnica libcurl nije pronađena na ovom "
                  "računalu.",
                  "dlopen libcurl.so.4");
  curl_handle c;
  if (!c.h) return status(error_kind::io, "Slanje e-pošte nije pokrenuto.", "curl_easy_init");

  // An address in several lists, or twice in one, is named to the server once, at its first place.
  // The comparison is exact, so spellings that differ in case count as two.
  std::vector<std::string> recipients;
  for (const auto* list : {&m.to, &m.cc, &m.bcc})
    for (const auto& a : *list)
      if (std::find(recipients.begin(), recipients.end(), a) == recipients.end())
        recipients.push_back(a);
  for (const auto& a : recipients) {
    // slist_append gives null on failure and leaves the list as it was. Keeping the result apart
    // until it is tested means c.rcpt still holds the old list, which the destructor frees.
    curl_slist* more = curl().slist_append(c.rcpt, ("<" + a + ">").c_str());
    if (!more) return status(error_kind::io, "Nema dovoljno memorije za slanje e-pošte.", "curl");
    c.rcpt = more;
  }

  bool ipv6 = s.host.find(':') != std::string::npos;
  std::string url = std::string(s.security == mail_security::ssl ? "smtps://" : "smtp://") +
                    (ipv6 ? "[" + s.host + "]" : s.host) + ":" + std::to_string(s.port);
  std::string from = "<" + m.from + ">";
  transcript t;
  upload u{bytes};
  char detail[CURL_ERROR_SIZE] = "";

  CURL* h = c.h;
  curl().easy_setopt(h, CURLOPT_URL, url.c_str());
  curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // Without this curl may use signals for its timeouts, which does not go well with several
  // threads.
  curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.timeout_ms));
  // This limit covers the whole exchange, not just the wait for a reply, so a large attachment on
  // a slow line has to fit in it too.
  curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(s.timeout_ms));
  curl().easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
  curl().easy_setopt(
      h, CURLOPT_USE_SSL,
      static_cast<long>(s.security == mail_security::none ? CURLUSESSL_NONE : CURLUSESSL_ALL));
  curl().easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!s.ca_file.empty()) curl().easy_setopt(h, CURLOPT_CAINFO, s.ca_file.c_str());
  // Without a user no login is set up, whatever the password field holds.
  if (!s.user.empty()) {
    curl().easy_setopt(h, CURLOPT_USERNAME, s.user.c_str());
    curl().easy_setopt(h, CURLOPT_PASSWORD, s.password.c_str());
  }
  curl().easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
  curl().easy_setopt(h, CURLOPT_MAIL_RCPT, c.rcpt);
  curl().easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl().easy_setopt(h, CURLOPT_READFUNCTION, on_read);
  curl().easy_setopt(h, CURLOPT_READDATA, &u);
  // easy_setopt takes variable arguments and cannot convert them, so a number must arrive in the
  // exact type the option expects: curl_off_t here, long for the plain options.
  curl().easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
  curl().easy_setopt(h, CURLOPT_DEBUGFUNCTION, on_debug);
  curl().easy_setopt(h, CURLOPT_DEBUGDATA, &t);
  // curl calls the debug function only in verbose mode; without this line the transcript stays
  // empty and failure cannot name the refused command.
  curl().easy_setopt(h, CURLOPT_VERBOSE, 1L);

  CURLcode code = curl().easy_perform(h);
  if (code == CURLE_OK) return {};
  // Both stay 0 when curl has nothing to report, such as no reply from the server yet, and failure
  // then goes by the curl code alone.
  long os_errno = 0, reply_code = 0;
  curl().easy_getinfo(h, CURLINFO_OS_ERRNO, &os_errno);
  curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply_code);
  return failure(code, os_errno, reply_code, t, s, m, recipients, detail);
}

}  // namespace

// The settings are checked before any attachment is read, and the message is complete before a
// connection is opened, so a missing file never leaves a conversation half done. Exceptions from
// these steps become an io status.
status send_mail(env& e, const mail_server& server, const mail_message& message) {
  try {
    if (auto st = check_server(server); !st.ok()) return st;
    auto bytes = compose_mail(e, message);
    if (!bytes) return bytes.error();
    return perform(server, message, *bytes);
  } catch (const std::bad_alloc&) {
    return status(error_kind::io, "Nema dovoljno memorije za slanje e-pošte.", "send_mail");
  } catch (...) {
    return status(error_kind::io, "Poruka e-pošte nije poslana.", "send_mail");
  }
}

result<std::vector<std::string>> desktop_mail_args(const desktop_mail& m) {
  const std::string_view to = m.to;
  // An empty address is allowed and leaves the recipient to the user. A leading "-" would be read
  // as an option, and "?", "&" and "%" have a meaning of their own in a mailto address, so these
  // are refused although valid_address lets them pass.
  if (!to.empty() && (!valid_address(to) || to.front() == '-' || to.find_first_of("?&%") != to.npos ||
                      to.substr(0, 7) == "mailto:"))
    return status(error_kind::invalid_input, "Neispravna adresa e-pošte: \"" + m.to + "\".",
                  "mail address");
  if (m.subject.find_first_of("\r\n") != std::string::npos)
    return status(error_kind::invalid_input, "Naslov poruke e-pošte ne smije imati prijelom retka.",
                  "subject");
  // The body may have several lines, unlike the subject. The address goes last, as the one
  // argument without an option in front of it.
  std::vector<std::string> args = {"--utf8", "--subject", m.subject, "--body", m.body};
  if (!m.attachment.empty()) {
    args.push_back("--attach");
    args.push_back(m.attachment);
  }
  if (!m.to.empty()) args.push_back(m.to);
  return args;
}

status open_desktop_mail(programs& progs, std::string_view program, const desktop_mail& m) {
  auto args = desktop_mail_args(m);
  if (!args) return args.error();
  auto path = progs.find(program);
  // The kind of error from the search is kept, while its text is replaced by one that names the
  // program the user chose.
  if (!path)
    return status(path.error().kind(),
                  "Program za e-poštu \"" + std::string(program) + "\" nije pronađen.",
                  std::string(program));
  return progs.start(*path, *args, {}, 2000);
}

}  // namespace platform
