// The window "nalozi za plaćanje": the payment orders of one batch in a
// grid, the current order's fields for editing, and the buttons that
// store, add, copy and delete orders, mark them, take the payee from a
// partner, print them and write the summary order.
//
// The fields edit a working copy of the current order (the shown values),
// which "spremi" (F4) stores; moving to another order drops unsaved edits.
// The grid's tick column, the marking buttons, the class chooser and the
// currency field write the stored orders at once. The view is every order
// of the batch ("svi", at opening) or the marked ones ("samo za ispis");
// the total, the check line, the marks, the currency and the summary work
// on it.
//
// Keys: F2 new, F3 copy, F4 save (without the check), F5 single print, F6
// common print, F7 delete, F8 partner choice. The window has no closing
// button of its own: its close box (and Esc) closes it.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/pick_lists.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/ui/tick_model.h"
#include "app/workspace.h"
#include "payments/nalozi.h"
#include "payments/vrk.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace app::ui {
class date_box;
class text_box;
}  // namespace app::ui

namespace payments::ui {

class virmann : public app::ui::dialog {
  Q_OBJECT

 public:
  enum column { c_ispis, c_platitelj, c_primatelj, c_opis, c_rok, c_iznos };

  // `virman` (and `kom` for the partner choice) must be open.
  virmann(app::workspace& ws, otvorena_serija s, QWidget* parent = nullptr);
  ~virmann() override;

  // Tests set their own; each must outlive the window. The partner picker
  // opens the universal picker over the list in `ws.ardob` and answers
  // with the partner chosen, nothing when none was.
  using picker = std::function<std::optional<app::pick_answer>(QWidget* parent, app::workspace& ws,
                                                               const app::pick_request& r)>;
  void set_messages(app::startup_ui* m);
  void set_confirmer(app::confirmer* c);
  void set_viewer(app::opener* v);
  void set_picker(picker p);
  void set_notice(obavijest n);
  // The position on the sheet of the first form of a single print
  // (`virpoz`, 1 to 3), kept for the run by the windows' declarations: the
  // last one chosen. The window keeps its own (1 at first) when none is
  // given.
  void set_virpoz(int* virpoz) { virpoz_ = virpoz ? virpoz : &vlastiti_virpoz_; }
  int virpoz() const { return *virpoz_; }

  // The buttons' and keys' actions.
  void spremi();           // "spremi": save, then the check
  void spremi_bez();       // F4: save alone
  void novi();             // "novi", F2
  void kopija();           // "kopija", F3
  void brisi();            // "briši", F7
  void izbor_komitenta();  // F8; the button logs first
  void svi();
  void samo_za_ispis();
  void oznaci_sve();
  void odznaci_sve();
  void zbrojni_nalog();  // "ispis zbrojnog naloga"
  void sepa(bool cd);    // "datoteka", "snimanje na CD" (`cd`)
  // The folder chooser of "datoteka"; tests set their own.
  void set_folder_chooser(std::function<QString(QWidget*)> c) { folder_ = std::move(c); }
  void pojedinacni();    // "pojedinačni ispis", F5
  void zajednicki();     // "zajednički ispis", F6
  void racun_suc();      // "račun (suc) v.1" and "v.2"

  // What the tests look at.
  const serija_naloga& serija() const { return serija_; }
  pogled view() const { return pogled_; }
  uint32_t current_recno() const { return current_; }
  const virman& shown() const { return shown_; }
  app::ui::record_grid_model* model() const { return model_; }
  QTableView* grid() const { return grid_; }
  QPushButton* button(const QString& caption) const;
  QLineEdit* field(const char* name) const;
  QCheckBox* tick(const QString& caption) const;
  QComboBox* razredi() const { return razredi_; }
  QLabel* total() const { return total_; }
  QLabel* check_line() const { return check_; }

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QLineEdit* box(const char* name, std::string& target, int width, int max_length);
  void reload_rows();
  void select_row(uint32_t recno);
  void load(uint32_t recno);
  void show_values();
  // The shown tick "označen za ispis", without changing the shown value.
  void show_mark(bool on);
  void show_added(uint32_t recno);
  void take_amount();
  void refresh_total();
  void run_check();
  void moved(uint32_t recno);
  void first_of_view();
  void valuta_left();
  void razred_chosen(int index);
  void later(const QString& caption);
  void failed(const platform::status& st);
  platform::status tick_order(uint32_t recno, bool on);

  app::workspace& ws_;
  serija_naloga serija_;
  std::vector<std::string> arrazred_;
  int kop_ = 1;
  int vlastiti_virpoz_ = 1;
  int* virpoz_ = &vlastiti_virpoz_;
  pogled pogled_ = pogled::svi;
  uint32_t current_ = 0;
  virman shown_;
  bool selecting_ = false;

  app::ui::tick_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  std::vector<std::pair<std::string, QLineEdit*>> fields_;
  QLineEdit* iznos_ = nullptr;
  app::ui::date_box* datum_ = nullptr;
  app::ui::date_box* datum1_ = nullptr;
  QLineEdit* karensi_ = nullptr;
  QCheckBox* printaj_ = nullptr;
  QLineEdit* sepa_ = nullptr;
  std::vector<QCheckBox*> ticks_;
  QComboBox* razredi_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* check_ = nullptr;
  std::vector<QPushButton*> buttons_;

  std::unique_ptr<app::startup_ui> boxes_;
  std::unique_ptr<app::confirmer> questions_;
  std::unique_ptr<app::opener> desktop_;
  app::startup_ui* messages_;
  app::confirmer* confirmer_;
  app::opener* viewer_;
  picker picker_;
  obavijest notice_;
  std::function<QString(QWidget*)> folder_;
};

// Opens the window over `parent` on the opened batch `s` and returns when
// it closes. `messages`, `confirmer` and `viewer` go to the window when
// given (a test's), and `virpoz`, the run's position of a single print.
void otvori_naloge(QWidget* parent, app::workspace& ws, otvorena_serija s,
                   app::startup_ui* messages = nullptr, app::confirmer* confirmer = nullptr,
                   app::opener* viewer = nullptr, int* virpoz = nullptr);

}  // namespace payments::ui
