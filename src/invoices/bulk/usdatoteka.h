// The text files bulk invoicing reads: the contract files of a student
// employment service, in two layouts, and the invoicing file another
// installation writes (kugo2.h).
//
// One reader for all of them. The file is windows-1250 bytes split into
// lines at CR LF, CR or LF (an empty line stays a line and passes no row
// test). Fields and columns are cut from the bytes, so that a column is a
// byte as the service's program counts it, and each value is turned into
// UTF-8 afterwards.
//
// The number rule: leading blanks are skipped, a minus sign is taken, then
// digits with one decimal comma; reading stops at the first other
// character, so "1.234,50" reads as 1 and a field without digits as 0. The
// date rule: day, month and year joined as the program reads a typed date
// (a two-digit year is 20yy below 60, else 19yy); an impossible date is
// empty.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/dbf/structure.h"
#include "platform/status.h"
#include "platform/strict.h"

namespace invoices {

// The lines of a file's bytes; the bytes stay windows-1250.
std::vector<std::string> linije_datoteke(std::string_view bytes);

// Field `n` (from 1) of a line whose every field is closed by ";": the text
// between the (n-1)th and the nth semicolon; empty when the nth semicolon
// is missing. Field 1 is the text before the first semicolon.
std::string_view polje_datoteke(std::string_view line, int n);
// Columns `od` to `do_` (from 1, both included) of a line; what is there of
// them past its end.
std::string_view stupci_datoteke(std::string_view line, size_t od, size_t do_);

// The number rule above.
platform::decimal broj_iz_datoteke(std::string_view text);
// The date rule above, from the parts as the file holds them.
platform::date datum_iz_datoteke(std::string_view dan, std::string_view mjesec,
                                 std::string_view godina);

// One row of the review of a file (`pogodius`), texts in UTF-8 as read.
struct red_pogodius {
  bool dali = true;  // ticked for writing
  std::string brojugo;
  platform::date datumkir, datumugo;
  std::string sifracov, razred, ime, prezime;
  platform::decimal bruto, dopizmio, dopnaozlj, neto, provizija;
  std::string napomena, skom, komitent, oib, radiod, radido;
};

// What a row brings for a partner made for it, and how it is looked up.
struct komitent_datoteke {
  bool trazi = false;  // look the partner up (and make it when missing)
  std::string oib;     // the OIB looked up and stored
  std::string sifra;   // the invoicing file's own partner code (field 21)
  std::string komitent, adresa, mjesto, tel, mob, mail, kontakt, napomena;
};

struct procitani_red {
  red_pogodius red;
  komitent_datoteke komitent;
};

// One line of an invoice from an invoicing file, under the key of the
// invoice record above it (empty above the first).
struct stavka_datoteke {
  std::string codekir, codefak, naziv, jmj;
  platform::decimal kol, cijena, cijenabp, rb, porez, zanaplatu;
};

// Called before each line is read: its number from 1, the number of
// lines, and its text in UTF-8.
using citanje_linije = std::function<void(size_t n, size_t ukupno, const std::string& linija)>;

// A student-service file of layout 1 (32 semicolon-closed fields, a row for
// each line whose field 2 is not empty) or 2 (fixed columns, a row for each
// line whose OIB columns read as a number other than 0).
std::vector<procitani_red> redovi_usluga(const std::vector<std::string>& linije, int izgled,
                                         const citanje_linije& citanje = {});
// Whether the line gives a row of a file of layout `izgled`, as above.
bool daje_red(std::string_view linija, int izgled);

// An invoicing file: its invoice records ("S") with a book number as rows,
// its line records ("F") as lines; other lines are skipped.
struct datoteka_fakturiranja {
  std::vector<procitani_red> redovi;
  std::vector<stavka_datoteke> stavke;
};
datoteka_fakturiranja citaj_fakturiranje(const std::vector<std::string>& linije,
                                         const citanje_linije& citanje = {});

// Whether the lines of a file are an invoicing file that reads whole, asked
// before anything of it is stored; `ime` names the file in the message.
// ok, or invalid_input saying what is wrong, naming the line and the field:
// - no invoice record with a book number (another kind of file, an empty
//   one, one of lines alone);
// - a record of the wrong number of fields: 33 for an invoice, 11 for a
//   line, each closed by ";" (a last record cut short, a text holding a
//   ";" or a line end that moves every field after it);
// - a field that does not read as the export writes it: the book number
//   and the line number whole numbers, the date parts whole numbers of a
//   day (0 for none), the two service dates a day or the blank mask, the
//   amounts, quantities and prices numbers with a decimal comma.
// - the file saved in UTF-8, or a byte windows-1250 does not have;
// - an OIB whose check digit does not hold (an empty one passes);
// - an amount or a number that does not fit the field it goes into.
// The number rule of this file's reader would take "1O6,5X" as 1; this
// is where such a file stops.
struct polja_fakturiranja {
  // Where the numbers go: the book number and the totals into the book,
  // the line's numbers into the lines table.
  platform::strict::number_field broj{10, 0}, iznos, kol{20, 3}, cijena{20, 5}, rb{10, 0}, porez,
      zanaplatu;
  // The fields as the tables define them (a table not given keeps the
  // defaults above).
  static polja_fakturiranja iz(const platform::dbf::layout* kir,
                               const platform::dbf::layout* fakture);
};
platform::status provjeri_fakturiranje(const std::vector<std::string>& linije,
                                       std::string_view ime,
                                       const polja_fakturiranja& polja = {});

}  // namespace invoices
