/*
 * Exercises the handling of secrets from end to end: sealing and opening text under a key and a
 * label, hashing passwords that are later only verified, base64, and the file that holds the key.
 * A sealed text opens only with the key and label it was made with, and the error kinds separate a
 * text that does not match (refused) from one that is not shaped like a sealed text (damaged). The
 * key file cases check permission bits and bytes on disk as well as the returned key, because a
 * key that changed between two loads would make stored secrets unreadable.
 */
#include "platform/secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/temp_dir.h"

namespace {

using platform::error_kind;

platform::secret_key key() {
  auto k = platform::secret_key::random();
  EXPECT_TRUE(k.ok());
  return *k;
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  // Keeps the nine permission bits and masks off the file type, so a folder and a file compare
  // with plain values such as 0700 and 0600.
  return st.st_mode & 0777;
}

TEST(secret, round_trip_of_passwords) {
  auto k = key();
  // The texts cover no bytes, one byte, letters of several bytes, a long run and a NUL in the
  // middle. The last needs its length given, since the constructor from a literal alone would stop
  // at the NUL and leave "a".
  for (const std::string& plain :
       {std::string(), std::string("a"), std::string("Lozinka-Šđčćž 123"), std::string(300, 'x'),
        std::string("a\0b", 3)}) {
    SCOPED_TRACE(plain);
    auto sealed = platform::encrypt_secret(k, plain, "korgmailpwd");
    ASSERT_TRUE(sealed.ok()) << sealed.error().describe();
    EXPECT_TRUE(sealed->starts_with("enc1:"));
    EXPECT_TRUE(platform::is_encrypted(*sealed));
    // A very short text such as "a" can turn up in base64 by chance, so only longer ones are
    // searched for.
    if (plain.size() > 3) {
      EXPECT_EQ(sealed->find(plain), std::string::npos);
    }
    auto back = platform::decrypt_secret(k, *sealed, "korgmailpwd");
    ASSERT_TRUE(back.ok()) << back.error().describe();
    EXPECT_EQ(*back, plain);
  }
}

TEST(secret, each_encryption_takes_a_fresh_nonce) {
  auto k = key();
  auto a = platform::encrypt_secret(k, "isto", "korsmtppwd");
  auto b = platform::encrypt_secret(k, "isto", "korsmtppwd");
  ASSERT_TRUE(a.ok() && b.ok());
  // Key, text and label are the same in both calls, so the nonce is the only thing left that can
  // make the results differ.
  EXPECT_NE(*a, *b);
}

TEST(secret, what_does_not_open) {
  auto k = key();
  auto other = key();
  auto sealed = platform::encrypt_secret(k, "tajna", "korgmailpwd");
  ASSERT_TRUE(sealed.ok());
  std::string flipped = *sealed;
  // A character in the middle of the base64 text: a byte of the ciphertext.
  size_t at = 5 + (flipped.size() - 5) / 2;
  // Choosing B where an A already stands makes sure the text really changes. Both are base64
  // letters, so it still decodes, and the refusal has to come from the check on the content, not
  // from the decoder.
  flipped[at] = flipped[at] == 'A' ? 'B' : 'A';

  // The first three rows are well formed but do not fit the key, the label or the content, hence
  // refused. The last three fail on their form, hence damaged; "AAAA" is valid base64 but decodes
  // to just three bytes.
  struct row {
    const char* what;
    platform::secret_key key;
    std::string stored;
    const char* label;
    error_kind kind;
  } rows[] = {
      {"another key", other, *sealed, "korgmailpwd", error_kind::refused},
      {"another name", k, *sealed, "korsmtppwd", error_kind::refused},
      {"a changed byte", k, flipped, "korgmailpwd", error_kind::refused},
      {"no prefix", k, sealed->substr(5), "korgmailpwd", error_kind::damaged},
      {"not base64", k, "enc1:***", "korgmailpwd", error_kind::damaged},
      {"too short", k, "enc1:AAAA", "korgmailpwd", error_kind::damaged},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    auto got = platform::decrypt_secret(r.key, r.stored, r.label);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().kind(), r.kind);
    // The message never carries the secret.
    EXPECT_EQ(got.error().describe().find("tajna"), std::string::npos);
  }
}

TEST(secret, password_hash_verifies_only_its_password) {
  auto h = platform::hash_password("TAJNA", 1000);
  ASSERT_TRUE(h.ok());
  // The iteration count is stored in the text, followed by the salt and the hash, so
  // verify_password needs nothing beyond this string and the password.
  EXPECT_TRUE(h->starts_with("pbkdf2$sha256$1000$"));
  EXPECT_TRUE(platform::is_password_hash(*h));
  EXPECT_EQ(h->find("TAJNA"), std::string::npos);
  EXPECT_TRUE(platform::verify_password(*h, "TAJNA"));
  EXPECT_FALSE(platform::verify_password(*h, "tajna"));
  EXPECT_FALSE(platform::verify_password(*h, "TAJNA "));
  EXPECT_FALSE(platform::verify_password(*h, ""));
  // Salted: the same password hashes differently each time.
  auto h2 = platform::hash_password("TAJNA", 1000);
  ASSERT_TRUE(h2.ok());
  EXPECT_NE(*h, *h2);
}

