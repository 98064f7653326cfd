/*
 * Sends GET, PUT and POST requests over HTTPS with libcurl, which is loaded at run time. The
 * https_* entry points prepare a sink for the reply and whatever is to be sent, and perform()
 * validates the server, sets up a fresh curl handle and runs the transfer. While it runs, curl
 * calls back into on_write, on_read, on_header and, for POST, the TLS watcher; these report
 * through small structs that perform() reads afterwards. A broken transfer becomes a status with a
 * Croatian message, whereas an HTTP error code such as 404 is a normal response that the caller
 * has to look at.
 */
#include "platform/https.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>

#include <curl/curl.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "platform/curl_support.h"
#include "platform/outside_file.h"

namespace platform {

namespace {

// libcurl, once load() has found it.
const curl_support::library& curl() { return curl_support::api(); }

// Owns the easy handle and the request's header list. The initialiser of h already calls into
// libcurl, so an object of this type may be created only after curl_support::load() has succeeded.
// h can be null, which perform() tests.
struct curl_handle {
  CURL* h = curl().easy_init();
  curl_slist* headers = nullptr;
  ~curl_handle() {
    curl().slist_free_all(headers);
    if (h) curl().easy_cleanup(h);
  }
};

// Where the body goes: memory, or a file through the env.
struct sink {
  // One of text and to must be set; when both are, the file wins. Neither is owned.
  std::string* text = nullptr;
  file* to = nullptr;
  // Offset in the file for the next block; it is not used for a reply in memory.
  uint64_t written = 0;
  status error;
};

// Any return value other than n makes curl end the transfer with CURLE_WRITE_ERROR. The real
// reason is left in sink::error, which perform() prefers to curl's code.
size_t on_write(char* data, size_t size, size_t count, void* user) {
  auto* s = static_cast<sink*>(user);
  const size_t n = size * count;
  if (s->to) {
    if (auto st = s->to->write_at(s->written, data, n); !st.ok()) {
      s->error = std::move(st);
      return 0;  // curl stops with a write error
    }
    s->written += n;
    return n;
  }
  // A reply kept in memory is a server's answer, never a download: past
  // the bound of what the program reads of an outside file it is refused.
  if (s->text->size() + n > largest_outside_file) {
    // The sum is tested before the append, so a reply of exactly the bound is still accepted and
    // one byte more ends the transfer.
    s->error = status(error_kind::invalid_input,
                      "Odgovor poslužitelja je prevelik: ima više od " +
                          size_text(largest_outside_file) + ".");
    return 0;
  }
  // An exception must not travel through curl's C frames. No status is set here, so perform()
  // falls through to failure(), which words the CURLE_WRITE_ERROR.
  try {
    s->text->append(data, n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return n;
}

// A file on its way to the server. The size is fixed before the transfer and announced to it, and
// at never passes size, so size - at cannot wrap around.
struct upload {
  file* from = nullptr;
  uint64_t size = 0;
  uint64_t at = 0;
  status error;
};

// Fills curl's buffer with the next piece of the file; returning 0 tells curl the body is
// complete. With size 100000, at 65536 and a buffer of 65536 bytes, want is 34464, and the call
// after that returns 0. A shorter read is fine, because at moves by what was really read.
size_t on_read(char* buf, size_t size, size_t count, void* user) {
  auto* u = static_cast<upload*>(user);
  size_t want = static_cast<size_t>(std::min<uint64_t>(size * count, u->size - u->at));
  if (want == 0) return 0;
  auto got = u->from->read_at(u->at, buf, want);
  // Reading nothing before size is reached means the file became shorter during the transfer. The
  // server was promised size bytes, so the request is aborted instead of ending early.
  if (!got || *got == 0) {
    u->error =
        got ? status(error_kind::io, "Datoteka se ne može pročitati do kraja.", u->from->path())
            : got.error();
    return CURL_READFUNC_ABORT;
  }
  u->at += *got;
  return *got;
}

// Where the headers go: the status line's reason ("HTTP/1.1 401
// Unauthorized" gives "Unauthorized"), from the last response's first
// header line, and whether any header came at all.
struct header_sink {
  std::string* reason = nullptr;
  bool answered = false;
};

// curl calls this once per header line, and a new status line replaces the reason of an earlier
// response in the same transfer.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* h = static_cast<header_sink*>(user);
  h->answered = true;
  std::string* reason = h->reason;
  std::string_view line(data, size * count);
  if (line.substr(0, 5) == "HTTP/") {
    // For "HTTP/1.1 200 OK" the blanks are at 8 and 12, so the reason starts at 13. A status line
    // without a second blank gives an empty reason, and https_response::status_text() then shows
    // the number alone.
    size_t code_at = line.find(' ');
    size_t reason_at = code_at == std::string_view::npos ? code_at : line.find(' ', code_at + 1);
    std::string r = reason_at == std::string_view::npos ? std::string()
                                                        : std::string(line.substr(reason_at + 1));
    while (!r.empty() && (r.back() == '\r' || r.back() == '\n')) r.pop_back();
    *reason = r;
  }
  // The full count has to be returned, since curl takes anything else as a failed write.
  return size * count;
}

// Host and port for messages only; perform() builds the URL itself because an IPv6 address needs
// brackets there.
std::string endpoint(const https_server& s) { return s.host + ":" + std::to_string(s.port); }

// Refuses bad settings before libcurl is loaded or any connection is tried. https_post_xml() also
// calls it ahead of perform(), to tell a bad address from a bad certificate.
status check(const https_server& s, std::string_view path) {
  if (s.host.empty())
    return status(error_kind::invalid_input, "Nije upisan poslužitelj za zaštitu podataka.",
                  "https server");
  if (!curl_support::valid_host(s.host))
    return status(error_kind::invalid_input,
                  "Neispravan naziv poslužitelja \"" + s.host +
                      "\": upisuje se samo naziv ili adresa, bez \"https://\", priključka i "
                      "razmaka.",
                  "https server");
  if (s.port < 1 || s.port > 65535)
    return status(error_kind::invalid_input,
                  "Neispravan priključak poslužitelja: " + std::to_string(s.port) + ".",
                  "https server");
  // The path is joined to the URL right behind the port and is not escaped on the way. Without the
  // leading '/' it would run into the port number, and a blank or line end would break the request
  // line, so the caller encodes those first.
  if (path.empty() || path.front() != '/' ||
      path.find_first_of(" \r\n\t") != std::string_view::npos)
    return status(error_kind::invalid_input, "Neispravna adresa datoteke na poslužitelju.",
                  "https path " + std::string(path));
  return {};
}

// The one place where curl's results become statuses the user can read.
status failure(CURLcode code, long os_errno, const https_server& s, const char* detail) {
  // detail is curl's error buffer, which stays empty when curl had nothing to add; then the
  // general text for the code is used. This technical part goes into the context, apart from the
  // message for the user.
  std::string context = "https " + endpoint(s) + "; curl: " +
                        (*detail ? std::string(detail) : std::string(curl().easy_strerror(code)));
  auto fail = [&](error_kind k, std::string text) { return status(k, std::move(text), context); };
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return fail(error_kind::not_found, "Poslužitelj \"" + s.host +
                                             "\" nije pronađen. Provjerite naziv poslužitelja i "
                                             "vezu s internetom.");
    case CURLE_COULDNT_CONNECT:
      // curl has one code for all failed connections, so the system's errno is needed to tell a
      // port nobody listens on from an unreachable network.
      if (os_errno == ECONNREFUSED)
        return fail(error_kind::refused,
                    "Poslužitelj " + endpoint(s) + " odbija vezu: na tom priključku ne radi.");
      return fail(error_kind::io, "Nije moguće spojiti se s poslužiteljem " + endpoint(s) +
                                      ". Provjerite vezu s internetom.");
    case CURLE_OPERATION_TIMEDOUT:
      return fail(error_kind::io, "Poslužitelj " + endpoint(s) + " nije odgovorio na vrijeme.");
    case CURLE_PEER_FAILED_VERIFICATION:
      return fail(error_kind::refused, "Certifikat poslužitelja " + s.host +
                                           " nije valjan ili mu se ne vjeruje; veza je prekinuta.");
    case CURLE_SSL_CONNECT_ERROR:
      return fail(error_kind::refused,
                  "Zaštićena veza (TLS) s poslužiteljem " + endpoint(s) + " nije uspostavljena.");
    case CURLE_SSL_CACERT_BADFILE:
      return fail(error_kind::not_found,
                  "Datoteka certifikata \"" + s.ca_file + "\" ne postoji ili nije čitljiva.");
    // Reached when on_write stopped the transfer without leaving a status, which happens when
    // memory runs out; its other errors are returned by perform() before this function is called.
    case CURLE_WRITE_ERROR:
      return fail(error_kind::io, "Primljena datoteka nije se mogla zapisati.");
    default:
      break;
  }
  return fail(error_kind::io, "Veza s poslužiteljem " + endpoint(s) + " prekinuta je.");
}

// What the TLS layer saw of the server, from OpenSSL's message callback:
// under TLS 1.3 the server judges the client's certificate only after the
// client has finished its handshake, so a refusal arrives later, as an
// alert, and when the server closes at once the alert may be lost with the
// connection (a reset discards what was not yet read).
struct tls_watch {
  bool certificate_requested = false;  // the server asked for a client certificate
  bool ticket = false;                 // a session ticket came: the server took the handshake
  bool alert = false;                  // the server sent a fatal alert
  int alert_description = 0;
  bool answer = false;  // a byte of the HTTP answer came
};

// OpenSSL calls this for the messages it sends and receives; write_p is nonzero for sent ones,
// which say nothing about the server. In a handshake message the first byte is the type, and an
// alert consists of two bytes, the level and the description.
void on_tls_message(int write_p, int, int content_type, const void* buf, size_t len, SSL*,
                    void* arg) {
  auto* w = static_cast<tls_watch*>(arg);
  if (write_p || !w || len == 0) return;
  const auto* b = static_cast<const unsigned char*>(buf);
  if (content_type == SSL3_RT_HANDSHAKE) {
    if (b[0] == SSL3_MT_CERTIFICATE_REQUEST) w->certificate_requested = true;
    if (b[0] == SSL3_MT_NEWSESSION_TICKET) w->ticket = true;
  } else if (content_type == SSL3_RT_ALERT && len >= 2 && b[0] == SSL3_AL_FATAL) {
    w->alert = true;
    w->alert_description = b[1];
  }
}

// curl calls this with the new SSL_CTX before the handshake starts, so the watcher sees the
// handshake from its first message. arg is the tls_watch given as CURLOPT_SSL_CTX_DATA and is
// passed on to OpenSSL unchanged.
CURLcode on_ssl_context(CURL*, void* ctx, void* arg) {
  SSL_CTX_set_msg_callback(static_cast<SSL_CTX*>(ctx), on_tls_message);
  SSL_CTX_set_msg_callback_arg(static_cast<SSL_CTX*>(ctx), arg);
  return CURLE_OK;
}

// A connection that broke or closed before any byte of the answer, after a
// server asked for a client certificate and neither took the handshake (no
// session ticket) nor said why: the server refused the certificate, or the
// lack of one.
bool refused_after_handshake(CURLcode code, const tls_watch& w) {
  // A fatal alert settles it whatever code curl returned. Without one the refusal is inferred: a
  // certificate request followed by CURLE_RECV_ERROR counts as refused, but the same error after a
  // session ticket or a header line does not.
  if (w.alert) return true;
  if (w.answer || w.ticket || !w.certificate_requested) return false;
  return code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR || code == CURLE_GOT_NOTHING;
}

// Which of the caller's kinds of failure a curl result is. `connected`:
// the TCP connection was made before the failure.
https_failure kind_of(CURLcode code, bool connected, const char* detail) {
  switch (code) {
    case CURLE_OK:
      return https_failure::none;
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      return https_failure::cannot_connect;
    case CURLE_OPERATION_TIMEDOUT:
      // curl uses the same code for both timeouts. If the TCP connection was never made, the
      // server could not be reached; if it was, the server was there but did not finish in time.
      return connected ? https_failure::no_response : https_failure::cannot_connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_USE_SSL_FAILED:
      return https_failure::no_secure_link;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      // An alert curl read itself (tls_watch sees the rest).
      if (std::strstr(detail, "alert") != nullptr) return https_failure::no_secure_link;
      return https_failure::no_response;
    default:
      return https_failure::no_response;
  }
}

// A client certificate and its key as PEM text, for curl to take from memory.
struct client_pem {
  // Holds the private key as unencrypted PEM, so copying is disabled and the destructor overwrites
  // the key text before its memory is released.
  std::string cert, key;
  client_pem() = default;
  client_pem(const client_pem&) = delete;
  client_pem& operator=(const client_pem&) = delete;
  ~client_pem() {
    // A plain memset on memory about to be freed may be dropped by the optimiser; OPENSSL_cleanse
    // is not.
    if (!key.empty()) OPENSSL_cleanse(key.data(), key.size());
  }
};

// Hexadecimal digits only, upper case, without leading zeros.
std::string serial_key(std::string_view text) {
  // Brings a serial number to one form so that two can be compared as strings: "00 a1:0F" becomes
  // "00A10F" and then "A10F". The characters are not checked here; load_client_certificate() has
  // done that for the user's input.
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == ':') continue;
    out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  size_t first = out.find_first_not_of('0');
  // A text of zeros only becomes "0", so serial number zero stays distinct from an empty text,
  // which means that no serial number was asked for.
  return first == std::string::npos ? (out.empty() ? out : "0") : out.substr(first);
}

// OpenSSL writes whole bytes, such as "0A1B", and serial_key() reduces that to "A1B", the form of
// the user's number. When memory runs out the result is empty and matches nothing, because it is
// compared only with a serial number that is not empty.
std::string serial_of(X509* cert) {
  BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get_serialNumber(cert), nullptr);
  if (!bn) return {};
  char* hex = BN_bn2hex(bn);
  BN_free(bn);
  if (!hex) return {};
  std::string out = serial_key(hex);
  OPENSSL_free(hex);
  return out;
}

