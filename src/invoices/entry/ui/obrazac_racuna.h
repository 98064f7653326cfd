// What the entry forms of both invoice books share (obrazac_kur.h,
// obrazac_kir.h): the form over a book's entry machine `U` (unos_kur,
// unos_kir), which turns what the user does into the machine's events and
// shows the working copy after each.
//
// The events: a field getting or losing the focus (not the window's own
// activation), F8, the button "izbor", the mouse wheel over the fields that
// take it, the window becoming active and inactive. They run in their order
// once the focus change that raised them is over, so a dialog the machine
// opens never interrupts one; the form opens the registers' new-record
// dialogs and the picker for the machine (ui/unos.h). The first activation
// puts the focus in the form's first field. Every activation applies the
// settings: `korbezpoz` disables the positions, the book's payment-state
// setting 1 hides the paid amount, document and date with their captions.
// The row of "naziv+oib" / "naziv+iban", "izbor" and "OK" ends the form;
// F10 takes the field being typed in and presses "OK"; Esc and the close
// box close without storing. The form opens against the right edge of the
// screen.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/books/knjiga.h"
#include "invoices/entry/ui/unos.h"
#include "invoices/entry/unos_racuna.h"
#include "platform/decimal.h"
#include "platform/status.h"

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace app::ui {
class message_ui;
}

namespace invoices::ui {

// A field of a form's header: its kind, its caption (none: the field
// stands beside the one before), its row and grid column (the caption in
// the column before), how many columns it spans, and for a note its height.
template <class V>
struct zaglavlje_polja {
  V vrsta;
  const char* naslov;
  int red, stupac, sirina;
  int napomena = 0;
};

// A field family of a posting line as a column of the form's lines: its
// kind and caption, and whether it is one of the columns a setting hides
// (the incoming book's VAT columns).
template <class V>
struct stupac_linije {
  V vrsta;
  const char* naslov;
  bool pdv = false;
};

// The label of a name the form shows (of the line's accounts, the unit):
// sunken, one line high, cut at its edge rather than widening the window.
QLabel* oznaka_naziva(QWidget* parent, const QString& text = {});
// The red warning under the lines, hidden until there is one.
QLabel* upozorenje_forme(QWidget* parent);

template <class U>
class obrazac_racuna : public app::ui::dialog {
 public:
  using polje_racuna = typename U::polje_racuna;
  using zapis = typename U::zapis;

  ~obrazac_racuna() override;

  // Where the window's messages go; message boxes unless set (tests record
  // instead). It must outlive the window.
  void set_messages(app::startup_ui* ui);

  // What the window shows, for tests.
  QWidget* widget(const polje_racuna& p) const { return okvir(fields_, p); }
  QLineEdit* box(const polje_racuna& p) const;
  QPushButton* ok_button() const { return ok_; }
  QPushButton* izbor_button() const { return izbor_; }
  QRadioButton* iban_option() const { return iban_; }
  const U& unos() const { return *unos_; }

  // Runs the events still waiting (tests call it to let the form settle).
  void drain();

 protected:
  // How the book's form differs in the shared steps: whether a field
  // entered keeps its whole value selected after any event (else only
  // after the events that entered it), and whether the window's
  // deactivation waits for the events before it (else it runs at once).
  struct nacin {
    bool uvijek_oznaci = false;
    bool deaktivacija_u_redu = true;
  };
  // `komizboroibiban` is the option "naziv+oib" / "naziv+iban" the entry
  // windows of both books share (1 the OIB, 2 the IBAN); it must outlive
  // the window.
  obrazac_racuna(app::workspace& ws, typename U::prozor p, zapis m, const QString& caption, nacin n,
                 int& komizboroibiban, QWidget* parent);

  // "OK" (and F10): the window's save.
  virtual void ok() = 0;
  // The book's payment-state setting (`korsaldokur`, `korsaldokir`).
  virtual const platform::decimal& korsaldo() const = 0;
  // The field the first activation puts the focus in, when it takes it.
  virtual QWidget* first_field() const;
  // The settings applied at every activation.
  virtual void apply_settings();
  // What the form shows beside its fields, after each event.
  virtual void show_own() {}

  // The box of field `p` on `parent`, its name the record's field: a line
  // edit, or a note `visina` high.
  QWidget* add_field(QWidget* parent, const polje_racuna& p, int visina_napomene = 0);
  // The header's fields `z` on `parent` in `head`, each with its caption,
  // in that order; the paid fields and their captions among `paid_`.
  void add_header(QWidget* parent, QGridLayout* head,
                  std::span<const zaglavlje_polja<decltype(polje_racuna::vrsta)>> z);
  // The posting lines: the captions of `stupci` in row 0 of `grid`, then
  // lines 1 to `linija`, each its number "1." in column 0 and its fields
  // after it, at least `sirina` wide. `uz` gets each caption and field with
  // its column.
  void add_lines(QWidget* parent, QGridLayout* grid,
                 std::span<const stupac_linije<decltype(polje_racuna::vrsta)>> stupci, int linija,
                 int sirina, const std::function<void(size_t stupac, QWidget* w)>& uz = {});
  // The row of the option "naziv+oib" / "naziv+iban", the buttons the book
  // adds (`own`), "izbor" and "OK", added to `layout`; F8 and F10 bound.
  QHBoxLayout* add_buttons(QBoxLayout* layout, const std::function<void(QHBoxLayout*)>& own = {});

  // "OK": takes the field being typed in, runs `save` on the working copy
  // and tells what it said; when the window closes, `recno` becomes the row
  // the book shows as current and the window is accepted.
  void save_with(
      const std::function<platform::result<invoices::ishod_spremanja>(const zapis&)>& save,
      uint32_t& recno);
  // Takes the field being typed in as left and runs every waiting event,
  // so that the working copy holds what the window shows.
  void finish_typing();
  // Tells what a save said (its failure, its messages, what the shared book
  // of network mode could not take yet): whether the window closes.
  bool tell(const platform::result<invoices::ishod_spremanja>& out);
  app::startup_ui& messages() { return *messages_; }
  // Whether the messages go to the window's own boxes.
  bool own_boxes() const;
  U& unos() { return *unos_; }
  QHBoxLayout* button_row() const { return buttons_; }
  // Shows the working copy, then what the book shows beside it.
  void show_values();

  bool eventFilter(QObject* watched, QEvent* e) override;
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

  app::workspace& ws_;
  int& komizboroibiban_;
  okviri_polja<polje_racuna> fields_;
  // The paid amount, document and date (`polje_placanja`) with their
  // captions.
  static bool polje_placanja(decltype(polje_racuna::vrsta) v) {
    using V = decltype(polje_racuna::vrsta);
    return v == V::placeno || v == V::placdok || v == V::placdat;
  }
  std::vector<QWidget*> paid_;

 private:
  using korak = std::function<platform::result<odziv<polje_racuna>>()>;
  void queue(korak k, bool entering = false);
  void f8();
  const polje_racuna* field_of(const QObject* o) const { return polje_okvira(fields_, o); }

  nacin nacin_;
  std::unique_ptr<U> unos_;
  std::unique_ptr<app::ui::message_ui> boxes_;
  app::startup_ui* messages_ = nullptr;
  std::deque<std::pair<korak, bool>> waiting_;
  bool draining_ = false;
  bool showing_ = false;
  bool first_activation_ = true;
  bool placed_ = false;
  QHBoxLayout* buttons_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* izbor_ = nullptr;
  QRadioButton* oib_ = nullptr;
  QRadioButton* iban_ = nullptr;
};

}  // namespace invoices::ui
