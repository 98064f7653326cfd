/*
 * Encrypts short texts with AES-256-GCM, hashes passwords with PBKDF2-SHA256, keeps the encryption
 * key in a file and converts bytes to and from base64. Encrypting, decrypting, hashing and
 * verifying all go through one table of libcrypto functions that cipher() fills at first use, and
 * they fail when it is not available. The key comes from load_or_create_key, which creates the
 * file only when there is none; a text opens again only with the key and label it was encrypted
 * with. Stored values begin with a prefix that names their form and is checked before anything
 * else in them is read.
 */
#include "platform/secret.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>
#include <type_traits>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "platform/env.h"
#include "platform/run_time_library.h"

namespace platform {

namespace {

// After this prefix comes the base64 of one blob: nonce, ciphertext, tag. Values already stored
// are recognised by it, so changing it orphans them.
constexpr std::string_view encrypted_prefix = "enc1:";
// The whole form is this prefix, the iteration count, '$', the base64 salt, '$' and the base64
// hash. '$' is not a base64 character, so the parts split without ambiguity.
constexpr std::string_view hash_prefix = "pbkdf2$sha256$";
// These sizes are part of the stored forms: decrypt_secret cuts the blob by the nonce and tag
// sizes, and verify_password accepts only a hash of hash_size bytes. The salt size matters only
// for new hashes, as verifying takes the length it finds.
constexpr size_t nonce_size = 12;
constexpr size_t tag_size = 16;
constexpr size_t salt_size = 16;
constexpr size_t hash_size = 32;
// A stored hash asking for more than this is refused rather than computed:
// a crafted settings file must not hang the settings window.
constexpr long max_iterations = 10'000'000;

status io_error(std::string message, std::string context) {
  return status(error_kind::io, std::move(message), std::move(context));
}

status random_failed() {
  return io_error("Sustav nije dao slučajne brojeve za zaštitu lozinke.", "getrandom");
}

// Keys, nonces and salts come from the kernel's generator: it needs no
// set-up of its own, where the library's first use reads its configuration
// and seeds a generator of its own at every start of the program.
bool fill_random(uint8_t* out, size_t n) {
  // getrandom may be interrupted by a signal or hand over fewer bytes than asked, so the loop goes
  // on from where it stopped until n reaches 0.
  while (n > 0) {
    const ssize_t got = ::getrandom(out, n, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of `alphabet`. Everything else gives -1, '=' included, so base64_decode has to deal
// with valid padding before it calls this.
int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The cipher library's functions, loaded at the first password that is
// encrypted, opened or hashed: a program that never touches a password (a
// report run from the command line, a tool) does not map and relocate the
// library at its start. nullptr when the library or one of its functions is
// missing.
struct cipher_library {
  // decltype takes each pointer's type from the OpenSSL headers without referring to the function
  // itself, so the program needs no link to libcrypto. The name strings in cipher() are not
  // checked against these types; the two must be kept in step by hand.
  decltype(&::EVP_CIPHER_CTX_new) ctx_new;
  decltype(&::EVP_CIPHER_CTX_free) ctx_free;
  decltype(&::EVP_CIPHER_CTX_ctrl) ctx_ctrl;
  decltype(&::EVP_aes_256_gcm) aes_256_gcm;
  decltype(&::EVP_sha256) sha256;
  decltype(&::EVP_EncryptInit_ex) encrypt_init;
  decltype(&::EVP_EncryptUpdate) encrypt_update;
  decltype(&::EVP_EncryptFinal_ex) encrypt_final;
  decltype(&::EVP_DecryptInit_ex) decrypt_init;
  decltype(&::EVP_DecryptUpdate) decrypt_update;
  decltype(&::EVP_DecryptFinal_ex) decrypt_final;
  decltype(&::PKCS5_PBKDF2_HMAC) pbkdf2_hmac;
  decltype(&::OPENSSL_cleanse) cleanse;
  decltype(&::CRYPTO_memcmp) memcmp;
};

const cipher_library* cipher() {
  // A local static is initialised once, with other threads waiting for it. A failure is remembered
  // too: when the library is missing at the first call, later calls return nullptr without trying
  // again.
  static const cipher_library* const once = []() -> const cipher_library* {
    // This object goes when the lambda returns, but it never closes its handle, so the pointers
    // stored in `l` stay valid.
    run_time_library so("libcrypto.so.3");
    if (!so.opened()) return nullptr;
    static cipher_library l;
    so.find(l.ctx_new, "EVP_CIPHER_CTX_new");
    so.find(l.ctx_free, "EVP_CIPHER_CTX_free");
    so.find(l.ctx_ctrl, "EVP_CIPHER_CTX_ctrl");
    so.find(l.aes_256_gcm, "EVP_aes_256_gcm");
    so.find(l.sha256, "EVP_sha256");
    so.find(l.encrypt_init, "EVP_EncryptInit_ex");
    so.find(l.encrypt_update, "EVP_EncryptUpdate");
    so.find(l.encrypt_final, "EVP_EncryptFinal_ex");
    so.find(l.decrypt_init, "EVP_DecryptInit_ex");
    so.find(l.decrypt_update, "EVP_DecryptUpdate");
    so.find(l.decrypt_final, "EVP_DecryptFinal_ex");
    so.find(l.pbkdf2_hmac, "PKCS5_PBKDF2_HMAC");
    so.find(l.cleanse, "OPENSSL_cleanse");
    so.find(l.memcmp, "CRYPTO_memcmp");
    // One missing function makes the whole table unavailable, so callers test only the table and
    // not each pointer.
    return so.complete() ? &l : nullptr;
  }();
  return once;
}

status no_cipher() {
  return io_error(
      "Knjižnica za zaštitu lozinki (libcrypto.so.3) nije dostupna; lozinke se ne mogu ni "
      "zaštititi ni otvoriti.",
      "dlopen libcrypto.so.3");
}

// EVP contexts freed on every path out.
struct cipher_ctx {
  const cipher_library& lib;
  // Uses `lib`, which must therefore stay declared before `p`: members are initialised in
  // declaration order. The result may be null, so users test it before the first call.
  EVP_CIPHER_CTX* p = lib.ctx_new();
  explicit cipher_ctx(const cipher_library& l) : lib(l) {}
  ~cipher_ctx() { lib.ctx_free(p); }
};

status key_error(const std::string& path, const char* what, int err) {
  return io_error("Ne mogu pročitati ni napraviti datoteku ključa za lozinke: " + path,
                  std::string(what) + " " + path + ": " + std::strerror(err));
}

// mkdir -p with mode 0700 for the folders it makes.
bool make_private_dirs(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat st {};
  // Something that exists under this name but is not a folder counts as failure.
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = dir.find_last_of('/');
  // Makes the parents first. For "/a/b/c" where only "/a" exists, the calls go down to "/a", which
  // ends the recursion, then make "/a/b" and "/a/b/c". The test slash > 0 stops at the root.
  if (slash != std::string::npos && slash > 0 && !make_private_dirs(dir.substr(0, slash)))
    return false;
  // EEXIST is fine: another process may have made the folder since the stat above.
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

result<secret_key> read_key(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing file gives not_found, the one kind that load_or_create_key answers by making
    // a new key.
    if (errno == ENOENT)
      return status(error_kind::not_found, "Datoteka ključa ne postoji: " + path, path);
    return key_error(path, "open", errno);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Kept before close, which may change errno.
    int err = errno;
    ::close(fd);
    return key_error(path, "fstat", err);
  }
  // The key is only as private as its file.
  if ((st.st_mode & 077) != 0) (void)::fchmod(fd, 0600);
  std::array<uint8_t, secret_key::size> bytes{};
  ssize_t n = -1;
  bool regular = S_ISREG(st.st_mode);
  // For anything but a regular file of exactly the key's size `n` stays -1, so it ends as damaged
  // below, as does a short read.
  if (regular && st.st_size == static_cast<off_t>(bytes.size())) {
    do {
      n = ::pread(fd, bytes.data(), bytes.size(), 0);
    } while (n < 0 && errno == EINTR);
  }
  ::close(fd);
  if (n != static_cast<ssize_t>(bytes.size()))
    return status(error_kind::damaged,
                  "Datoteka ključa za lozinke je oštećena: " + path +
                      ". Spremljene lozinke ne mogu se otvoriti.",
                  path + ": not a regular file of 32 bytes");
  return secret_key::from_bytes(bytes);
}

status write_all(int fd, const uint8_t* p, size_t n) {
  // write may take only part of the bytes, so the rest is offered again until nothing is left.
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return status(error_kind::io, "Greška pri pisanju datoteke s ključem.",
                    std::string("write: ") + std::strerror(errno));
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return status::success();
}

// Writes a new key beside `path` and links it in under its name. Linking
// fails when the name exists, so a second program starting at the same time
// never replaces a key the first has already used.
status create_key(const std::string& path) {
  auto key = secret_key::random();
  if (!key) return key.error();
  // Serves only to pick a temporary name; the key's own bytes come from secret_key::random.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  std::string tmp = path + "." + std::to_string(rng() % 100000000) + ".tmp~";
  // O_EXCL makes a clash of names an error instead of opening somebody else's file, and mode 0600
  // applies from the moment the file exists.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return key_error(tmp, "open", errno);
  status st = write_all(fd, key->bytes().data(), key->bytes().size());
  // Flushed before the link below, so that the final name is not given to a file whose bytes have
  // yet to reach the disk.
  if (st.ok() && ::fsync(fd) != 0) st = key_error(tmp, "fsync", errno);
  ::close(fd);
  // EEXIST is a success here: another program has put its key in place first, and that one is to
  // be used. The temporary name is removed in either case; a linked key lives on under `path`.
  if (st.ok() && ::link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST)
    st = key_error(path, "link", errno);
  ::unlink(tmp.c_str());
  return st;
}

}  // namespace

result<secret_key> secret_key::random() {
  std::array<uint8_t, size> b{};
  if (!fill_random(b.data(), b.size())) return random_failed();
  return from_bytes(b);
}

secret_key secret_key::from_bytes(const std::array<uint8_t, size>& bytes) {
  secret_key k;
  k.bytes_ = bytes;
  return k;
}

result<secret_key> load_or_create_key(const std::string& path) {
  auto k = read_key(path);
  // A damaged or unreadable key file is reported and left alone. A new key in its place could not
  // open the texts encrypted with the old one.
  if (k || k.error().kind() != error_kind::not_found) return k;
  if (!make_private_dirs(parent_dir(path))) return key_error(path, "mkdir", errno);
  status st = create_key(path);
  if (!st.ok()) return st;
  // Read back from the file instead of using the key just generated, because create_key also
  // succeeds when another program's key won the name.
  return read_key(path);
}

result<std::string> default_key_path() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over and HOME decides: HOME=/home/u gives
  // /home/u/.config/ruzuviva/kljuc. Nothing is created here.
  if (xdg && *xdg == '/') return std::string(xdg) + "/ruzuviva/kljuc";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/ruzuviva/kljuc";
  return status(error_kind::not_found,
                "Ne znam gdje spremiti ključ za lozinke: nije postavljen ni XDG_CONFIG_HOME ni "
                "HOME.",
                "default_key_path");
}

result<std::string> encrypt_secret(const secret_key& key, std::string_view plain,
                                   std::string_view label) {
  const cipher_library* lib = cipher();
  if (!lib) return no_cipher();
  // GCM adds no padding, so the ciphertext is as long as the text. A text of 5 bytes makes a blob
  // of 12 + 5 + 16 = 33 bytes, 44 characters in base64 and 49 with the prefix.
  std::string blob(nonce_size + plain.size() + tag_size, '\0');
  auto* out = reinterpret_cast<uint8_t*>(blob.data());
  // A new nonce for every call, written straight to the front of the blob. GCM loses its
  // protection when a nonce repeats under one key; it also makes equal texts encrypt differently.
  if (!fill_random(out, nonce_size)) return random_failed();
  cipher_ctx c(*lib);
  int len = 0;
  // The order matters: choose the cipher, set the nonce length, and only then give the key and
  // nonce. The update with a null output feeds in the label, which is authenticated but not
  // stored, so the reader must supply it again. The tag exists only after the final step. The &&
  // chain stops at the first call that fails.
  bool ok =
      c.p && lib->encrypt_init(c.p, lib->aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      lib->ctx_ctrl(c.p, EVP_CTRL_GCM_SET_IVLEN, nonce_size, nullptr) == 1 &&
      lib->encrypt_init(c.p, nullptr, nullptr, key.bytes().data(), out) == 1 &&
      lib->encrypt_update(c.p, nullptr, &len, reinterpret_cast<const uint8_t*>(label.data()),
                          static_cast<int>(label.size())) == 1 &&
      lib->encrypt_update(c.p, out + nonce_size, &len,
                          reinterpret_cast<const uint8_t*>(plain.data()),
                          static_cast<int>(plain.size())) == 1 &&
      lib->encrypt_final(c.p, out + nonce_size + len, &len) == 1 &&
      lib->ctx_ctrl(c.p, EVP_CTRL_GCM_GET_TAG, tag_size, out + nonce_size + plain.size()) == 1;
  if (!ok) return io_error("Lozinku nije moguće zaštititi.", "AES-256-GCM encrypt");
  return std::string(encrypted_prefix) + base64_encode(blob);
}

result<std::string> decrypt_secret(const secret_key& key, std::string_view stored,
                                   std::string_view label) {
  status not_form(error_kind::damaged, "Zaštićena lozinka je oštećena.", "enc1 form");
  // The form is checked before the library is loaded, so a malformed value is reported as damaged
  // even where libcrypto is missing.
  if (!is_encrypted(stored)) return not_form;
  auto blob = base64_decode(stored.substr(encrypted_prefix.size()));
  // 28 bytes is the least a blob can have: nonce and tag around an empty text. The check also
  // keeps the subtraction for `n` below from wrapping round.
  if (!blob || blob->size() < nonce_size + tag_size) return not_form;
  const cipher_library* lib = cipher();
  if (!lib) return no_cipher();
  const auto* in = reinterpret_cast<const uint8_t*>(blob->data());
  size_t n = blob->size() - nonce_size - tag_size;
  std::string plain(n, '\0');
  std::array<uint8_t, tag_size> tag{};
  std::memcpy(tag.data(), in + nonce_size + n, tag_size);
  cipher_ctx c(*lib);
  int len = 0;
  // Mirrors the steps of encrypt_secret, except that the tag is set before the final step, which
  // compares it. Until that step succeeds the bytes in `plain` are unverified.
  bool ok =
      c.p && lib->decrypt_init(c.p, lib->aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      lib->ctx_ctrl(c.p, EVP_CTRL_GCM_SET_IVLEN, nonce_size, nullptr) == 1 &&
      lib->decrypt_init(c.p, nullptr, nullptr, key.bytes().data(), in) == 1 &&
      lib->decrypt_update(c.p, nullptr, &len, reinterpret_cast<const uint8_t*>(label.data()),
                          static_cast<int>(label.size())) == 1 &&
      lib->decrypt_update(c.p, reinterpret_cast<uint8_t*>(plain.data()), &len, in + nonce_size,
                          static_cast<int>(n)) == 1 &&
      lib->ctx_ctrl(c.p, EVP_CTRL_GCM_SET_TAG, tag_size, tag.data()) == 1 &&
      lib->decrypt_final(c.p, reinterpret_cast<uint8_t*>(plain.data()) + len, &len) == 1;
  if (!ok) {
    // decrypt_update has already written its output before the tag is checked, so those bytes are
    // wiped. A wrong key, another label and an altered blob all end here and cannot be told apart.
    lib->cleanse(plain.data(), plain.size());
    return status(error_kind::refused,
                  "Zaštićenu lozinku nije moguće otvoriti ovim ključem; upišite je ponovo.",
                  "AES-256-GCM decrypt " + std::string(label));
  }
  return plain;
}

bool is_encrypted(std::string_view stored) { return stored.starts_with(encrypted_prefix); }

result<std::string> hash_password(std::string_view plain) {
  return hash_password(plain, new_password_hash_iterations());
}

result<std::string> hash_password(std::string_view plain, int iterations) {
  // The same bounds as in verify_password, so a hash made here is never refused there for its
  // count.
  if (iterations < 1 || iterations > max_iterations)
    return status(error_kind::invalid_input, "Neispravan broj ponavljanja za lozinku.",
                  "hash_password " + std::to_string(iterations));
  const cipher_library* lib = cipher();
  if (!lib) return no_cipher();
  std::string salt(salt_size, '\0');
  // With a salt of its own for each hash, equal passwords give different stored values.
  if (!fill_random(reinterpret_cast<uint8_t*>(salt.data()), salt.size())) return random_failed();
  std::string hash(hash_size, '\0');
  if (lib->pbkdf2_hmac(plain.data(), static_cast<int>(plain.size()),
                       reinterpret_cast<const uint8_t*>(salt.data()), salt_size, iterations,
                       lib->sha256(), hash_size, reinterpret_cast<uint8_t*>(hash.data())) != 1)
    return io_error("Lozinku nije moguće zaštititi.", "PBKDF2");
  // The count is stored with the hash, so changing the count for new hashes leaves existing ones
  // verifiable.
  return std::string(hash_prefix) + std::to_string(iterations) + "$" + base64_encode(salt) + "$" +
         base64_encode(hash);
}

// Answers false for everything that prevents a match: a malformed value, an unavailable library
// and a wrong password look the same to the caller.
bool verify_password(std::string_view stored, std::string_view plain) {
  if (!is_password_hash(stored)) return false;
  std::string_view rest = stored.substr(hash_prefix.size());
  size_t d1 = rest.find('$');
  if (d1 == std::string_view::npos) return false;
  size_t d2 = rest.find('$', d1 + 1);
  if (d2 == std::string_view::npos) return false;
  long iterations = 0;
  auto r = std::from_chars(rest.data(), rest.data() + d1, iterations);
  // The number must fill the whole field up to '$': "600x" stops at the 'x' and is refused, and an
  // empty field is an error of from_chars.
  if (r.ec != std::errc() || r.ptr != rest.data() + d1) return false;
  // Checked before any hashing is done; it also guarantees that the count fits the int it is cast
  // to below.
  if (iterations < 1 || iterations > max_iterations) return false;
  auto salt = base64_decode(rest.substr(d1 + 1, d2 - d1 - 1));
  auto want = base64_decode(rest.substr(d2 + 1));
  // The comparison at the end reads hash_size bytes from `want`, so a decoded hash of another
  // length must not get that far.
  if (!salt || !want || salt->empty() || want->size() != hash_size) return false;
  const cipher_library* lib = cipher();
  if (!lib) return false;
  std::array<uint8_t, hash_size> got{};
  if (lib->pbkdf2_hmac(plain.data(), static_cast<int>(plain.size()),
                       reinterpret_cast<const uint8_t*>(salt->data()),
                       static_cast<int>(salt->size()), static_cast<int>(iterations),
                       lib->sha256(), hash_size, got.data()) != 1)
    return false;
  // CRYPTO_memcmp takes the same time wherever the bytes differ, so the time taken does not tell
  // how much of the hash matched.
  return lib->memcmp(got.data(), want->data(), hash_size) == 0;
}

bool is_password_hash(std::string_view stored) { return stored.starts_with(hash_prefix); }

std::string base64_encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Goes through uint8_t because char may be signed; a byte from 0x80 up would otherwise widen to
  // a negative number and set the bits of its neighbours.
  auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes become one 24-bit number, cut into four 6-bit digits from the top: "Man" is
    // 0x4D616E, digits 19, 22, 5 and 46, so "TWFu".
    uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
  }
  size_t left = bytes.size() - i;
  // One byte left over fills two digits, the low bits of the second being zero: "M" is 0x4D,
  // digits 19 and 16, so "TQ==". Two bytes fill three digits and take one '='.
  if (left == 1) {
    uint32_t v = at(i) << 16;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += "==";
  } else if (left == 2) {
    uint32_t v = at(i) << 16 | at(i + 1) << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

result<std::string> base64_decode(std::string_view text) {
  status bad(error_kind::invalid_input, "Neispravan zapis base64.", "base64");
  // Padding is required and line breaks are not accepted. Empty text passes and decodes to empty
  // bytes.
  if (text.size() % 4 != 0) return bad;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int pad = 0;
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = text[i + k];
      int d = 0;
      // '=' counts as padding only in the last two places of the last group; anywhere else it goes
      // to base64_value, which refuses it.
      if (c == '=' && last && k >= 2) {
        ++pad;
      } else {
        if (pad > 0) return bad;  // data after padding
        d = base64_value(c);
        if (d < 0) return bad;
      }
      // Padding shifts in zero bits, so the bytes keep their places: "TQ==" gives 0x4D0000, and
      // with pad at 2 only the top byte, "M", is written.
      v = v << 6 | static_cast<uint32_t>(d);
    }
    out += static_cast<char>((v >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

}  // namespace platform
