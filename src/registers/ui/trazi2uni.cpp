#include "registers/ui/trazi2uni.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"
#include "app/ui/lent_windows.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "registers/kom_unos.h"
#include "registers/oje.h"
#include "registers/poz.h"
#include "registers/ui/support.h"

using app::ui::q;
using app::ui::s;

namespace registers::ui {

namespace {

// The new-record dialog of the register behind `popis`, when one is
// declared.
const std::function<app::ui::new_record_dialog>* novi_zapis_popisa(const app::workspace& ws,
                                                                   izbor_popis popis) {
  const char* name = nullptr;
  switch (popis) {
    case izbor_popis::racuni:
      name = "novikpl";
      break;
    case izbor_popis::jedinice:
      name = "novioje";
      break;
    case izbor_popis::komitenti:
      name = "novikom";
      break;
    case izbor_popis::pozicije:
      name = "novipoz";
      break;
    default:
      return nullptr;
  }
  return ws.windows.find(app::ui::new_record_window(name));
}

}  // namespace

std::optional<std::string> novi_zapis_izbora(QWidget* parent, app::workspace& ws, izbor_popis popis,
                                             bool one_try) {
  const auto* open = novi_zapis_popisa(ws, popis);
  if (!open) return std::nullopt;
  platform::result<std::string> code = std::string();
  switch (popis) {
    case izbor_popis::racuni:
      // The dialog of an account starts empty, over the chart.
      if (auto t = ws.tables.require("kpl"); !t) {
        app::ui::message_ui(parent).error(ws.report(t.error()));
        return std::string();
      }
      break;
    case izbor_popis::jedinice:
      code = registers::oje::sljedeca_sifra(ws);
      break;
    case izbor_popis::komitenti:
      code = registers::kom::sljedeca_sifra(ws);
      break;
    case izbor_popis::pozicije:
      code = registers::poz::sljedeca_sifra(ws);
      break;
    default:
      break;
  }
  return (*open)(parent, ws, {code ? *code : std::string(), one_try}).code;
}

trazi2uni::trazi2uni(app::workspace& ws, const app::pick_request& r, QWidget* parent)
    : app::ui::dialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ws_(ws),
      john_(r.kind),
      uvjeti_{r.komizboroibiban, r.pozicija},
      boxes_(std::make_unique<app::ui::message_ui>(this)) {
  messages_ = boxes_.get();
  setWindowTitle("izbor");
  setModal(true);
  app::ui::set_background(this, ws_.boje.boja1);
  const vrsta_izbora v = vrsta(john_);

  auto* layout = new QVBoxLayout(this);
  tekst_ = new QLineEdit(this);
  tekst_->installEventFilter(this);
  layout->addWidget(tekst_);
  list_ = new QListWidget(this);
  // Rows begin with codes padded to their ten characters: a fixed font
  // keeps the names in one column.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->setMinimumSize(560, 360);
  list_->installEventFilter(this);
  layout->addWidget(list_, 1);

  auto* row = new QHBoxLayout;
  order_ = new QButtonGroup(this);
  by_code_ = new QRadioButton(QString::fromUtf8("redoslijed po šifri"), this);
  by_name_ = new QRadioButton("redoslijed po nazivu", this);
  order_->addButton(by_code_, 1);
  order_->addButton(by_name_, 2);
  (ws_.settings.kortrazi2uni == platform::decimal(2) ? by_name_ : by_code_)->setChecked(true);
  row->addWidget(by_code_);
  row->addWidget(by_name_);
  row->addStretch(1);
  auto* ok = new QPushButton("OK", this);
  novi_ = new QPushButton("novi", this);
  // No button is the default: Enter is taken by the box and the list.
  for (auto* b : {ok, novi_}) {
    b->setAutoDefault(false);
    b->setDefault(false);
    row->addWidget(b);
  }
  layout->addLayout(row);
  novi_->setVisible(v.popis != izbor_popis::planovi);
  novi_->setEnabled(novi_zapis_popisa(ws_, v.popis) != nullptr);
  if (!novi_->isEnabled())
    novi_->setToolTip(QString::fromUtf8("Unos novog zapisa još nije dostupan u programu."));

  connect(ok, &QPushButton::clicked, this, &trazi2uni::ok);
  set_ok(ok);
  connect(novi_, &QPushButton::clicked, this, &trazi2uni::novi);
  connect(order_, &QButtonGroup::idClicked, this, &trazi2uni::redoslijed);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { dvoklik(); });
  connect(tekst_, &QLineEdit::textEdited, this, &trazi2uni::typed);

