/*
 * Builds and wires the widgets that entry windows share and connects those windows to dialogs
 * looked up by name in the workspace. Entry machines reach the screen through the callbacks
 * gathered in `okolina_unosa`, which hand a code to a dialog and bring it back changed. Book
 * buttons are made, found and coloured through one array of four, where index 0 is book 1. Several
 * callbacks keep references to the workspace, the messages pointer or the picker option, so these
 * must outlive the window's use of them.
 */
#include "invoices/entry/ui/unos.h"

#include <algorithm>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QWidget>

#include "app/ui/failure.h"
#include "app/ui/keys.h"
#include "app/ui/lent_windows.h"
#include "app/ui/messages.h"
#include "data/mirror.h"
#include "registers/ui/novikpl.h"

namespace invoices::ui {

// The button is held through a QPointer, so the key does nothing once it is destroyed. While it is
// disabled the key does nothing either, and the focus stays in the field. Focus moves before the
// click, so field-leaving handlers run first; if one disables the button, `click()` has no effect.
void ef10(QWidget* window, QPushButton* ok) {
  QPointer<QPushButton> button(ok);
  app::ui::bind_keys(window, {{Qt::Key_F10, [button] {
                                 if (!button || !button->isEnabled()) return;
                                 button->setFocus(Qt::OtherFocusReason);
                                 button->click();
                               }}});
}

// Keeps the address of `komizboroibiban`, not its value, so a later choice in the window is seen.
// `*messages` is read only when "novikpl" opens and must be set by then.
invoices::unos_kur::okolina okolina_unosa(QWidget* window, app::workspace& ws,
                                          app::startup_ui* const* messages,
                                          const int& komizboroibiban) {
  invoices::unos_kur::okolina o;
  o.komizboroibiban = &komizboroibiban;
  auto dialog = [window, &ws](const char* name) -> invoices::novi_zapis {
    // An unregistered dialog leaves its callback empty, which the caller can test for. The name is
    // looked up again at each call.
    if (!ws.windows.find(app::ui::new_record_window(name))) return {};
    return [window, &ws, name](std::string& code) {
      const auto* open = ws.windows.find(app::ui::new_record_window(name));
      if (!open) return false;
      const app::ui::new_record answer = (*open)(window, ws, {code});
      // The code goes back even when nothing was stored; the return value alone tells the two
      // apart.
      code = answer.code;
      return answer.stored;
    };
  };
  o.novikom = dialog("novikom");
  o.novioje = dialog("novioje");
  o.novipoz = dialog("novipoz");
  o.novikpl = [window, &ws, messages](std::string& code) {
    registers::ui::novikpl d(ws, {code, "", false, false}, **messages, window);
    d.exec();
    code = d.upisano().racun;
    return d.dodan() != 0;
  };
  if (ws.windows.find(app::ui::picker_window_name))
    o.izbornik = [window](app::workspace& w,
                          const app::pick_request& r) -> std::optional<app::pick_answer> {
      const auto* open = w.windows.find(app::ui::picker_window_name);
      if (!open) return std::nullopt;
      return (*open)(window, w, r);
    };
  return o;
}

std::array<QPushButton*, 4> dodaj_knjige(QWidget* window, QHBoxLayout* row,
                                         std::function<void(int64_t)> izaberi) {
  std::array<QPushButton*, 4> out{};
  int at = 0;
  row->insertWidget(at++, new QLabel("knjiga:", window));
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(QString::number(i + 1), window);
    // Without this, Enter in a field of a dialog could press a book button.
    b->setAutoDefault(false);
    b->setFixedWidth(32);
    QObject::connect(b, &QPushButton::clicked, window, [izaberi, i] { izaberi(i + 1); });
    out[static_cast<size_t>(i)] = b;
    row->insertWidget(at++, b);
  }
  row->insertSpacing(at, 16);
  return out;
}

QPushButton* gumb_knjige(const std::array<QPushButton*, 4>& buttons, int64_t knjiga) {
  // Checked before the cast: book 0 would otherwise become a huge unsigned index.
  if (knjiga < 1 || knjiga > 4) return nullptr;
  return buttons[static_cast<size_t>(knjiga - 1)];
}

