// The book of incoming invoices, captioned "ulazni računi": the invoices of
// one of the four books in one of twelve orders, thirteen columns with the
// payment state by `korsaldokur`, the ticks "ozn." and "plaćeno" and the
// note "napomena" typed in place, marking and unmarking the whole book, the
// search, and the postings of the current invoice ("promet"), after which
// its balance is worked out again.
//
// "novi" and F5 open the new-invoice window on the book shown; the stored
// invoice becomes the current row. "promjeni" and F9 open the edit window
// on the current invoice, "privici" opens it on its attachments. "piši"
// opens the print dialog of the book (kkur). "briši", "storno", a number
// typed in "br.knj.", "izbor ugovora", "izbor narudžb." and "briši ugovor /
// narudžb." change the current invoice (promjena_kur.h); the contract and
// order links are chosen in the picker trazi2ugo. "novi iz XML datoteke"
// takes a supplier's e-invoice into the book shown (prihvat_eracuna.h);
// the new invoice becomes the current row. The buttons of the parts of the
// program still to come (the two checks and the payment orders) are shown
// disabled.
#pragma once

#include <memory>

#include "app/confirm.h"
#include "app/workspace.h"
#include "invoices/books/kur.h"
#include "invoices/entry/promjena_kur.h"
#include "invoices/entry/ui/editkur.h"
#include "invoices/ui/prozor_knjige.h"
#include "invoices/entry/unos.h"
#include "ledger/imena_registara.h"
#include "ledger/trazi.h"

namespace invoices::ui {

class kur : public prozor_knjige {
  Q_OBJECT

 public:
  // The book table must be open; the main menu has just recomputed every
  // invoice's balance. `zadnja` is the last search, shared with the
  // voucher list; it must outlive the window.
  kur(app::workspace& ws, ledger::pretraga& zadnja, QWidget* parent = nullptr);
  ~kur() override;

  // The grid's columns, in order (kur_knjiga.h, stupac_kur).
  enum column {
    c_brojkur,
    c_skom,
    c_dobavljac,
    c_brojufa,
    c_datumufa,
    c_valuta,
    c_svotaufa,
    c_saldo,
    c_ozn,
    c_placeno,
    c_datum_placanja,
    c_napomena,
    c_ugovor
  };

  // The actions.
  void novi();                                             // "novi", F5
  void novi_iz_xml();                                      // "novi iz XML datoteke"
  void promjeni(editkur::stranica s);                      // "promjeni", F9; "privici"
  void promet();                                           // "promet"
  void pisi();                                             // "piši"
  void provjeri();           // "provjeri da li je sve točno prebačeno u glavnu knjigu"
  void provjeri_jedinice();  // "provjeri jedinice (zaduženje - plaćanje)"
  void ios();                                              // "IOS"
  void oznaci_sve(bool on);                                // "označi sve", "makni sve oznake"
  void upisi_oznaku(uint32_t recno, int column, bool on);  // a tick clicked
  void upisi_napomenu(uint32_t recno, const QString& text);
  void obrisi();                                           // "briši"
  void storniraj();                                        // "storno"
  void prenumeriraj(uint32_t recno, const QString& text);  // typed in "br.knj."
  void izaberi_vezu(invoices::vrsta_veze v);               // "izbor ugovora", "izbor narudžb."
  void makni_vezu();                                       // "briši ugovor / narudžb."
  void virmani();                                          // "virmani"

  // The notes a new invoice takes over from the last row shown.
  const zapamcene_napomene& napomene() const { return napomene_; }

 protected:
  void moved(uint32_t recno) override;

 private:
  std::vector<app::ui::grid_column> columns();
  platform::status tick(uint32_t recno, int column, bool on);

  bool izracunata_;
  const invoices::kur_polja polja_;  // of the book table, found once
  ledger::imena_registara imena_;
  zapamcene_napomene napomene_;
};

}  // namespace invoices::ui
