/*
 * Turns what the user does in a book's form into steps for the entry machine and repaints the
 * boxes from its working copy. The focus and wheel events, the activation, F8 and "izbor" only
 * append steps to `waiting_`; drain() takes them off one at a time, shows each answer and then
 * writes the values back. `fields_` ties each box to its field: add_field fills it, and the event
 * filter, the settings and the repaint work from it. A book's form therefore builds its boxes and
 * its button row before the window is activated or saved.
 */
#include "invoices/entry/ui/obrazac_racuna.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWheelEvent>

#include "app/ui/keys.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "invoices/entry/unos_kir.h"
#include "invoices/entry/unos_kur.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;

// `boxes_` is created first because it is what `messages_` points to until set_messages changes
// it. The machine's surroundings get the address of `messages_`, not its value, so `messages_`
// must stay a member that lives as long as `unos_`.
template <class U>
obrazac_racuna<U>::obrazac_racuna(app::workspace& ws, typename U::prozor p, zapis m,
                                  const QString& caption, nacin n, int& komizboroibiban,
                                  QWidget* parent)
    : app::ui::dialog(parent),
      ws_(ws),
      komizboroibiban_(komizboroibiban),
      nacin_(n),
      boxes_(std::make_unique<app::ui::message_ui>(this)) {
  messages_ = boxes_.get();
  unos_ = std::make_unique<U>(ws, p, std::move(m),
                              okolina_unosa(this, ws_, &messages_, komizboroibiban_));
  // The events of a focus change run once it is over, still within the key
  // press or click that made it. Not later from a timer or a queued call: a
  // dialog the machine opens would then run its event loop inside that
  // timer's, where the timers that paint it do not fire.
  connect(qApp, &QApplication::focusChanged, this, [this] {
    // The signal is the whole application's and also comes for focus changes in other windows.
    // Without this check each of them would repaint this form and could select its text.
    if (!waiting_.empty()) drain();
  });
  setWindowTitle(caption);
}

template <class U>
obrazac_racuna<U>::~obrazac_racuna() = default;

template <class U>
void obrazac_racuna<U>::set_messages(app::startup_ui* ui) {
  // Null goes back to the window's own message boxes.
  messages_ = ui ? ui : boxes_.get();
}

template <class U>
bool obrazac_racuna<U>::own_boxes() const {
  return messages_ == boxes_.get();
}

template <class U>
QLineEdit* obrazac_racuna<U>::box(const polje_racuna& p) const {
  // Null for a note, which is not a line edit.
  return qobject_cast<QLineEdit*>(widget(p));
}

template <class U>
QWidget* obrazac_racuna<U>::add_field(QWidget* parent, const polje_racuna& p, int visina_napomene) {
  QWidget* w = visina_napomene > 0
                   ? static_cast<QWidget*>(okvir_napomene(parent, visina_napomene))
                   : okvir_polja(parent, invoices::duljina(ws_, p), invoices::oblik_polja(p.vrsta));
  w->setObjectName(q(invoices::ime_polja(p)));
  // The filter finds the field by looking `w` up in `fields_`, so a box needs both this line and
  // the next one. With only one of them its focus and wheel events never reach the machine.
  w->installEventFilter(this);
  fields_.push_back({p, w});
  return w;
}

template <class U>
void obrazac_racuna<U>::add_header(
    QWidget* parent, QGridLayout* head,
    std::span<const zaglavlje_polja<decltype(polje_racuna::vrsta)>> z) {
  for (const auto& f : z) {
    QWidget* w = add_field(parent, {f.vrsta, 0}, f.napomena);
    head->addWidget(w, f.red, f.stupac, 1, f.sirina);
    if (polje_placanja(f.vrsta)) paid_.push_back(w);
    // A caption stands one column to the left, so a field that has one needs `stupac` of at least
    // 1.
    if (!f.naslov) continue;
    auto* caption = new QLabel(QString::fromUtf8(f.naslov), parent);
    head->addWidget(caption, f.red, f.stupac - 1);
    if (polje_placanja(f.vrsta)) paid_.push_back(caption);
  }
}

template <class U>
QHBoxLayout* obrazac_racuna<U>::add_buttons(QBoxLayout* layout,
                                            const std::function<void(QHBoxLayout*)>& own) {
  auto* row = new QHBoxLayout;
  buttons_ = row;
  std::tie(oib_, iban_) = odabir_oib_iban(this, row, komizboroibiban_);
  row->addStretch(1);
  if (own) own(row);
  izbor_ = new QPushButton("izbor", this);
  // Push buttons in a dialog are auto-default, so Enter in a field could press one of them instead
  // of moving on.
  izbor_->setAutoDefault(false);
  connect(izbor_, &QPushButton::clicked, this, [this] {
    // When the click takes the focus from a field, that field's `izlaz` has been queued before
    // this step, so the picker works on what was typed.
    queue([this] { return unos_->izbor(true); });
    drain();
  });
  row->addWidget(izbor_);
  ok_ = new QPushButton("OK", this);
  ok_->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, [this] { ok(); });
  row->addWidget(ok_);
  layout->addLayout(row);
  set_ok(ok_);
  ef10(this, ok_);
  app::ui::bind_keys(this, {{Qt::Key_F8, [this] { f8(); }}});
  return row;
}

