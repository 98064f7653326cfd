// The small text helpers every window, report and file name shares.
//
// Amounts are shown the Croatian way, a point between groups of thousands
// and a comma before the decimals ("1.234,50"), always rounded half away from
// zero on the exact decimal value. Counters are zero-padded for dates in
// payment files and for file names; `slovima` writes a number in words for
// the questions that name a count. The rest make a text safe for a file
// name, mend Croatian letters of old 7-bit imports, make document
// identifiers and pick the background of list cells.
//
// Everything here is pure: it reads its arguments only (and the clock or the
// random source where the name says so) and changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/env.h"
#include "platform/status.h"

namespace app {

// Amount texts. The result has no blanks around it (callers align it) except
// the blank results for zero named below. A value beyond what a report
// column was made for (more than 12 integer digits) is still written in
// full, never cut or starred: a hidden digit of an amount is worse than a
// wide cell. The overflow value of a decimal gives "***".

// Two decimals: 0 gives "0,00", -0.25 gives "-0,25", 1234567.891 gives
// "1.234.567,89". A value that rounds to zero has no minus ("0,00").
std::string zarez(const platform::decimal& v);
// `zarez` into `out`, which has room for platform::decimal::format_room
// bytes; returns the length. For pages of a million amounts.
size_t zarez(const platform::decimal& v, char* out);

// The line a report for a period writes under its totals when it left out
// postings without a date (they are in no period): "Izostavljena knjiženja
// bez datuma (nisu ni u jednom razdoblju): 2, duguje 10,00, potražuje
// 0,00." Empty when `broj` is 0.
std::string izostavljeno_bez_datuma(int64_t broj, const platform::decimal& duguje,
                                    const platform::decimal& potrazuje);
// As `zarez`, but an argument exactly 0 (before rounding) gives ten blanks:
// 0.004 still gives "0,00".
std::string zarez00(const platform::decimal& v);
// Three decimals, for quantities, percentages and indices: 98.7654 gives
// "98,765". Zero gives "0,000".
std::string zarez3(const platform::decimal& v);
// Whole units, for the statements in whole kuna: 1234.5 gives "1.235"; a
// value that rounds to 0 gives one blank " ". A rounded value of thirteen
// characters or more, the minus counted, is written as plain digits
// without points (the statement cells that take it expect that form).
std::string zarez0(const platform::decimal& v);
// An index of the statements with one decimal: 104.26 gives "104,3",
// 12345.6 gives "12.345,6"; a value that rounds to 0,0 gives one blank " ",
// as the amount beside it.
std::string zarez1(const platform::decimal& v);

// An amount as titles, captions and messages show it: `zarez` and the sign
// of the currency of business year `korgodina` (app/currency.h, the year of
// `datum` when the setting holds none): "363,00 €", "1.234,50 kn".
std::string iznos_s_valutom(const platform::decimal& v, std::string_view korgodina,
                            platform::date datum = {});

// The numeric value of a code as dBase's VAL reads it: its leading digits
// after blanks, with a minus; 0 when it begins with none.
int64_t numeric_value(std::string_view code);

// A date as the reports print it, the Croatian way: day.month.four-digit
// year ("05.03.2024"), as the date fields show it; empty text for an empty
// date.
std::string datum_ispisa(platform::date d);

// Zero-padded counters of dates and file names: the last 2, 3 or 4 digits
// (`matibroj3(2026)` is "26", `matibroj33(7)` "007", `matibroj1(12345)`
// "2345"); `matibroj4` pads to at least 4 and keeps longer numbers whole;
// `matibrojuni` keeps the last `width` digits and gives the empty text for a
// width of 0 or less. Callers pass non-negative numbers; a negative one is
// padded as its text with the minus ("-7" in `matibroj33` is "0-7").
std::string matibroj3(int64_t n);
std::string matibroj33(int64_t n);
std::string matibroj1(int64_t n);
std::string matibroj4(int64_t n);
std::string matibrojuni(int64_t n, int width);

// Fourteen digits, day first: 21.12.2026 04:35:12 gives "21122026043512".
// It names the backup folders on a USB stick.
std::string dejttajm(const platform::date_time& at);
// The same for the env's clock now.
std::string dejttajm(platform::env& env);

// Column sources of the incoming-invoice book when a balance cannot be
// computed: the number -1 and ten hyphens.
inline int minus1() { return -1; }
inline std::string minus1c() { return "----------"; }

// A number in Croatian words written together, no currency word added:
// 21 gives "dvadesetjedan", 1234.56 gives
// "jednatisućadvjestotridesetčetiripedesetšest". Rounded to two decimals
// first; the decimals follow the whole part as a number 0..99. The blanks
// are kept as the callers' texts expect them: a units digit 0 outside the
// teens writes one blank (0 gives " ", 20 gives "dvadeset ", 0.5 gives
// " pedeset"). A negative number gives the words of its value without the
// sign. From ten million on there are no words: the result is the amount as
// `zarez` writes it, so a question never names a wrong number.
std::string slovima(const platform::decimal& v);

// What a refusal tells the user: a number too large for the field it goes
// into in the words of that field ("Količina je prevelika.", "Cijena je
// prevelika.", "Iznos je prevelik."), any other status by its own message.
std::string u_rijecima(const platform::status& st);

// A text made safe for a file or folder name: blanks removed, Croatian
// letters without their marks (Š to S, đ to d, ...), and double quotes,
// apostrophes, commas, points, slashes, asterisks and backslashes removed;
// control characters go too. Everything else stays: "Račun 12-2026/A" gives
// "Racun12-2026A". The result may be empty ("  ..  ").
std::string folder(std::string_view text);

// Croatian letters of old 7-bit sources mended: the national ISO 646 set
// ("[" Š, "]" Ć, "^" Č, "\" Đ, "@" Ž, "{" š, "}" ć, "~" č, "|" đ, "`" ž)
// and the three ISO 8859-2 bytes that windows-1250 reads otherwise (A9 Š,
// BE ž, AE Ž). Those three are taken as they arrive once the file has been
// read as windows-1250 ("©", "ľ", "®") and also as stray bytes. "[kola"
// gives "Škola". Nothing else changes.
std::string nslova(std::string_view text);

// The text of a random (version 4) UUID made from `bytes`: 36 characters,
// upper-case hexadecimal digits in groups 8-4-4-4-12 joined by hyphens. The
// version and variant bits of `bytes` are overwritten as RFC 4122 asks.
std::string uuid_text(std::array<uint8_t, 16> bytes);
// A new UUID in that form, from the system's random source; io when the
// source fails (no empty identifier is ever handed out as a good one).
platform::result<std::string> uuid();

// Background of a list cell, red, green and blue 0..255.
struct rgb {
  int red = 255;
  int green = 255;
  int blue = 255;
  friend bool operator==(const rgb&, const rgb&) = default;
};

// A colour number as the settings keep it (red in the lowest byte, green in
// the next, blue in the third).
rgb colour_of(const platform::decimal& number);

// What `dynbc` reads of the grid's current row; a caller fills the fields
// its kind of column reads and may leave the rest.
struct dynbc_row {
  bool deleted = false;
  // Kinds 1 and 2: the e-invoice status text of the row's outgoing invoice.
  std::string kojistaterac;
  // Kind 3 (incoming invoices): stored open balance, gross amount, paid.
  platform::decimal aldo, svotaufa;
  // Kind 5 (outgoing invoices): the computed open amount, gross amount.
  platform::decimal stanjeifa, svotaifa;
  // Kinds 3 and 5: the paid amount of the row's invoice.
  platform::decimal placeno;
};

// The settings `dynbc` depends on.
struct dynbc_settings {
  platform::decimal korsaldokur = 2;
  platform::decimal korsaldokir = 2;
  platform::decimal boja4 = 16777136;
};

// The background of a cell of column kind `n` (1..7) for `row`: black for a
// deleted row whatever the kind; kinds 1 and 2 red for a rejected e-invoice,
// else white (1) or `boja4` (2); kinds 3 and 5 grey (222, 222, 222) for a
// settled invoice, as `korsaldokur` and `korsaldokir` define settled, else
// white; kinds 4 and 6 `boja4`; kind 7 and any other white.
rgb dynbc(int n, const dynbc_row& row, const dynbc_settings& s);

}  // namespace app
