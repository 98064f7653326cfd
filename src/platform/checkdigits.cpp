/*
 * Computes and verifies the check digits of OIBs and IBANs and finds a BIC by bank code.
 * oib_valid() compares the result of kboib() with the eleventh digit. The IBAN functions rest on
 * mod97(): zriban() derives the check digits from it, hr_iban() puts them before the account, and
 * iban_valid() expects remainder 1 from the finished number.
 */
#include "platform/checkdigits.h"

#include <array>
#include <utility>

#include "platform/text.h"

namespace platform {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

std::string without_hyphens(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '-') out += c;
  return out;
}

// Remainder modulo 97 of the number whose decimal digits are `digits`
// followed by `tail`. With `letters` capital letters count as 10..35 (the
// IBAN rule); anything else that is no digit counts as 0.
int mod97(std::string_view digits, std::string_view tail, bool letters) {
  int r = 0;
  auto step = [&r, letters](char c) {
    if (letters && is_upper(c)) {
      int v = c - 'A' + 10;
      // A letter's value has two decimal digits, so the remainder moves up by 100, not 10.
      // Reducing at each step keeps r below 97, so even a long number cannot overflow.
      r = (r * 100 + v) % 97;
    } else {
      r = (r * 10 + (is_digit(c) ? c - '0' : 0)) % 97;
    }
  };
  for (char c : digits) step(c);
  for (char c : tail) step(c);
  return r;
}

// Searched front to back, so the order is free. The count must match the entries: too large a one
// leaves empty pairs at the end.
constexpr std::array<std::pair<std::string_view, std::string_view>, 29> bics{{
    {"4133006", "SKOVHR22"}, {"4109006", "DALMHR22"}, {"2488001", "BFKKHR22"},
    {"2485003", "CROAHR2X"}, {"2402006", "ESBCHR22"}, {"2390001", "HPBZHR2X"},
    {"2500009", "HAABHR22"}, {"2492008", "IMXXHR22"}, {"2380006", "ISKBHR2X"},
    {"2411006", "JADRHR2X"}, {"2400008", "KALCHR2X"}, {"4124003", "KENBHR22"},
    {"2481000", "KREZHR2X"}, {"2407000", "OTPVHR2X"}, {"2408002", "PAZGHR2X"},
    {"2386002", "PDKCHR2X"}, {"4132003", "SPRMHR22"}, {"2340009", "PBZGHR2X"},
    {"2484008", "RZBHHR2X"}, {"2403009", "SMBRHR22"}, {"2503007", "VBCRHR22"},
    {"2412009", "SBSLHR2X"}, {"2330003", "SOGEHR22"}, {"6717002", "ASBZHR22"},
    {"2483005", "STEDHR22"}, {"2489004", "VBVZHR22"}, {"2381009", "CCBZHR2X"},
    {"2360000", "ZABAHR2X"}, {"1001005", "NBHRHR2D"},
}};

}  // namespace

platform::result<int> kboib(std::string_view oib) {
  std::string passed(oib);
  if (platform::trim(oib).size() != 11)
    return platform::status(platform::error_kind::invalid_input,
                            "OIB mora imati 11 brojki: " + passed, "kboib");
  // The first eleven characters as passed: a leading blank is no digit.
  for (size_t i = 0; i < 11; ++i)
    if (i >= oib.size() || !is_digit(oib[i]))
      return platform::status(platform::error_kind::invalid_input,
                              "OIB mora sadržavati isključivo brojke: " + passed, "kboib");
  int running = 10;
  for (size_t i = 0; i < 10; ++i) {
    running = (running + (oib[i] - '0')) % 10;
    if (running == 0) running = 10;
    // Doubling a value of 1..10 never gives a multiple of 11, so running stays in 1..10. For
    // "1234567890" it ends at 8, which makes the check digit 3.
    running = running * 2 % 11;
  }
  int check = 11 - running;
  return check == 10 ? 0 : check;
}

bool oib_valid(std::string_view oib) {
  auto check = kboib(oib);
  // Success means that the first eleven characters are digits, so oib[10] exists; ok() has to be
  // tested first.
  return check.ok() && oib[10] - '0' == *check;
}

std::string zriban(std::string_view account) {
  std::string_view t = platform::trim(account);
  if (t.starts_with("HR")) return std::string(t);
  // "HR" as 17 and 27 and two zeros where the check digits go.
  int check = 98 - mod97(without_hyphens(t), "172700", false);
  // The remainder is 0..96, so check is 2..98 and two digits always hold it.
  std::string out(2, '0');
  out[0] = static_cast<char>('0' + check / 10);
  out[1] = static_cast<char>('0' + check % 10);
  return out;
}

std::string hr_iban(std::string_view account) {
  std::string_view t = platform::trim(account);
  // Tested before zriban() is called, which would return the whole text here instead of two
  // digits.
  if (t.starts_with("HR")) return std::string(t);
  return "HR" + zriban(t) + without_hyphens(t);
}

bool iban_valid(std::string_view iban) {
  std::string_view t = platform::trim(iban);
  // The lower bound also makes the fixed positions read below exist.
  if (t.size() < 15 || t.size() > 34) return false;
  if (!is_upper(t[0]) || !is_upper(t[1]) || !is_digit(t[2]) || !is_digit(t[3])) return false;
  for (char c : t.substr(4))
    if (!is_digit(c) && !is_upper(c)) return false;
  if (t.starts_with("HR")) {
    if (t.size() != 21) return false;
    for (char c : t.substr(4))
      if (!is_digit(c)) return false;
  }
  // Country and check digits move behind the account.
  return mod97(t.substr(4), t.substr(0, 4), true) == 1;
}

std::string sbanktobic(std::string_view bank_code) {
  std::string_view t = platform::trim(bank_code);
  for (const auto& [code, bic] : bics)
    if (code == t) return std::string(bic);
  return {};
}

}  // namespace platform
