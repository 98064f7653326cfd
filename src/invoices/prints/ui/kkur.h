// The print dialog of the book of incoming invoices, captioned "ULAZNI
// RAČUNI": which invoices of the book shown (the pages "BROJEVI",
// "DATUMI" and "VALUTA", the paid state, the supplier, the units), the
// order of the rows, the table rules and the viewer; then "ispis knjige",
// "ispis sa stanjem" or "ispis kontiranja" (which asks for its
// recapitulations first).
//
// Every control is bound to a setting or to the report period, so the
// choices outlive the dialog; the book numbers are the dialog's own, set
// by the book window's "piši". A print leaves the dialog open for
// another. "VALUTA" always takes the open invoices: the paid-state group
// is disabled there and keeps its choice. A new order of the rows is the
// book window's order too.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "invoices/books/ispis.h"

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace app::ui {
class date_box;
class selection_panel;
}  // namespace app::ui

namespace invoices::ui {

// The box of a book number of a print dialog, holding `value`: digits and
// a leading minus, ten at most.
QLineEdit* okvir_broja(int64_t value, QWidget* parent);
// Its number: 0 when blank; nullopt when it is not a whole number.
std::optional<int64_t> broj_u_okviru(const QLineEdit* box);
// Lays page `page` of a print dialog out as "od:" `od` "do:" `do_`, then
// `dodatak` when given; returns the page.
QWidget* stranica_od_do(QWidget* page, QWidget* od, QWidget* do_, QWidget* dodatak = nullptr);
// Takes the book numbers of boxes `od_box` and `do_box` into `od` and
// `do_`, in that order; false, with "Neispravan broj." shown, the first
// page of `pages` in front and the box in focus, when one is not a number.
bool uzmi_brojeve(QTabWidget* pages, app::startup_ui& messages, QLineEdit* od_box,
                  QLineEdit* do_box, int64_t& od, int64_t& do_);
// The partner box of a book's print dialog: the entries of popis_partnera
// over the book table `alias` in the order `poredak` (`korporkkur`,
// `korporkir`), the entry that `korskom` holds current, else the first.
void napuni_partnere(QComboBox* box, app::workspace& ws, app::startup_ui& messages,
                     const char* alias, const platform::decimal& poredak, const char* svi);
// The partner part of a book's print dialog, added to `into`: the partner
// box captioned `naslov`, the group of `po_sifri` and `po_abecedi` bound to
// `slaganje` (`korporkkur`, `korporkir`) and the box "redoslijed ispisa:"
// with the book's orders `poretci`.
struct partner_i_poredak {
  QComboBox* partner = nullptr;
  QButtonGroup* slaganje = nullptr;
  QComboBox* redoslijed = nullptr;
};
partner_i_poredak dodaj_partnera_i_poredak(QWidget* dialog, QBoxLayout* into,
                                           const QString& naslov, const QString& po_sifri,
                                           const QString& po_abecedi,
                                           platform::decimal& slaganje,
                                           const std::vector<std::string>& poretci);
// The row of a print dialog's buttons, `ispisi` with their captions,
// right-aligned; each goes into `buttons`.
QBoxLayout* red_ispisa(QWidget* dialog, std::vector<QPushButton*>& buttons,
                       const std::vector<std::pair<const char*, std::function<void()>>>& ispisi);
// The order box on the order `poredak` (1 for its first entry); none for a
// value outside it.
void postavi_poredak(QComboBox* box, const platform::decimal& poredak);
// The window on the colour `boja2`, its pages light, their labels keeping
// the dark text of the light colours.
void svijetle_stranice(QWidget* window, QTabWidget* pages, const platform::decimal& boja2);

class kkur : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // `brojevi` is the range the book window prepared (pripremi_ispis);
  // `messages` and `viewer` must outlive the dialog.
  kkur(app::workspace& ws, brojevi_ispisa brojevi, app::startup_ui& messages, app::opener& viewer,
       QWidget* parent = nullptr);

  // The three prints; true when the page was written and handed on.
  bool ispis_knjige();
  bool ispis_sa_stanjem();
  bool ispis_kontiranja();

  // The choices as the dialog holds them now.
  izbor_ispisa izbor() const;

  // The controls, for tests.
  QTabWidget* stranice() const { return pages_; }
  QLineEdit* brojod() const { return brojod_; }
  QLineEdit* brojdo() const { return brojdo_; }
  app::ui::date_box* datod() const { return datod_; }
  app::ui::date_box* datdo() const { return datdo_; }
  app::ui::date_box* valuta() const { return valuta_; }
  QButtonGroup* stanje() const { return stanje_; }
  QComboBox* dobavljac() const { return dobavljac_; }
  QButtonGroup* slaganje() const { return slaganje_; }
  QComboBox* redoslijed() const { return redoslijed_; }
  app::ui::selection_panel* jedinice() const { return jedinice_; }
  QPushButton* gumb(const QString& caption) const;

 protected:
  bool event(QEvent* e) override;

 private:
  QWidget* numbers_page();
  QWidget* dates_page();
  QWidget* due_page();
  void page_chosen(int index);
  void fill_suppliers();
  // Takes what the boxes of the page shown hold; false, with the message
  // shown and the box in focus, when one is not a date or a number.
  bool take_boxes();
  bool print(const std::function<platform::result<std::string>()>& report);

  brojevi_ispisa brojevi_;
  QTabWidget* pages_ = nullptr;
  QLineEdit* brojod_ = nullptr;
  QLineEdit* brojdo_ = nullptr;
  app::ui::date_box* datod_ = nullptr;
  app::ui::date_box* datdo_ = nullptr;
  app::ui::date_box* valuta_ = nullptr;
  QButtonGroup* stanje_ = nullptr;
  QComboBox* dobavljac_ = nullptr;
  QButtonGroup* slaganje_ = nullptr;
  QComboBox* redoslijed_ = nullptr;
  app::ui::selection_panel* jedinice_ = nullptr;
  std::vector<QPushButton*> buttons_;
};

}  // namespace invoices::ui