// The pointer leads into the BIO's own buffer, so the text has to be copied before the BIO is
// freed.
std::string pem_text(BIO* bio) {
  char* data = nullptr;
  long n = BIO_get_mem_data(bio, &data);
  return n > 0 ? std::string(data, static_cast<size_t>(n)) : std::string();
}

// The certificate to show and its key, from the PKCS#12 file.
status load_client_certificate(const https_client_certificate& c, client_pem& out) {
  const std::string context = "pkcs12 " + c.pkcs12_file;
  auto fail = [&](error_kind k, std::string why) {
    return status(k, "Certifikat \"" + c.pkcs12_file + "\" ne može se otvoriti: " + why, context);
  };
  // Accepts the same separators that serial_key() drops, so a number copied from a certificate
  // viewer, with colons or blanks, can be used as it is.
  for (char ch : c.serial)
    if (!std::isxdigit(static_cast<unsigned char>(ch)) && ch != ' ' && ch != ':')
      return fail(error_kind::invalid_input,
                  "serijski broj \"" + c.serial + "\" nije heksadecimalni broj.");
  BIO* file = BIO_new_file(c.pkcs12_file.c_str(), "rb");
  if (!file) return fail(error_kind::not_found, "datoteka ne postoji ili nije čitljiva.");
  PKCS12* p12 = d2i_PKCS12_bio(file, nullptr);
  BIO_free(file);
  if (!p12) return fail(error_kind::damaged, "datoteka nije certifikat u obliku PKCS#12.");
  EVP_PKEY* key = nullptr;
  X509* own = nullptr;
  STACK_OF(X509)* others = nullptr;
  // PKCS#12 files encode an empty password in two ways, as a string of length zero or as no
  // password at all. With an empty password both are tried.
  const bool mac_ok =
      PKCS12_verify_mac(p12, c.password.c_str(), static_cast<int>(c.password.size())) == 1 ||
      (c.password.empty() && PKCS12_verify_mac(p12, nullptr, 0) == 1);
  const bool parsed = mac_ok && PKCS12_parse(p12, c.password.c_str(), &key, &own, &others) == 1;
  PKCS12_free(p12);
  if (!parsed) return fail(error_kind::refused, "lozinka nije ispravna.");

  // Only borrows a certificate from own or others, which are freed at the end; it must not be
  // freed itself, nor used after that.
  X509* chosen = nullptr;
  const std::string want = serial_key(c.serial);
  // Without a serial number the certificate that PKCS12_parse paired with the private key is
  // taken. Otherwise that one is compared first, then the rest in file order, and the first match
  // ends the search.
  if (want.empty()) {
    chosen = own;
  } else {
    if (own && serial_of(own) == want) chosen = own;
    for (int i = 0; !chosen && others && i < sk_X509_num(others); ++i)
      if (serial_of(sk_X509_value(others, i)) == want) chosen = sk_X509_value(others, i);
  }
  status st;
  if (!chosen) {
    st = want.empty() ? fail(error_kind::not_found, "u datoteci nema certifikata s ključem.")
                      : fail(error_kind::not_found,
                             "u datoteci nema certifikata sa serijskim brojem " + c.serial + ".");
  } else if (!key || X509_check_private_key(chosen, key) != 1) {
    // Also the result when the serial number picks a certificate the key does not belong to, for
    // example an issuer's certificate stored in the same file.
    st = fail(error_kind::not_found, "u datoteci nema ključa certifikata.");
  } else {
    BIO* cert_pem = BIO_new(BIO_s_mem());
    BIO* key_pem = BIO_new(BIO_s_mem());
    if (cert_pem && key_pem && PEM_write_bio_X509(cert_pem, chosen) == 1 &&
        PEM_write_bio_PrivateKey(key_pem, key, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
      // Both texts are set together, after both were written, so out never holds a certificate
      // without its key.
      out.cert = pem_text(cert_pem);
      out.key = pem_text(key_pem);
    } else {
      st = fail(error_kind::io, "nema dovoljno memorije.");
    }
    BIO_free(cert_pem);
    BIO_free_all(key_pem);  // memory BIOs clear what they held when freed
  }
  // These functions accept null, so a file that lacks a key, a certificate or the further
  // certificates needs no branches of its own.
  EVP_PKEY_free(key);
  X509_free(own);
  sk_X509_pop_free(others, X509_free);
  return st;
}

enum class verb { get, put, post };

// What a request sends beyond the verb: a body held in memory (POST) and
// a client certificate; and where the kind of a failure goes.
struct extras {
  // Everything here is borrowed and must outlive perform(); curl reads the POST body straight from
  // this memory.
  std::string_view text;
  const client_pem* cert = nullptr;
  // Set only when the transfer itself fails. If libcurl is not found, or on_write gave its own
  // error, it keeps its value, so the caller fills in a default first.
  https_failure* why = nullptr;
};

// Runs one request from start to end. The reply's body goes to out and not into the response
// returned, so callers that keep it in memory move it there themselves. body is needed for PUT
// alone and may be null otherwise.
result<https_response> perform(const https_server& s, std::string_view path, verb v, upload* body,
                               std::string_view content_type, sink& out, const extras& more = {}) {
  if (auto st = check(s, path); !st.ok()) return st;
  if (!curl_support::load())
    return status(error_kind::io,
                  "Veza s poslužiteljem nije pokrenuta: knjižnica libcurl nije pronađena na ovom "
                  "računalu.",
                  "dlopen libcurl.so.4");
  curl_handle c;
  if (!c.h) return status(error_kind::io, "Veza s poslužiteljem nije pokrenuta.", "curl_easy_init");

  // Only an IPv6 address contains a colon. It needs brackets in the URL, or its last group would
  // be read as the port.
  bool ipv6 = s.host.find(':') != std::string::npos;
  std::string url = "https://" + (ipv6 ? "[" + s.host + "]" : s.host) + ":" +
                    std::to_string(s.port) + std::string(path);
  // Starts empty because curl may fail without writing a text, and kind_of() and failure() both
  // read it.
  char detail[CURL_ERROR_SIZE] = "";
  https_response response;

  CURL* h = c.h;
  curl().easy_setopt(h, CURLOPT_URL, url.c_str());
  curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl().easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // A redirect would hand the login to another address.
  curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for its timeouts, since signals concern the whole process and
  // not just the calling thread.
  curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // The options are passed as variable arguments and curl reads a long, so the casts are required.
  // The second limit covers the whole transfer, connecting included, so it must leave room for
  // large files.
  curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connect_timeout_ms));
  curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(s.timeout_ms));
  curl().easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
  // This constant sets the lowest version accepted; TLS 1.3 is still negotiated when both sides
  // have it.
  curl().easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 makes curl compare the host name with the names in the certificate; verifying the
  // peer alone would accept a valid certificate issued for another host.
  curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!s.ca_file.empty()) curl().easy_setopt(h, CURLOPT_CAINFO, s.ca_file.c_str());
  if (!s.user.empty()) {
    curl().easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl().easy_setopt(h, CURLOPT_USERNAME, s.user.c_str());
    curl().easy_setopt(h, CURLOPT_PASSWORD, s.password.c_str());
  }
  curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, on_write);
  curl().easy_setopt(h, CURLOPT_WRITEDATA, &out);
  curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  header_sink headers{&response.status_line};
  curl().easy_setopt(h, CURLOPT_HEADERDATA, &headers);
  tls_watch watch;
  // Only a POST can carry a client certificate here, so the handshake is watched for that verb
  // alone.
  if (v == verb::post) {
    curl().easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, on_ssl_context);
    curl().easy_setopt(h, CURLOPT_SSL_CTX_DATA, &watch);
  }
  std::string type_header;
  if (more.cert) {
    // CURL_BLOB_COPY makes curl take its own copy, so these two local structs may go out of scope
    // before the transfer. The const_cast is there because curl_blob has a pointer to non-const
    // data, not because curl changes it.
    curl_blob cert{const_cast<char*>(more.cert->cert.data()), more.cert->cert.size(),
                   CURL_BLOB_COPY};
    curl_blob key{const_cast<char*>(more.cert->key.data()), more.cert->key.size(), CURL_BLOB_COPY};
    curl().easy_setopt(h, CURLOPT_SSLCERT_BLOB, &cert);
    curl().easy_setopt(h, CURLOPT_SSLCERTTYPE, "PEM");
    curl().easy_setopt(h, CURLOPT_SSLKEY_BLOB, &key);
    curl().easy_setopt(h, CURLOPT_SSLKEYTYPE, "PEM");
  }
  if (v != verb::get) {
    type_header = "Content-Type: " + std::string(content_type);
    c.headers = curl().slist_append(c.headers, type_header.c_str());
    // No "Expect: 100-continue" round: the body follows the headers at once.
    c.headers = curl().slist_append(c.headers, "Expect:");
    if (!c.headers) return status(error_kind::io, "Nema dovoljno memorije.", "curl");
    // curl keeps the pointer and not a copy, so the list stays with curl_handle until the request
    // is over.
    curl().easy_setopt(h, CURLOPT_HTTPHEADER, c.headers);
  }
  if (v == verb::post) {
    curl().easy_setopt(h, CURLOPT_POST, 1L);
    // The body is neither copied nor terminated by a zero byte, so its length is given explicitly
    // in the next option.
    curl().easy_setopt(h, CURLOPT_POSTFIELDS, more.text.data());
    curl().easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(more.text.size()));
  }
  if (v == verb::put) {
    curl().easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl().easy_setopt(h, CURLOPT_READFUNCTION, on_read);
    curl().easy_setopt(h, CURLOPT_READDATA, body);
    // Becomes the announced length of the body; on_read() delivers exactly that many bytes or
    // aborts.
    curl().easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body->size));
  }

  CURLcode code = curl().easy_perform(h);
  if (code != CURLE_OK) {
    // A callback's own status comes first: it names the file or the size limit, while curl would
    // only report that writing or reading was stopped.
    if (!out.error.ok()) return std::move(out.error);
    if (body && !body->error.ok()) return std::move(body->error);
    long os_errno = 0;
    curl().easy_getinfo(h, CURLINFO_OS_ERRNO, &os_errno);
    // Stays 0 when no TCP connection was made, which is how kind_of() tells the two timeouts
    // apart.
    curl_off_t connected_after = 0;
    curl().easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &connected_after);
    watch.answer = headers.answered;
    const bool refused = v == verb::post && refused_after_handshake(code, watch);
    const https_failure why =
        refused ? https_failure::no_secure_link : kind_of(code, connected_after > 0, detail);
    if (more.why) *more.why = why;
    // The second half covers a refusal that curl noticed itself, a send or receive error with
    // "alert" in its text. Other TLS failures, such as a server certificate that is not trusted,
    // keep their own messages from failure().
    if (refused || (why == https_failure::no_secure_link &&
                    (code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR)))
      return status(error_kind::refused,
                    "Poslužitelj " + endpoint(s) +
                        " nije prihvatio zaštićenu vezu (TLS): certifikat klijenta nedostaje ili "
                        "nije prihvaćen.",
                    "https " + endpoint(s) + "; curl: " + detail);
    return failure(code, os_errno, s, detail);
  }
  // Reached for any complete HTTP answer, 401 and 500 included, because curl is not told to treat
  // those as errors.
  curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.code);
  return response;
}

