// The book of outgoing invoices, captioned "izlazni računi": the invoices
// of one of the four books in one of six orders, twelve columns with the
// payment state by `korsaldokir` (settled when the window opens, and kept
// in step with the postings changed from it), rows of rejected e-invoices
// in red, under the grid the e-invoice status and the contract or order of
// the current invoice, the search, the book print's range and the postings
// of the current invoice ("promet").
//
// "novi" and F5 open the new-invoice window `novikir`, "promjeni" and F9
// the edit window `editkir` on the current row (spremi_kir.h). The number,
// the ticks and the paid amount kept by hand are changed in the grid;
// "briši", "briši od...do", "storno", "kopija", the contract and order
// links and "odznači sve" work on the book (promjena_kur.h); "piši" and F11
// open the print dialog `kkir`; "pošalji e-račun" the e-invoice window
// "e-računi" on the current invoice's number. The buttons of the parts of
// the program still to come are shown disabled.
#pragma once

#include <cstdint>

#include <QString>

#include "app/workspace.h"
#include "invoices/books/ispis.h"
#include "invoices/books/kir.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/ugovori.h"
#include "invoices/einvoice/slanje.h"
#include "invoices/einvoice/ui/finaxml.h"
#include "invoices/ui/prozor_knjige.h"
#include "ledger/imena_registara.h"
#include "ledger/trazi.h"

class QLabel;

namespace invoices::ui {

// What the outgoing book's windows keep from one opening of the book to
// the next, for as long as the program runs: the book's declaration holds
// it (register.cpp).
struct stanje_kir {
  // The range of book numbers the print dialog `kkir`, the invoice print
  // `kfaktureselekt` and the window "e-računi" share (`brojod`, `brojdo`):
  // set by "piši" and "pošalji e-račun", and by what is typed into them.
  brojevi_ispisa raspon{0, 0};
  // The row chosen in the bill run lists of the bulk invoicing from the
  // pupils' ledger (`ii_n`, from 1): each of its windows opens on the row
  // last chosen in any of them.
  int redak_obracuna = 1;
};

class kir : public prozor_knjige {
  Q_OBJECT

 public:
  // The book table must be open; the main menu has just recomputed every
  // invoice's balance. `zadnja` is the last search, shared with the other
  // lists; `stanje` what the book keeps for the run. Both must outlive the
  // window; without `stanje` the window keeps one of its own.
  kir(app::workspace& ws, ledger::pretraga& zadnja, stanje_kir& stanje, QWidget* parent = nullptr);
  kir(app::workspace& ws, ledger::pretraga& zadnja, QWidget* parent = nullptr);
  ~kir() override;

  // The grid's columns, in order (kir_knjiga.h, stupac_kir).
  enum column {
    c_brojkir,
    c_skom,
    c_kupac,
    c_brojifa,
    c_datumifa,
    c_svotaifa,
    c_placeno,
    c_saldo,
    c_ozn,
    c_placeno1,
    c_datum_placanja,
    c_valuta
  };

  // The actions.
  void novi();          // "novi", F5: the window `novikir`
  void promjeni();      // "promjeni", F9: the window `editkir` on the current row
  void novi_iz();       // "novi iz...": the bulk invoicing window `noviiz`
  void hub_obrasci();   // "HUB obrasci", F2: the orders of the marked invoices
  void fakturiranje();  // "fakturiranje": the lines window `fakture` of the current row
  void pisi();          // "piši": the log line, then the print
  void provjeri();      // "provjeri da li je sve točno prebačeno u GK"
  // "IOS" and "opomene": the log line, the customers, the window.
  void ios(bool opomene);
  void ispis_faktura();  // "ispis faktura": the range print of the invoices
  // "pošalji e-račun": the window "e-računi" over the range of the current
  // invoice's number; after each of its runs the book stands on the last
  // invoice handled and shows the statuses again.
  void posalji_eracun();
  void posalji_na_email();  // "pošalji na e-mail od...do"
  // The work on one invoice of a run of "e-računi" (finaxml::slanje_racuna
  // unless a test puts a stand-in).
  finaxml::slanje_fn slanje;
  // How `slanje` reaches the service (tests trust their own authority).
  invoices::veza_slanja veza;
  void printaj();  // F11: the book print's range and its dialog
  void promet();   // "promet", F12
  // The list edits (promjena_kur.h): a tick clicked, the number or the
  // paid amount typed in the grid (the amount opens "plaćeno"), "briši",
  // the links and "odznači sve".
  void upisi_oznaku(uint32_t recno, int column, bool on);
  void upisi_placeno(uint32_t recno, const QString& text);
  void prenumeriraj(uint32_t recno, const QString& text);
  void obrisi();
  void storniraj();      // "storno"
  void obrisi_raspon();  // "briši od...do"
  void kopiraj();        // "kopija"
  void izaberi_vezu(invoices::vrsta_veze v);
  void makni_vezu();
  void odznaci_sve();

  // What the window shows, for tests.
  QLabel* label_eracun() const { return eracun_; }
  QLabel* label_ugo() const { return ugo_; }
  const okolnosti_kir& okolnosti() const { return o_; }
  const stanje_kir& stanje() const { return stanje_; }
  const brojevi_ispisa& raspon() const { return stanje_.raspon; }

 protected:
  void moved(uint32_t recno) override;
  void activating() override;

 private:
  std::vector<app::ui::grid_column> columns();
  // `korsaldokir` 1: the payment state comes from the postings.
  bool from_ledger() const;
  // Reads the e-invoice statuses again; false when the log could not be
  // read (the failure is in `st`).
  bool procitaj_statuse(platform::status& st);
  // Remembers the working copy of a window that closed.
  void zapamti(const invoices::kir& m);

  stanje_kir vlastito_stanje_;
  stanje_kir& stanje_;
  brojevi_ispisa& raspon_;           // stanje_.raspon
  const invoices::kir_polja polja_;  // of the book table, found once
  okolnosti_kir o_;
  invoices::kir prethodni_;  // the working copy typed last
  ugovori ugovori_;
  ledger::imena_registara imena_;
  QLabel* eracun_ = nullptr;
  QLabel* ugo_ = nullptr;
  bool paid_read_ = false;
  bool told_ = false;
};

}  // namespace invoices::ui