TEST(secret, malformed_hashes_never_match) {
  auto h = platform::hash_password("x", 1000);
  ASSERT_TRUE(h.ok());
  // The salt and hash come from a genuine hash of "x", the password tried below. A row that alters
  // only the count thus has to fail because of the count: reading "1000x" leniently as 1000 would
  // make the password match.
  std::string salt_and_hash = h->substr(std::string("pbkdf2$sha256$1000$").size());
  for (const std::string& stored : {
           std::string("x"),
           std::string(""),
           std::string("pbkdf2$sha256$"),
           std::string("pbkdf2$sha256$1000$") + "$",
           std::string("pbkdf2$sha256$0$") + salt_and_hash,
           std::string("pbkdf2$sha256$-5$") + salt_and_hash,
           std::string("pbkdf2$sha256$99999999999$") + salt_and_hash,
           std::string("pbkdf2$sha256$1000x$") + salt_and_hash,
           std::string("pbkdf2$sha256$1000$AAAA$AAAA"),
           std::string("pbkdf2$sha256$1000$%%%%$") +
               salt_and_hash.substr(salt_and_hash.find('$') + 1),
       }) {
    SCOPED_TRACE(stored);
    EXPECT_FALSE(platform::verify_password(stored, "x"));
  }
}

TEST(base64, known_vectors_and_refusals) {
  // The lengths run through the padding cases: one byte over a multiple of three ends in "==", two
  // bytes over in "=", and a full group of three has no padding.
  struct row {
    const char* plain;
    const char* coded;
  } rows[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.plain);
    EXPECT_EQ(platform::base64_encode(r.plain), r.coded);
    auto back = platform::base64_decode(r.coded);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, r.plain);
  }
  // Takes in each byte value once, including NUL and those above 127, which a decoder working with
  // signed characters could get wrong.
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  auto back = platform::base64_decode(platform::base64_encode(all));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, all);
  // These break the form in different ways: a length that is not a multiple of four, too much
  // padding, padding before a letter or at the front, a character outside the alphabet, and data
  // after the padding.
  for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm9v!A==", "=Zg=", "Zg==Zg=="}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(platform::base64_decode(bad).ok());
  }
}

TEST(key_file, made_private_once_and_read_back) {
  testing_support::temp_dir dir;
  std::string path = dir.path() + "/config/ruzuviva/kljuc";
  // Neither config nor ruzuviva exists yet, so this call has to make the folders as well as the
  // key. The second call must read the same file and not draw a new key.
  auto a = platform::load_or_create_key(path);
  ASSERT_TRUE(a.ok()) << a.error().describe();
  EXPECT_EQ(mode_of(path), 0600u);
  EXPECT_EQ(mode_of(dir.path() + "/config/ruzuviva"), 0700u);
  auto b = platform::load_or_create_key(path);
  ASSERT_TRUE(b.ok());
  EXPECT_EQ(a->bytes(), b->bytes());
  // What one load encrypts the next opens.
  auto sealed = platform::encrypt_secret(*a, "tajna", "korgmailpwd");
  ASSERT_TRUE(sealed.ok());
  auto plain = platform::decrypt_secret(*b, *sealed, "korgmailpwd");
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(*plain, "tajna");
  // No temporary file is left beside it.
  auto names = platform::default_env().list(dir.path() + "/config/ruzuviva");
  ASSERT_TRUE(names.ok());
  EXPECT_EQ(names->size(), 1u);
}

TEST(key_file, a_key_others_may_read_is_narrowed) {
  testing_support::temp_dir dir;
  std::string path = dir.file("kljuc");
  ASSERT_TRUE(platform::load_or_create_key(path).ok());
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  // The loose mode is no reason to fail: the load succeeds and puts the mode back to 0600 on the
  // way.
  ASSERT_TRUE(platform::load_or_create_key(path).ok());
  EXPECT_EQ(mode_of(path), 0600u);
}

TEST(key_file, a_damaged_key_is_reported_and_kept) {
  testing_support::temp_dir dir;
  std::string path = dir.file("kljuc");
  {
    std::ofstream f(path, std::ios::binary);
    f << "prekratko";
  }
  // Writing a fresh key over a damaged file would look like a repair, but what was sealed with the
  // old key could then never be opened. The load must fail and leave the nine bytes as they are.
  auto k = platform::load_or_create_key(path);
  ASSERT_FALSE(k.ok());
  EXPECT_EQ(k.error().kind(), error_kind::damaged);
  auto bytes = platform::default_env().read_file(path);
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(*bytes, "prekratko");
}

}  // namespace