template <class U>
QWidget* obrazac_racuna<U>::first_field() const {
  return widget({});
}

template <class U>
void obrazac_racuna<U>::apply_settings() {
  using V = decltype(polje_racuna::vrsta);
  const bool bez_pozicija = ws_.settings.korbezpoz;
  for (const auto& [f, w] : fields_)
    if (f.vrsta == V::poz) w->setEnabled(!bez_pozicija);
  // Only the value 1 hides them; 0 or 2 leaves them visible.
  const bool rucno = korsaldo() != platform::decimal(1);
  for (QWidget* w : paid_) w->setVisible(rucno);
}

template <class U>
bool obrazac_racuna<U>::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    apply_settings();
    // Queued before the first field gets the focus below, so the machine handles `aktivacija`
    // ahead of that field's `ulaz`.
    queue([this]() -> platform::result<odziv<polje_racuna>> {
      if (auto st = unos_->aktivacija(); !st.ok()) return st;
      return odziv<polje_racuna>{};
    });
    if (first_activation_) {
      first_activation_ = false;
      if (QWidget* start = first_field(); start && start->isEnabled())
        start->setFocus(Qt::OtherFocusReason);
    }
    // A later activation need not move the focus between widgets of the form, so the step is run
    // here and not left to focusChanged.
    drain();
  } else if (e->type() == QEvent::WindowDeactivate) {
    if (nacin_.deaktivacija_u_redu) {
      queue([this] {
        unos_->deaktivacija();
        return platform::result<odziv<polje_racuna>>(odziv<polje_racuna>{});
      });
      drain();
    } else {
      // This call goes past `waiting_`: it comes even in the middle of a running step, and nothing
      // is repainted after it.
      unos_->deaktivacija();
    }
  }
  return app::ui::dialog::event(e);
}

template <class U>
void obrazac_racuna<U>::showEvent(QShowEvent* e) {
  app::ui::dialog::showEvent(e);
  if (placed_) return;
  // The window can be hidden and shown again; it is placed once, so a position the user has given
  // it stays.
  placed_ = true;
  uz_desni_rub(this);
}

template <class U>
bool obrazac_racuna<U>::eventFilter(QObject* watched, QEvent* e) {
  const polje_racuna* p = field_of(watched);
  if (!p) return app::ui::dialog::eventFilter(watched, e);
  // Copied, because the queued steps run after this function has returned.
  const polje_racuna f = *p;
  switch (e->type()) {
    case QEvent::FocusIn:
      // Nothing is drained here. Qt sends FocusOut to the old box, FocusIn to the new one and then
      // emits focusChanged, so the old field's `izlaz` runs before this `ulaz`.
      if (!fokus_prozora(static_cast<QFocusEvent*>(e)->reason()))
        queue([this, f] { return unos_->ulaz(f); }, true);
      break;
    case QEvent::FocusOut:
      if (!fokus_prozora(static_cast<QFocusEvent*>(e)->reason())) {
        // The text is read now, since a step ahead of this one may repaint the box before `izlaz`
        // runs.
        const std::string t = tekst_okvira(watched);
        queue([this, f, t] { return unos_->izlaz(f, t); });
      }
      break;
    case QEvent::Wheel:
      if (invoices::kotacic_polja(f.vrsta)) {
        // Qt gives 120 for one notch of an ordinary wheel: 240 makes 2, -120 makes -1. A smaller
        // turn, such as 60, makes 0 and changes nothing, but the event is still consumed.
        const int notches = static_cast<QWheelEvent*>(e)->angleDelta().y() / 120;
        if (notches != 0) {
          const std::string t = tekst_okvira(watched);
          // The typed text goes in first, so that the wheel steps from what the box shows and not
          // from the value stored before.
          queue([this, f, t] { return unos_->upis(f, t); });
          queue([this, f, notches] {
            unos_->kotacic(f, notches);
            return platform::result<odziv<polje_racuna>>(odziv<polje_racuna>{});
          });
          drain();
        }
        return true;
      }
      break;
    default:
      break;
  }
  return app::ui::dialog::eventFilter(watched, e);
}

