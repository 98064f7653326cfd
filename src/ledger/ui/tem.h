// The voucher list: the vouchers of the year, all or those of one kind, in
// one of six orders, and every voucher action: new, open, delete, search,
// the copy, locking and unlocking all shown, and the edits of the header
// cells made in the grid itself. The counts and balances of the rows come
// from the ledger's one pass over the postings and are worked out again
// each time the list becomes active, so they follow what the posting
// windows changed.
//
// The list does not look at the lock: a locked voucher is renumbered,
// re-dated, copied and deleted here; only its postings are read-only.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "ledger/trazi.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace app::ui {
class dialog_confirmer;
class message_ui;
class record_grid_model;
}  // namespace app::ui

namespace ledger::ui {

class tem : public app::ui::dialog {
  Q_OBJECT

 public:
  // The grid's columns, in order.
  enum column { c_broj, c_datum, c_opis, c_vrsta, c_stavki, c_lokot, c_saldo, c_ps };

  // The voucher table must be open. `zadnja` is the last search, kept by the
  // caller from one opening of the list to the next (nullptr: the window
  // keeps its own). It must outlive the window.
  explicit tem(app::workspace& ws, pretraga* zadnja = nullptr, QWidget* parent = nullptr);
  ~tem() override;

  // Where the window's messages and questions go; message boxes and the
  // question dialogs unless set (tests record instead). Set both before the
  // first action; they must outlive the window.
  void set_messages(app::startup_ui* ui);
  void set_confirmer(app::confirmer* c);
  // Where the prints go: the desktop's viewer unless set (tests record).
  void set_viewer(app::opener* v) { viewer_ = v; }

  // The actions of the buttons and keys.
  void novi();                     // "novi", F5
  void brisi();                    // "briši", F7
  void otvori();                   // "otvori", F9
  void isci();                     // F3
  void printaj();                  // "piši", F11
  void ispis_oddo();               // "ispis temeljnica od...do"
  void zakljucaj_sve(bool lokot);  // "zaključaj sve", "otključaj sve"
  void kopija();                   // "kopija"
  void izaberi_vrstu(int korvrstatem);
  void izaberi_poredak(int korportem);

  // What the window shows, for tests.
  uint32_t current_recno() const { return current_; }
  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const;
  QPushButton* button(const QString& caption) const;
  QRadioButton* vrsta(int korvrstatem) const;
  QComboBox* poredak() const { return order_; }
  // Above the list: why it is empty when it cannot be read ("Tablica promet
  // nije otvorena."); hidden while the list reads.
  QLabel* nedostaje() const { return missing_; }

 protected:
  bool event(QEvent* e) override;

 private:
  void activated();
  void reload();
  bool editing() const;
  void go_to(uint32_t recno);
  void open(uint32_t recno);
  void moved(uint32_t from, uint32_t to);
  platform::status edit(uint32_t recno, int column, const QString& text);
  platform::status tick(uint32_t recno, int column, bool on);
  void change_date(uint32_t recno, platform::date d);
  void failed(const platform::status& st);
  void later(const platform::status& st);

  struct izracun {
    int64_t stavki = 0;
    platform::decimal saldo;
  };

  app::workspace& ws_;
  pretraga own_search_;
  pretraga* zadnja_;
  std::unique_ptr<app::ui::message_ui> boxes_;
  std::unique_ptr<app::ui::dialog_confirmer> questions_;
  app::startup_ui* messages_;
  app::opener* viewer_ = nullptr;  // the report viewer; the desktop unless set
  app::confirmer* confirmer_;

  std::unordered_map<uint32_t, izracun> computed_;
  uint32_t current_ = 0;
  bool quiet_ = false;  // the list itself moves the grid: no log lines
  bool reload_failed_ = false;
  std::string told_;  // the warning about a damaged amount last shown
  bool shown_ = false;

  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel* missing_ = nullptr;
  QButtonGroup* kinds_ = nullptr;
  std::vector<QRadioButton*> kind_buttons_;
  QComboBox* order_ = nullptr;
  QPushButton* oddo_ = nullptr;
  std::vector<QPushButton*> buttons_;
};

}  // namespace ledger::ui