// A `chosen` outside 1 to 4 turns all the buttons grey.
void oboji_knjige(const std::array<QPushButton*, 4>& buttons, int64_t chosen) {
  for (int i = 0; i < 4; ++i)
    if (QPushButton* b = buttons[static_cast<size_t>(i)])
      b->setStyleSheet(chosen == i + 1 ? "background-color: rgb(255, 128, 64); color: black;"
                                       : "background-color: rgb(240, 240, 240); color: black;");
}

void uz_desni_rub(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // `QRect::right()` is left + width - 1, hence the + 1: on an area 0 to 1919, a frame 800 wide
  // moves to 1120. A window wider than the area keeps its left edge visible, and the height
  // changes only if the top was above the area.
  window->move(std::max(area.left(), area.right() - window->frameGeometry().width() + 1),
               std::max(area.top(), window->y()));
}

bool fokus_prozora(Qt::FocusReason r) {
  return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason ||
         r == Qt::MenuBarFocusReason;
}

// These patterns limit characters, not form: "1.,2" passes as an amount, so the text still needs
// parsing. Only an amount takes a minus, and only in front. Empty text matches them all.
const char* dopusteni_znakovi(invoices::oblik o) {
  using invoices::oblik;
  switch (o) {
    case oblik::broj:
      return "[0-9]*";
    case oblik::iznos:
      return "-?[0-9.,]*";
    case oblik::postotak:
    case oblik::tecaj:
      return "[0-9.,]*";
    case oblik::datum:
      return "[0-9. ]*";
    default:
      return nullptr;
  }
}

QLineEdit* okvir_polja(QWidget* parent, int duljina, invoices::oblik o) {
  using invoices::oblik;
  auto* e = new QLineEdit(parent);
  // A maximum of 0 would let nothing be typed, so 0 leaves Qt's default.
  if (duljina > 0) e->setMaxLength(duljina);
  if (const char* a = dopusteni_znakovi(o))
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(a), e));
  if (o != oblik::tekst && o != oblik::datum) e->setAlignment(Qt::AlignRight);
  return e;
}

QPlainTextEdit* okvir_napomene(QWidget* parent, int visina) {
  auto* t = new QPlainTextEdit(parent);
  t->setTabChangesFocus(true);
  t->setMaximumHeight(visina);
  return t;
}

// Any other widget, or null, gives an empty text.
std::string tekst_okvira(const QObject* box) {
  if (auto* l = qobject_cast<const QLineEdit*>(box)) return l->text().toStdString();
  if (auto* t = qobject_cast<const QPlainTextEdit*>(box)) return t->toPlainText().toStdString();
  return {};
}

std::pair<QRadioButton*, QRadioButton*> odabir_oib_iban(QWidget* window, QBoxLayout* row,
                                                        int& komizboroibiban) {
  auto* oib = new QRadioButton("naziv+oib", window);
  auto* iban = new QRadioButton("naziv+iban", window);
  // A group of their own: the window's other options are no part of it.
  auto* pick = new QButtonGroup(window);
  pick->addButton(oib);
  pick->addButton(iban);
  (komizboroibiban == 2 ? iban : oib)->setChecked(true);
  // Connected after the first `setChecked`, so opening the window doesn't write the option: a 0
  // stays 0 until the user switches. A switch toggles both buttons, and only the one turned on
  // writes.
  QObject::connect(oib, &QRadioButton::toggled, window, [&komizboroibiban](bool on) {
    if (on) komizboroibiban = 1;
  });
  QObject::connect(iban, &QRadioButton::toggled, window, [&komizboroibiban](bool on) {
    if (on) komizboroibiban = 2;
  });
  row->addWidget(oib);
  row->addWidget(iban);
  return {oib, iban};
}

bool javi_ishod(app::workspace& ws, app::startup_ui& messages,
                const platform::result<invoices::ishod_spremanja>& out, const char* alias) {
  if (!out) {
    app::ui::show_failure(ws, messages, out.error());
    return false;
  }
  for (const auto& p : out->poruke) {
    if (p.stop)
      messages.stop(p.tekst, p.naslov);
    else
      messages.info(p.tekst, p.naslov);
  }
  // Reached only after a save that returned a result; after a failure the table's messages are not
  // taken here. A table that isn't mirrored gives null and adds nothing.
  if (data::mirrored_table* m = ws.tables.mirrored(alias))
    app::ui::show_all(messages, {}, m->take_messages());
  return out->zatvori;
}

}  // namespace invoices::ui