// Turns exceptions into statuses, so callers of the functions wrapped in it have one way of
// learning of a failure.
result<https_response> guarded(const std::function<result<https_response>()>& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    return status(error_kind::io, "Nema dovoljno memorije.", "https");
  } catch (...) {
    return status(error_kind::io, "Veza s poslužiteljem nije uspjela.", "https");
  }
}

}  // namespace

std::string https_response::status_text() const {
  std::string code_text = std::to_string(code);
  return status_line.empty() ? code_text : code_text + " " + status_line;
}

result<https_response> https_get(const https_server& server, std::string_view path) {
  return guarded([&]() -> result<https_response> {
    std::string body;
    sink out{&body};
    auto r = perform(server, path, verb::get, nullptr, {}, out);
    // The body is handed over for HTTP error codes too, so the caller can read the server's
    // explanation.
    if (r) r->body = std::move(body);
    return r;
  });
}

result<https_response> https_download(env& e, const https_server& server, std::string_view path,
                                      const std::string& to) {
  return guarded([&]() -> result<https_response> {
    // The temporary lies beside the target, so the rename stays within one folder. The target is
    // not touched before that rename, and a failed download leaves the earlier file in place.
    const std::string tmp = to + ".prijenos";
    auto f = e.open(tmp, open_mode::replace);
    if (!f) return std::move(f).error().with_context(tmp);
    sink out{nullptr, f->get()};
    auto r = perform(server, path, verb::get, nullptr, {}, out);
    status kept;
    // The data is synced before the rename, so that after a crash the final name does not stand
    // for a file whose contents never reached the disk.
    if (r && r->success()) kept = (*f)->sync();
    f->reset();
    // With an HTTP error the temporary holds the server's error page and not the file. It is
    // removed, and the response still goes back with its code and an empty body. A failed sync is
    // returned as an error although the server answered with success.
    if (!r || !r->success() || !kept.ok()) {
      (void)e.remove(tmp);
      if (!kept.ok()) return std::move(kept).with_context(tmp);
      return r;
    }
    if (auto st = e.rename(tmp, to); !st.ok()) {
      (void)e.remove(tmp);
      return std::move(st).with_context(to);
    }
    return r;
  });
}

