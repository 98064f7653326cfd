// Protected forms of passwords kept in settings files.
//
// Two kinds of password live in the settings. Those the program must hand on
// (the log mailbox, the SMTP mailbox, the certificate file, the backup
// archive) are encrypted with AES-256-GCM under a key of 32 random bytes that
// sits in a file of the user's own, readable by that user alone; the settings
// file itself may travel (backups, USB sticks) without giving them away. The
// settings password only guards a window, so it is kept as a salted
// PBKDF2-HMAC-SHA256 hash that can be checked but not read back.
//
// Stored forms (plain ASCII, so they pass through any code page):
//   "enc1:" base64(nonce[12] | ciphertext | tag[16])
//   "pbkdf2$sha256$" iterations "$" base64(salt[16]) "$" base64(hash[32])
// docs/formats/settings.md describes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

// The 32 bytes of an encryption key. Copies are plain values; nothing here
// writes one anywhere but its own key file.
class secret_key {
 public:
  static constexpr size_t size = 32;

  // A fresh random key, for tests and for the key file's first creation.
  static result<secret_key> random();
  static secret_key from_bytes(const std::array<uint8_t, size>& bytes);

  const std::array<uint8_t, size>& bytes() const { return bytes_; }

 private:
  std::array<uint8_t, size> bytes_{};
};

// The key in the file at `path`, made (with its folder) when missing: the
// folder with mode 0700, the file with mode 0600, written whole before it
// appears under its name, so two programs starting at once end up with the
// same key. A key file that others may read is narrowed to 0600. Errors: io
// when the file or folder cannot be made or read, damaged when the file is
// not exactly 32 bytes (it is never replaced then: every password encrypted
// with the old key would be lost).
result<secret_key> load_or_create_key(const std::string& path);

// Where the program keeps its key: $XDG_CONFIG_HOME/ruzuviva/kljuc, else
// $HOME/.config/ruzuviva/kljuc. not_found when neither variable is set.
result<std::string> default_key_path();

// The encrypted form of `plain` with a fresh random nonce. `label` (the
// setting's name) is bound to it as associated data, so a value copied under
// another name does not decrypt. Fails only when the system's random source
// or the cipher does (io).
result<std::string> encrypt_secret(const secret_key& key, std::string_view plain,
                                   std::string_view label);
// The plain text of a form encrypt_secret made with the same key and label.
// damaged when the text is not that form; refused when it does not open with
// this key and label (another user's key, a changed byte).
result<std::string> decrypt_secret(const secret_key& key, std::string_view stored,
                                   std::string_view label);
// True for a text that begins as an encrypted form does.
bool is_encrypted(std::string_view stored);

// Iterations of a new password hash.
inline constexpr int password_hash_iterations = 600000;
// The iterations hash_password gives a new hash: password_hash_iterations.
// It is defined in a file of its own (secret_iterations.cpp) so that a test
// program can link a smaller count in its place; the program links that one.
int new_password_hash_iterations();
// The salted hash form of `plain`, of new_password_hash_iterations() or of
// `iterations` iterations; io when the random source fails.
result<std::string> hash_password(std::string_view plain);
result<std::string> hash_password(std::string_view plain, int iterations);
// True when `plain` hashes to `stored` (compared in constant time). A stored
// text that is not a well-formed hash, or asks for an absurd number of
// iterations, never matches.
bool verify_password(std::string_view stored, std::string_view plain);
// True for a text that begins as a hash form does.
bool is_password_hash(std::string_view stored);

// Base64 (standard alphabet, with padding); decoding refuses (invalid_input)
// text that is not base64.
std::string base64_encode(std::string_view bytes);
result<std::string> base64_decode(std::string_view text);

}  // namespace platform
