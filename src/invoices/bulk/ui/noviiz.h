// The window "novi iz..." of the outgoing book: every way of making
// invoices in bulk, fourteen buttons and a status line. Each pupils'
// button opens the tables of its data set (nothing happens when the
// folder is not set or holds no bill runs), builds the list the next
// window shows and opens it; "novi iz ponuda" the offers' window, which
// closes this one once it has written. The window writes no invoice
// itself, and stays open after the others close, so that the user can run
// several transfers, removals and lists in a row; after each step that may
// have written or removed invoices it tells the book behind it (set_on_written),
// which refreshes while this window stays open. A long transfer shows its
// progress in the status line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/pupils/suc.h"

class QLabel;
class QPushButton;

namespace invoices::ui {

class noviiz : public app::ui::dialog {
  Q_OBJECT

 public:
  // `redak` is the row of the bill run lists last chosen (`ii_n`, from 1),
  // which the book window keeps for the run; it must outlive the window.
  noviiz(app::workspace& ws, int& redak, QWidget* parent = nullptr);

  // The buttons' steps, `skup` the data set 1 or 2.
  void zbrojno(int skup);      // "novi iz suc (1) zbrojno po obračunima"
  void pojedinacno(int skup);  // "novi iz suc (1)- pojedinačno"
  void brisi(int skup);        // "briši račune prebačene iz suc (1)"
  void pisi(int skup);         // "piši račune prebačene iz suc (1)"
  void salda(int skup);        // "popis salda po razredima suc (1)"
  void iz_ponuda();            // "novi iz ponuda"
  void iz_usluga(int izgled);  // "novi iz učeničkog servisa (1)" and "(2)"
  void iz_datoteke();          // "novi iz datoteke fakturiranja"

  // The file dialog's stand-in (tests): the path chosen, empty for none.
  void set_file_chooser(std::function<std::string(const QString& filter)> f) {
    izbor_datoteke_ = std::move(f);
  }

  // Called after each step that may have changed the book, with the
  // record of the invoice to stand on (the last one "novi iz ponuda"
  // wrote), or 0.
  void set_on_written(std::function<void(uint32_t recno)> f) { on_written_ = std::move(f); }
  // The last invoice "novi iz ponuda" wrote; 0 when it wrote none.
  uint32_t novi_racun() const { return novi_racun_; }

  // The button reading `caption`, for tests.
  QPushButton* button(const QString& caption) const;
  QString status_line() const;

 private:
  void status(const std::string& text);
  void later(const std::string& what);
  std::string izaberi_datoteku(const QString& filter);
  void written(uint32_t recno = 0);

  app::workspace& ws_;
  int& redak_;
  QLabel* status_ = nullptr;
  // The data sets the summed buttons opened, kept open while the window is.
  suc suc1_, suc2_;
  std::vector<QPushButton*> buttons_;
  std::function<std::string(const QString&)> izbor_datoteke_;
  std::function<void(uint32_t)> on_written_;
  uint32_t novi_racun_ = 0;
};

}  // namespace invoices::ui
