// The printed forms of the orders window: the HUB-3 forms of the common and
// the single print, three a sheet in the layout `korvrsta` chooses, and the
// pupils' invoices with their slips, each shown in the print preview, from
// which the user prints on the printer chosen in the print dialog.
//
// The ten layouts are one drawing of the HUB-3 slip (hub3_uplatnica) in two
// kinds: laser and inkjet printers get the whole form with its PDF417
// symbol on plain paper, dot-matrix printers only the values at their
// places on forms printed beforehand, without a symbol. The variants of a
// kind differ in where the printer puts the form on the sheet
// (payments::vrste_obrazaca). A blank row of the working table leaves its
// third of the sheet empty.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "payments/ispis_naloga.h"
#include "platform/print/print.h"

class QWidget;

namespace payments::ui {

// What the prints reach the user through: the program's boxes, its dialogs
// and the print preview unless a test sets its own.
struct okolina_ispisa {
  app::startup_ui* messages = nullptr;
  app::confirmer* confirmer = nullptr;
  std::function<void(platform::print::document, const std::string& naslov)> prikaz;
};

// The forms of `retci` in layout `vrsta`, amounts in `valuta`: three a
// sheet from the top, in the rows' order.
platform::print::document obrasci_naloga(std::vector<redak_ispisa> retci,
                                         const vrsta_obrasca& vrsta, const std::string& valuta);

// The pupils' invoices of `retci` (layout `labeh05sucsub3`): one page each
// with the firm, the pupil and the class, the invoice's number, date, due
// date and contract, the descriptions, the amount and at the foot the
// order's HUB-3 slip with the symbol of its payload.
platform::print::document racuni_ucenika(std::vector<redak_ispisa> retci,
                                         const std::string& valuta);

// "zajednički ispis" (F6): the forms of the marked orders of batch `s`, `kop`
// times in passes. With none marked the user is told so.
void zajednicki_ispis(QWidget* parent, app::workspace& ws, const serija_naloga& s, int kop,
                      const okolina_ispisa& o = {});

// "pojedinačni ispis" (F5): asks the copies and the first position (kept in
// `kop` and `virpoz`, the run's), then the forms of order `recno`; with one
// copy the shown values are stored first.
void pojedinacni_ispis(QWidget* parent, app::workspace& ws, uint32_t recno, const virman& shown,
                       int& kop, int& virpoz, const okolina_ispisa& o = {});

// "račun (suc) v.1" and "v.2": the pupils' invoices of the marked orders of
// the view `pogled` (record numbers, table order) written as "hub3" + code +
// ".pdf" in the program folder and shown. Gives the file's path, empty when
// nothing was written.
std::string racun_suc(QWidget* parent, app::workspace& ws, const std::vector<uint32_t>& pogled,
                      const okolina_ispisa& o = {});

}  // namespace payments::ui
