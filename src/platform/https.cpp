#include "platform/https.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>

#include <curl/curl.h>

#include "platform/curl_support.h"

namespace platform {

namespace {

struct curl_handle {
  CURL* h = curl_easy_init();
  curl_slist* headers = nullptr;
  ~curl_handle() {
    curl_slist_free_all(headers);
    if (h) curl_easy_cleanup(h);
  }
};

// Where the body goes: memory, or a file through the env.
struct sink {
  std::string* text = nullptr;
  file* to = nullptr;
  uint64_t written = 0;
  status error;
};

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
  try {
    s->text->append(data, n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return n;
}

struct upload {
  file* from = nullptr;
  uint64_t size = 0;
  uint64_t at = 0;
  status error;
};

size_t on_read(char* buf, size_t size, size_t count, void* user) {
  auto* u = static_cast<upload*>(user);
  size_t want = static_cast<size_t>(std::min<uint64_t>(size * count, u->size - u->at));
  if (want == 0) return 0;
  auto got = u->from->read_at(u->at, buf, want);
  if (!got || *got == 0) {
    u->error = got ? status(error_kind::io, "Datoteka se ne može pročitati do kraja.",
                            u->from->path())
                   : got.error();
    return CURL_READFUNC_ABORT;
  }
  u->at += *got;
  return *got;
}

// The status line's reason ("HTTP/1.1 401 Unauthorized" gives
// "Unauthorized"), from the last response's first header line.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* reason = static_cast<std::string*>(user);
  std::string_view line(data, size * count);
  if (line.substr(0, 5) == "HTTP/") {
    size_t code_at = line.find(' ');
    size_t reason_at = code_at == std::string_view::npos ? code_at : line.find(' ', code_at + 1);
    std::string r = reason_at == std::string_view::npos ? std::string()
                                                        : std::string(line.substr(reason_at + 1));
    while (!r.empty() && (r.back() == '\r' || r.back() == '\n')) r.pop_back();
    *reason = r;
  }
  return size * count;
}

std::string endpoint(const https_server& s) { return s.host + ":" + std::to_string(s.port); }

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
  if (path.empty() || path.front() != '/' ||
      path.find_first_of(" \r\n\t") != std::string_view::npos)
    return status(error_kind::invalid_input, "Neispravna adresa datoteke na poslužitelju.",
                  "https path " + std::string(path));
  return {};
}

// The one place where curl's results become statuses the user can read.
status failure(CURLcode code, long os_errno, const https_server& s, const char* detail) {
  std::string context = "https " + endpoint(s) + "; curl: " +
                        (*detail ? std::string(detail) : std::string(curl_easy_strerror(code)));
  auto fail = [&](error_kind k, std::string text) { return status(k, std::move(text), context); };
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return fail(error_kind::not_found, "Poslužitelj \"" + s.host +
                                             "\" nije pronađen. Provjerite naziv poslužitelja i "
                                             "vezu s internetom.");
    case CURLE_COULDNT_CONNECT:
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
      return fail(error_kind::refused, "Zaštićena veza (TLS) s poslužiteljem " + endpoint(s) +
                                           " nije uspostavljena.");
    case CURLE_SSL_CACERT_BADFILE:
      return fail(error_kind::not_found,
                  "Datoteka certifikata \"" + s.ca_file + "\" ne postoji ili nije čitljiva.");
    case CURLE_WRITE_ERROR:
      return fail(error_kind::io, "Primljena datoteka nije se mogla zapisati.");
    default:
      break;
  }
  return fail(error_kind::io, "Veza s poslužiteljem " + endpoint(s) + " prekinuta je.");
}

enum class verb { get, put };

result<https_response> perform(const https_server& s, std::string_view path, verb v,
                               upload* body, std::string_view content_type, sink& out) {
  if (auto st = check(s, path); !st.ok()) return st;
  curl_support::global_init();
  curl_handle c;
  if (!c.h) return status(error_kind::io, "Veza s poslužiteljem nije pokrenuta.", "curl_easy_init");

  bool ipv6 = s.host.find(':') != std::string::npos;
  std::string url = "https://" + (ipv6 ? "[" + s.host + "]" : s.host) + ":" +
                    std::to_string(s.port) + std::string(path);
  char detail[CURL_ERROR_SIZE] = "";
  https_response response;

  CURL* h = c.h;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // A redirect would hand the login to another address.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connect_timeout_ms));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(s.timeout_ms));
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!s.ca_file.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, s.ca_file.c_str());
  if (!s.user.empty()) {
    curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(h, CURLOPT_USERNAME, s.user.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, s.password.c_str());
  }
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_write);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &out);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &response.status_line);
  std::string type_header;
  if (v == verb::put) {
    type_header = "Content-Type: " + std::string(content_type);
    c.headers = curl_slist_append(c.headers, type_header.c_str());
    // No "Expect: 100-continue" round: the body follows the headers at once.
    c.headers = curl_slist_append(c.headers, "Expect:");
    if (!c.headers) return status(error_kind::io, "Nema dovoljno memorije.", "curl");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, c.headers);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, on_read);
    curl_easy_setopt(h, CURLOPT_READDATA, body);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body->size));
  }

  CURLcode code = curl_easy_perform(h);
  if (code != CURLE_OK) {
    if (!out.error.ok()) return std::move(out.error);
    if (body && !body->error.ok()) return std::move(body->error);
    long os_errno = 0;
    curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &os_errno);
    return failure(code, os_errno, s, detail);
  }
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.code);
  return response;
}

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
    if (r) r->body = std::move(body);
    return r;
  });
}

result<https_response> https_download(env& e, const https_server& server, std::string_view path,
                                      const std::string& to) {
  return guarded([&]() -> result<https_response> {
    const std::string tmp = to + ".prijenos";
    auto f = e.open(tmp, open_mode::replace);
    if (!f) return std::move(f).error().with_context(tmp);
    sink out{nullptr, f->get()};
    auto r = perform(server, path, verb::get, nullptr, {}, out);
    status kept;
    if (r && r->success()) kept = (*f)->sync();
    f->reset();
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
    upload body{f->get(), *size};
    std::string text;
    sink out{&text};
    auto r = perform(server, path, verb::put, &body, content_type, out);
    if (r) r->body = std::move(text);
    return r;
  });
}

std::string percent_encoded(std::string_view text, std::string_view also_keep) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~' || also_keep.find(static_cast<char>(c)) != std::string_view::npos) {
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
