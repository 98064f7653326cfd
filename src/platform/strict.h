// Strict reading of the fields of received documents and import files.
//
// A received e-invoice, a student-service file or an invoicing file is
// written by someone else's program, and what it says goes into the books.
// These readers take a value only when it is exactly what its field calls
// for: an amount that is a plain number and fits the field it goes into, a
// day that exists, an OIB whose check digit holds, text whose bytes are
// valid in the encoding the file declares, a document of a kind that is
// taken in. Anything else is refused with a Croatian message that names the
// field and the line (or row) it stands in, so the caller can refuse the
// whole document before it writes a byte. Nothing here keeps state or
// touches a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/date.h"
#include "platform/dbf/structure.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace platform::strict {

// Where a value stands, for the messages: the field's name as the file
// calls it ("PayableAmount", "OIB") and its line or row, counted from 1;
// 0 when the reader knows no line. `unit` names what is counted: "redak"
// for the lines of a file, "zapis" for the records of a table.
struct place {
  std::string field;
  size_t line = 0;
  std::string_view unit = "redak";
};

// "PayableAmount (redak 12)", or the name alone without a line.
std::string named(const place& p);

// The character a file writes before its decimals.
enum class mark { point, comma, either };

// Where an amount goes: a dBase N field's width and decimals, and the
// field's name for the message ("svotaufa"); empty when the caller has no
// table field to name.
struct number_field {
  int width = 20;
  int decimals = 2;
  std::string_view name;
};

// An amount: blanks (spaces, tabs, line breaks) around it, an optional
// sign, digits and at most one decimal mark of the kind `m`, at least one
// digit. No exponent, no thousands separator, nothing after it but blanks.
// Decimals beyond the field's are rounded half away from zero, as a typed
// amount is. invalid_input naming the place when the text is not such a
// number ("nije ispravan iznos"), when it has more digits than any amount
// can ("ima previše znamenki") and when its rounded value does not fit the
// field ("ne stane u polje"). Empty text is 0 where `may_be_empty`, else
// refused ("je prazno").
result<decimal> amount(std::string_view text, const place& p, const number_field& f,
                       mark m = mark::either, bool may_be_empty = false);

// The written forms of a date.
enum class date_form {
  iso,       // "2026-03-05" (a time or a time zone may follow: "T10:20:00", "Z", "+01:00")
  croatian,  // "5.3.2026", "05.03.2026." as date::parse takes them, two-digit years too
  dtos,      // "20260305"
};

// A day that exists. Blanks around the text are ignored. invalid_input
// naming the place for a day that does not exist (2026-02-31, 31.02.,
// 45.13.) and for text that is not a date of the form. Empty text is the
// empty date where `may_be_empty`, else refused ("nema datuma").
result<date> day(std::string_view text, const place& p, date_form form, bool may_be_empty);

// An OIB: eleven digits whose last is the check digit of the first ten
// (platform/checkdigits.h), blanks around them aside. Returns the eleven
// digits. invalid_input naming the place for any other text; empty text is
// the empty text where `may_be_empty`, else refused.
result<std::string> oib(std::string_view text, const place& p, bool may_be_empty);

// The code page number the encoding checks use for UTF-8.
inline constexpr int utf8 = 65001;

// The offset of the first byte of `bytes` that is not valid in code page
// `page`, or npos when every byte is. UTF-8 (`utf8`): well-formed sequences
// only, no overlong forms, surrogates or code points above U+10FFFF. A
// single-byte page (1250, 1252, 852, ...): a byte the page leaves undefined
// (0x81, 0x83 ... in windows-1250) is not valid.
size_t first_invalid_byte(std::string_view bytes, int page);

// The encoding's name as the messages give it: "UTF-8", "windows-1250".
std::string encoding_name(int page);

// invalid_input when `bytes` are not valid in `page`, naming the file (when
// `file` is not empty), the line of the first bad byte and the byte: a file written in windows-1250
// but declared as UTF-8 is refused rather than read with replacement marks.
status encoding(std::string_view bytes, int page, std::string_view file);

// The kind of a received e-invoice by its document element's name (a
// namespace prefix aside): false for "Invoice", true for "CreditNote".
// invalid_input naming the element for any other document ("Order",
// "ApplicationResponse"): only invoices and credit notes are taken in.
result<bool> einvoice_kind(std::string_view root_name);

// The fields of a record of another program's table (a takeover's
// "promet.dbf" or "tem.dbf"), where the engine's own getters read damaged
// bytes as 0 or as the empty date. `file` names the table in the messages
// ("Polje kol (zapis 12) tablice promet.dbf: ...").
//
// A number field (N, F, I, Y, B): blanks are 0; text that is not a number
// is refused.
result<decimal> table_number(const dbf::record_view& r, int field, std::string_view file);
// A date field (D; T by its day): eight blanks are the empty date where
// `may_be_empty`; bytes that are not a day that exists are refused.
result<date> table_day(const dbf::record_view& r, int field, std::string_view file,
                       bool may_be_empty);

}  // namespace platform::strict