result<https_response> https_put_file(env& e, const https_server& server, std::string_view path,
                                      const std::string& from, std::string_view content_type) {
  return guarded([&]() -> result<https_response> {
    auto f = e.open(from, open_mode::read);
    if (!f) return std::move(f).error().with_context(from);
    auto size = (*f)->size();
    if (!size) return std::move(size).error().with_context(from);
    // The size is taken once, so bytes added to the file during the upload are not sent, while a
    // file that shrinks ends the request with an error from on_read().
    upload body{f->get(), *size};
    std::string text;
    sink out{&text};
    auto r = perform(server, path, verb::put, &body, content_type, out);
    if (r) r->body = std::move(text);
    return r;
  });
}

https_post_result https_post_xml(const https_server& server, std::string_view path,
                                 std::string_view xml, std::string_view charset,
                                 const https_client_certificate& certificate) {
  https_post_result out;
  // Moves out into the return value, so it is to be used only in a return statement.
  auto failed = [&](https_failure why, status st) {
    out.failure = why;
    out.error = std::move(st);
    return std::move(out);
  };
  try {
    // The name is put into the Content-Type header as it is. The list of allowed characters keeps
    // out blanks, ';' and line ends, which would add a parameter or another header.
    if (charset.empty() ||
        charset.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                  "0123456789-_.:") != std::string_view::npos)
      return failed(https_failure::cannot_connect,
                    status(error_kind::invalid_input,
                           "Neispravan naziv kodne stranice \"" + std::string(charset) + "\".",
                           "https post charset"));
    if (auto st = check(server, path); !st.ok())
      return failed(https_failure::cannot_connect, std::move(st));
    client_pem pem;
    if (!certificate.pkcs12_file.empty())
      if (auto st = load_client_certificate(certificate, pem); !st.ok())
        return failed(https_failure::certificate, std::move(st));
    std::string text;
    sink body{&text};
    // The default for failures that perform() reports without setting a kind, such as a reply over
    // the size limit.
    https_failure why = https_failure::no_response;
    extras more{xml, certificate.pkcs12_file.empty() ? nullptr : &pem, &why};
    auto r = perform(server, path, verb::post, nullptr, "text/xml; charset=" + std::string(charset),
                     body, more);
    if (!r) return failed(why, std::move(r).error());
    out.response = std::move(*r);
    out.response.body = std::move(text);
    return out;
  } catch (const std::bad_alloc&) {
    return failed(https_failure::no_response,
                  status(error_kind::io, "Nema dovoljno memorije.", "https post"));
  }
}