template <class U>
void obrazac_racuna<U>::f8() {
  if (const polje_racuna* p = field_of(focusWidget())) {
    const polje_racuna f = *p;
    // F8 leaves the focus in the field, so no `izlaz` comes and the text is handed over here. A
    // note is not a line edit and is passed over.
    if (auto* l = qobject_cast<QLineEdit*>(focusWidget())) {
      const std::string t = s(l->text());
      queue([this, f, t] { return unos_->upis(f, t); });
    }
  }
  queue([this] { return unos_->izbor(false); });
  drain();
}

template <class U>
void obrazac_racuna<U>::queue(korak k, bool entering) {
  // Only stores the step. A caller outside a focus change has to call drain() itself.
  waiting_.emplace_back(std::move(k), entering);
}

template <class U>
void obrazac_racuna<U>::drain() {
  // A step may open a dialog whose own event loop brings focus changes and so calls this again.
  // The inner call returns, and the outer loop finds the steps added meanwhile, still in order.
  if (draining_) return;
  draining_ = true;
  bool entered = false;
  while (!waiting_.empty()) {
    // Taken out before it runs, because the step itself may cause more to be added to the queue.
    auto [step, entering] = std::move(waiting_.front());
    waiting_.pop_front();
    entered = entered || entering;
    pokazi_odziv(
        ws_, *messages_, this, step(), [this] { show_values(); },
        [this](const polje_racuna& p) { return widget(p); });
  }
  draining_ = false;
  show_values();
  // A field entered selects its whole value, so that typing replaces it.
  if (entered || nacin_.uvijek_oznaci)
    if (auto* l = qobject_cast<QLineEdit*>(focusWidget()); l && field_of(l)) l->selectAll();
}

template <class U>
void obrazac_racuna<U>::show_values() {
  // Writing a box can lead back here through its change signals; the inner call is dropped.
  if (showing_) return;
  showing_ = true;
  const auto& m = unos_->radna();
  for (const auto& [f, w] : fields_) {
    const QString text = q(invoices::prikaz(m, f));
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
      // Written only when different: setText moves the cursor to the end and drops the selection
      // and the undo history.
      if (l->text() != text) l->setText(text);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
      if (t->toPlainText() != text) t->setPlainText(text);
    }
  }
  show_own();
  showing_ = false;
}

template <class U>
bool obrazac_racuna<U>::tell(const platform::result<invoices::ishod_spremanja>& out) {
  using V = decltype(polje_racuna::vrsta);
  return javi_ishod(ws_, *messages_, out, polja_knjige_od(V{}).alias);
}

template <class U>
void obrazac_racuna<U>::save_with(
    const std::function<platform::result<invoices::ishod_spremanja>(const zapis&)>& save,
    uint32_t& recno) {
  finish_typing();
  auto out = save(unos_->radna());
  // When this is false the window stays open and `recno` keeps its old value.
  if (!tell(out)) return;
  recno = out->recno;
  accept();
}

template <class U>
void obrazac_racuna<U>::finish_typing() {
  // F10 does not move the focus by itself. Moving it to "OK" makes the field raise its ordinary
  // `izlaz`, with the same checks as when the user leaves it.
  if (field_of(focusWidget())) ok_->setFocus(Qt::OtherFocusReason);
  drain();
}

template <class U>
void obrazac_racuna<U>::add_lines(
    QWidget* parent, QGridLayout* grid,
    std::span<const stupac_linije<decltype(polje_racuna::vrsta)>> stupci, int linija, int sirina,
    const std::function<void(size_t stupac, QWidget* w)>& uz) {
  grid->setHorizontalSpacing(2);
  for (size_t c = 0; c < stupci.size(); ++c) {
    auto* h = new QLabel(QString::fromUtf8(stupci[c].naslov), parent);
    grid->addWidget(h, 0, static_cast<int>(c) + 1);
    if (uz) uz(c, h);
  }
  for (int i = 0; i < linija; ++i) {
    grid->addWidget(new QLabel(QString::number(i + 1) + ".", parent), i + 1, 0);
    for (size_t c = 0; c < stupci.size(); ++c) {
      QWidget* w = add_field(parent, {stupci[c].vrsta, i});
      w->setMinimumWidth(sirina);
      grid->addWidget(w, i + 1, static_cast<int>(c) + 1);
      if (uz) uz(c, w);
    }
  }
}

QLabel* oznaka_naziva(QWidget* parent, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumHeight(l->fontMetrics().height() + 8);
  // A long name is cut at the label's edge; it never widens the window.
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return l;
}

QLabel* upozorenje_forme(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setStyleSheet("color: rgb(192, 0, 0); font-weight: bold;");
  l->hide();
  return l;
}

// The member bodies are in this source file, so a form over another machine links only once its
// instantiation is added here.
template class obrazac_racuna<invoices::unos_kur>;
template class obrazac_racuna<invoices::unos_kir>;

}  // namespace invoices::ui
