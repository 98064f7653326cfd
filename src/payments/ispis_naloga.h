// The printed forms of payment orders: the HUB-3 data of one order, the
// working tables the form prints fill, the common and the single print, the
// form settings ("postavke") and the pupils' invoices with their slips.
//
// A print never draws from the orders themselves. It first fills a working
// table of the program folder with the structure of `virman` ("ispisvir"
// for the common print and a single print of several copies, "ispis" for a
// single print of one copy), made anew at every print and left on disk, and
// the layout draws the rows read back from it: three forms a sheet, one
// form a row, a blank filler row leaving its place on the sheet empty. With
// `korbarcode` on, every order row carries its HUB-3 payload in
// `datafield`, from which the layout draws the PDF417 symbol; the stored
// orders keep theirs (only the pupils' invoices store it in the orders).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/confirm.h"
#include "app/workspace.h"
#include "platform/hub3.h"
#include "payments/virman.h"
#include "platform/dbf/table.h"
#include "platform/status.h"

namespace payments {

// The payment data of order `v` in currency `valuta` (the business year's):
// the order's payer, payee, amount, payee's reference and description.
platform::hub3_podaci podaci_naloga(const virman& v, std::string_view valuta);

// The HUB-3 payload of order `v`, as `datafield` holds it.
std::string datafield_naloga(const virman& v, std::string_view valuta);

// The ISO code of the amounts of the open business year (`korgodina`; the
// year of today when it holds none).
std::string valuta_naloga(const app::workspace& ws);

// One form layout of the setting `korvrsta`.
struct vrsta_obrasca {
  int korvrsta;
  const char* naslov;   // its option in "postavke"
  const char* obrazac;  // the layout's name
  // Laser and inkjet printers get the whole form with its symbol on plain
  // paper; dot-matrix printers only the values, on forms printed before.
  bool laserski;
  // Where the printer puts the form: shift of every form on the sheet, mm.
  double lijevo_mm, gore_mm;
};

inline constexpr vrsta_obrasca vrste_obrazaca[] = {
    {1, "laserski ili inkjet pisač, HUB3 , v.1", "hub3_3", true, 0, 0},
    {2, "laserski ili inkjet pisač, HUB3 , v.2", "hub3_1", true, 2, 0.5},
    {3, "laserski ili inkjet pisač, HUB3 , v.3", "hub3", true, 0, -1},
    {4, "laserski ili inkjet pisač, HUB3 , v.4", "hub3_2", true, 3, 0},
    {5, "matrični pisač, HUB3, v.1", "hub31", false, 0, 0},
    {6, "matrični pisač, HUB3, v.2", "hub32", false, 5, 2},
    {7, "matrični pisač, HUB3, v.3", "hub33", false, 10, 4},
    {8, "matrični pisač, HUB3, v.4", "hub34", false, -3, 6},
    {9, "matrični pisač, HUB3, v.5", "hub35", false, 3, -3},
    {10, "laserski ili inkjet pisač, HUB3 , v.5", "hub3_10", true, -2, 0.5},
};

// The layout `korvrsta` names; the default v.2 for a number outside 1 to 10.
const vrsta_obrasca& vrsta_obrasca_za(const platform::decimal& korvrsta);

// The forms on one sheet.
inline constexpr int obrazaca_na_listu = 3;

// The two working tables.
inline constexpr const char* tablica_zajednickog = "ispisvir";
inline constexpr const char* tablica_pojedinacnog = "ispis";

// Makes working table `ime` empty in the program folder with the structure
// of `virman`, over the one of the print before (its table and memo file
// removed first); opened exclusively. io when the old one cannot be
// removed (it stays as it was).
platform::result<std::shared_ptr<platform::dbf::table>> nova_tablica_ispisa(
    const app::workspace& ws, std::string_view ime);

// One row of a working table as the layout draws it.
struct redak_ispisa {
  // A filler row before the first form of a single print: nothing printed
  // at its place.
  bool prazan = false;
  virman v;
  std::string datafield;  // the payload; empty when barcodes are off
};

// What a print hands its layout.
struct ispis_naloga {
  std::string tablica;  // the working table's file
  std::vector<redak_ispisa> retci;
};

// The rows of the working table at `path` in table order.
platform::result<std::vector<redak_ispisa>> retci_ispisa(const app::workspace& ws,
                                                         const std::string& path);

// `printaj`, the common print: "ispisvir" with every marked order of batch
// `s` as stored, `kop` times in full passes (all marked orders once, then
// again), and with `korbarcode` on each row's payload. No marked order
// gives an empty table.
platform::result<ispis_naloga> printaj(const app::workspace& ws, const serija_naloga& s, int kop);

// A number of copies as typed: below 1 counts as 1.
int broj_kopija(int upisano);

// `printajp`, the single print: asks "upišite broj kopija:" and "pozicija
// prvog ispisa:" starting at `kop` and `virpoz` and keeps the answers there
// (the copies raised to 1 at least; the window's `kop`, the run's
// `virpoz`). One copy first stores the shown values into order `recno`
// (no notice, log line or check) and fills "ispis"; more copies fill
// "ispisvir" from the order as stored, leaving the shown edits unstored.
// Position 2 puts one blank row before the order, 3 two; then the stored
// order once for each copy, with its payload when `korbarcode` is on.
platform::result<ispis_naloga> printajp(const app::workspace& ws, app::confirmer& c, uint32_t recno,
                                        const virman& shown, int& kop, int& virpoz);

// Closing "postavke": with the organisation's name `korime1` set, the log
// line "VIRMAN.POSTAVKE" and the layout number, then the whole settings
// record saved; nothing at all without a name.
platform::status zatvori_postavke(const app::workspace& ws);

// The pupils' invoices of the orders window ("račun (suc)"): with
// `korbarcode` on, the payload of every order of the view `pogled` (record
// numbers in table order) stored into the order's `datafield` first; then
// the marked orders of the view, with their payloads when barcodes are on.
platform::result<std::vector<redak_ispisa>> racuni_suc(const app::workspace& ws,
                                                       const std::vector<uint32_t>& pogled);

// The PDF of a print of pupils' invoices: "hub3", a fresh unique code of ten
// characters and ".pdf", in the program folder, a name no file there holds.
std::string ime_pdf_suc(const app::workspace& ws);

}  // namespace payments