  // The list opens as the caller left it, on the caller's current code;
  // the search box then opens empty.
  const app::pick_list* l = lista_izbora(ws_, john_);
  show_list(l ? static_cast<int>(pocetni_red(*l, r.start)) : -1);
  tekst_->setFocus();
  to_right_edge(this);
}

void trazi2uni::set_messages(app::startup_ui* ui) { messages_ = ui ? ui : boxes_.get(); }

void trazi2uni::show_list(int current) {
  list_->clear();
  if (const app::pick_list* l = lista_izbora(ws_, john_))
    for (const auto& r : *l) list_->addItem(q(r.text));
  if (current >= 0 && current < list_->count()) list_->setCurrentRow(current);
}

void trazi2uni::typed(const QString& text) { rebuild(text.trimmed().isEmpty()); }

void trazi2uni::rebuild(bool keep_row) {
  const int row = list_->currentRow();
  auto changed = obnovi_izbor(ws_, john_, s(tekst_->text()), uvjeti_);
  if (!changed) {
    app::ui::show_failure(ws_, *messages_, changed.error());
    return;
  }
  if (!*changed) return;
  show_list(keep_row ? row : 0);
}

void trazi2uni::redoslijed(int kortrazi2uni) {
  ws_.settings.kortrazi2uni = platform::decimal(kortrazi2uni);
  (kortrazi2uni == 2 ? by_name_ : by_code_)->setChecked(true);
  // Plans are newest first in both orders.
  if (vrsta(john_).popis == izbor_popis::planovi) return;
  rebuild(true);
}

void trazi2uni::answer(int row) {
  const app::pick_list* l = lista_izbora(ws_, john_);
  if (!l) return;
  app::pick_row chosen;
  if (row >= 0 && row < static_cast<int>(l->size())) chosen = (*l)[static_cast<size_t>(row)];
  odgovor_ = registers::odgovor(john_, chosen);
}

void trazi2uni::ok() {
  answer(std::max(list_->currentRow(), 0));
  accept();
}

void trazi2uni::dvoklik() {
  answer(list_->currentRow());
  accept();
}

void trazi2uni::novi() {
  if (!novi_->isVisible()) return;
  // The partner of the pupils' contracts (226) gets no second try at a
  // code in use.
  const std::optional<std::string> code =
      novi_zapis_izbora(this, ws_, vrsta(john_).popis, john_ == 226);
  if (!code) return;
  // The code typed in the dialog, saved or not, is searched for: the new
  // record is the answer only when the user then chooses it.
  tekst_->setText(q(*code));
  typed(tekst_->text());
  tekst_->setFocus();
  tekst_->deselect();
  tekst_->end(false);
}

bool trazi2uni::eventFilter(QObject* watched, QEvent* e) {
  if (watched == tekst_ && e->type() == QEvent::FocusIn) {
    // Entering the box (by Tab or a click) selects its text, so that typing
    // replaces it; the focus "novi" gives back, and the window's own when it
    // becomes active again, leave the cursor after the code.
    auto reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason)
      QTimer::singleShot(0, tekst_, &QLineEdit::selectAll);
  }
  if (e->type() == QEvent::KeyPress && (watched == tekst_ || watched == list_)) {
    auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        ok();
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        // The list moves while the typing stays in the box.
        if (watched == tekst_) {
          QKeyEvent copy(k->type(), k->key(), k->modifiers());
          QCoreApplication::sendEvent(list_, &copy);
          return true;
        }
        break;
      default:
        break;
    }
  }
  return app::ui::dialog::eventFilter(watched, e);
}

std::optional<app::pick_answer> otvori_trazi2uni(QWidget* parent, app::workspace& ws,
                                                 const app::pick_request& r) {
  trazi2uni picker(ws, r, parent);
  picker.exec();
  return picker.odgovor();
}

}  // namespace registers::ui