// Splits an address into host, port and path. After the scheme, "srv:8443/ws?x#y" gives the
// authority "srv:8443" and the tail "/ws?x#y", hence host "srv", port 8443 and path "/ws?x".
status https_split_address(std::string_view address, https_server& server, std::string& path) {
  auto bad = [&](const char* why) {
    return status(error_kind::invalid_input,
                  "Neispravna adresa web servisa \"" + std::string(address) + "\": " + why,
                  "https address");
  };
  constexpr std::string_view scheme = "https://";
  if (address.size() < scheme.size() ||
      !std::equal(scheme.begin(), scheme.end(), address.begin(), [](char want, char c) {
        // The cast is needed because tolower is undefined for negative char values, which UTF-8
        // bytes can be.
        return std::tolower(static_cast<unsigned char>(c)) == want;
      }))
    return bad("adresa počinje s \"https://\".");
  std::string_view rest = address.substr(scheme.size());
  size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  // The part from '#' on is meant for the client and is not sent to a server.
  if (size_t hash = tail.find('#'); hash != std::string_view::npos) tail = tail.substr(0, hash);
  // Only the authority is searched, so '@' remains allowed in the path and the query.
  if (authority.find('@') != std::string_view::npos) return bad("prijava se ne upisuje u adresu.");
  std::string host;
  std::string_view port_text;
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return bad("nedostaje \"]\".");
    // The host is kept without brackets; perform() puts them back when it builds the URL.
    host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return bad("iza adrese u zagradama smije doći samo priključak.");
      port_text = after.substr(1);
      if (port_text.empty()) return bad("priključak nije upisan.");
    }
  } else {
    size_t colon = authority.rfind(':');
    host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      port_text = authority.substr(colon + 1);
      if (port_text.empty()) return bad("priključak nije upisan.");
    }
  }
  if (host.empty() || !curl_support::valid_host(host))
    return bad("naziv poslužitelja nije ispravan.");
  int port = 443;
  if (!port_text.empty()) {
    // At most five digits keep std::stoi within range, so it cannot throw; a number such as 70000
    // gets this far and is refused by the range test.
    if (port_text.size() > 5 || port_text.find_first_not_of("0123456789") != std::string_view::npos)
      return bad("priključak nije broj.");
    port = std::stoi(std::string(port_text));
    if (port < 1 || port > 65535) return bad("priključak nije između 1 i 65535.");
  }
  // The path must begin with '/' to pass check(): no tail gives "/", "?a=1" gives "/?a=1", and
  // "/ws" stays as it is.
  std::string p = tail.empty() || tail.front() == '?' ? "/" + std::string(tail) : std::string(tail);
  if (p.find_first_of(" \r\n\t") != std::string::npos)
    return bad("adresa ne smije sadržavati razmake.");
  // The results are assigned only after all the checks, so a refused address leaves server and
  // path as they were. The login, the certificate file and the timeouts in server are kept.
  server.host = std::move(host);
  server.port = port;
  path = std::move(p);
  return {};
}

// Works on bytes, so a UTF-8 letter gives one group per byte: "č" becomes "%C4%8D" and a blank
// "%20". With "/" in also_keep a whole path can be encoded at once. '%' is encoded as well, so
// text that is already encoded must not be passed again.
std::string percent_encoded(std::string_view text, std::string_view also_keep) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  // With unsigned bytes c >> 4 lies between 0 and 15; a negative char would index outside hex.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~' ||
        also_keep.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace platform
