// The bank statement text file: fixed-width records of 1000 characters,
// one a line, whose type stands at positions 998 to 1000 ("903" the
// statement's header, "905" a transaction; every other line is skipped but
// counted in the line numbers). Read here into what the import posts: the
// statement text of each transaction, the totals of both directions and
// the transactions with their texts turned from the banks' old 7-bit
// national letters into ours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "platform/strict.h"

namespace ledger {

// The banks' 7-bit national letters in windows-1250 bytes: "[" Š, "]" Ć,
// "^" Č, "\" Đ, "@" Ž, "{" š, "}" ć, "~" č, "|" đ, "`" ž, and the ISO 8859-2
// bytes 0xA9 Š, 0xB9 š, 0xAE Ž, 0xBE ž. The length stays.
std::string nslova(std::string_view cp1250);

// One "905" record.
struct izvod_promet {
  size_t linija = 0;             // its line of the file, counted from 1 over all lines
  std::string smjer;             // "10" money out, "20" money in
  std::string iban;              // positions 3-23, blanks kept
  std::string komitent;          // positions 37-81, all 45 characters, converted (UTF-8)
  platform::date datum;          // positions 177-184 (empty when no valid day)
  platform::decimal iznos;       // positions 228-240 and 241-242 (0 when no number)
  std::string poziv_platitelja;  // positions 247-268
  std::string poziv_primatelja;  // positions 273-294
  std::string napomena;          // positions 299-348 converted, "-" when blank (UTF-8)
  std::string naziv;             // the statement text of the nearest header above
                                 // (above the first, the last header's)
};

struct izvod {
  // The statement text of the file's last header ("" without one).
  std::string naziv;
  // The date of the file's last transaction.
  platform::date datum;
  // Totals of the "10" and of the "20" records; any other direction counts
  // in neither.
  platform::decimal izlaz, ulaz;
  std::vector<izvod_promet> prometi;
};

// Reads the statement `bytes` (windows-1250, lines ending in CR, LF or
// both); a header's text is `prefiks` (trimmed) and its three-character
// number at positions 167-169. Never fails: what is no record is skipped.
izvod procitaj_izvod(std::string_view bytes, std::string_view prefiks);

// Whether `bytes` are a statement file that reads whole, asked before
// anything is written; `ime` is the file's name for the message. ok, or
// invalid_input with a message saying what the file is instead:
// - no statement record at all (another kind of file: an XML document
//   such as an e-invoice, a workbook, any other bytes);
// - cut short: its last line, a blank line or an end-of-file mark aside,
//   holds fewer than 1000 characters;
// - a record holding a byte windows-1250 lacks;
// - a transaction record whose fields do not read (the message names the
//   line and the field): a direction other than "10" and "20", a date that
//   is no day, an amount of anything but digits or one that does not fit
//   `polje_iznosa`, the posting's field it goes into.
// Empty bytes are no file and pass.
platform::status provjeri_izvod(std::string_view bytes, std::string_view ime,
                                const platform::strict::number_field& polje_iznosa = {
                                    20, 2, "iznos"});

// The invoice number a "10" record's payer's reference names: the text
// between the first and second hyphen of a reference with exactly two, as a
// number; 0 otherwise.
int64_t broj_racuna_iz_poziva(std::string_view poziv);
// The OIB a "20" record's payee's reference names: the reference cut after
// its second hyphen (whole with fewer), then the first five characters
// dropped when the fifth is a hyphen, trailing blanks aside ("" for none).
std::string oib_iz_poziva(std::string_view poziv);

}  // namespace ledger
