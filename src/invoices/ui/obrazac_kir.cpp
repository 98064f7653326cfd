/*
 * Builds and drives the entry form of an outgoing invoice, shared by the new and edit windows. The
 * invoice itself lives in `unos_`; the widgets only display it. Focus changes, the wheel, F8 and
 * "izbor" become steps in `waiting_`, which `drain` runs one at a time, in order, passing each
 * answer to `answer` and finally refreshing the widgets through `show_values`. Check boxes and
 * category buttons call `unos_` directly. `finish_typing` must run before the working invoice is
 * read, because text still being typed reaches it only when its field is left.
 */
#include "invoices/ui/obrazac_kir.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/ui/bound_controls.h"
#include "app/ui/keys.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "invoices/ui/fakture.h"
#include "invoices/ui/unos.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;
using invoices::oblik;
using invoices::polje_kir;
using invoices::vrsta_kir;

namespace {

// The header in Tab order: the field's row and grid column (its caption,
// when it has one, in the column before) and how many columns it spans.
struct zaglavlje {
  vrsta_kir vrsta;
  const char* naslov;
  int red, stupac, sirina;
};
// The caption goes into the column before the field, so a row with a caption needs `stupac` of at
// least 1. For example "kupac:" stands in column 0, its box in column 1, and `komitent` fills
// columns 2 to 5 beside it.
constexpr zaglavlje zaglavlja[] = {
    {vrsta_kir::brojkir, nullptr, 0, 1, 1},
    {vrsta_kir::skom, "kupac:", 1, 1, 1},
    {vrsta_kir::komitent, nullptr, 1, 2, 4},
    {vrsta_kir::brojifa, "broj računa:", 2, 1, 1},
    {vrsta_kir::datumifa, "datum računa:", 2, 3, 1},
    {vrsta_kir::valuta, "dospijeće:", 2, 5, 1},
    {vrsta_kir::svotaifa, "iznos:", 3, 1, 1},
    {vrsta_kir::porez23, "porez:", 3, 5, 1},
    {vrsta_kir::postotak, "razdvoji iznos na::", 4, 1, 1},
    {vrsta_kir::placeno, "plaćeno:", 5, 1, 1},
    {vrsta_kir::placdok, "po dokumentu:", 5, 3, 1},
    {vrsta_kir::placdat, "datum:", 5, 5, 1},
    {vrsta_kir::pnbmodel, "model i poziv na broj (za virman):", 6, 1, 1},
    {vrsta_kir::pnb, nullptr, 6, 2, 2},
    {vrsta_kir::datispo, "datum / razdoblje isporuke:", 7, 1, 3},
    {vrsta_kir::razdod, "razdoblje u kojem je izvršena usluga:", 8, 1, 1},
    {vrsta_kir::razddo, nullptr, 8, 2, 1},
};

struct stupac {
  vrsta_kir vrsta;
  const char* naslov;
};
constexpr stupac stupci[] = {
    {vrsta_kir::soje, "JEDINICA"},    {vrsta_kir::racund, "DUGUJE"},
    {vrsta_kir::racunp, "POTRAŽUJE"}, {vrsta_kir::prihod, "RAČUN PRIHODA"},
    {vrsta_kir::poz, "POZICIJA"},     {vrsta_kir::iznos, "IZNOS"},
};

// The payment fields, which `apply_settings` shows or hides together with their captions.
bool paid_field(vrsta_kir v) {
  return v == vrsta_kir::placeno || v == vrsta_kir::placdok || v == vrsta_kir::placdat;
}

// Fields where the wheel steps the value; over the others it keeps its usual effect.
bool wheel_field(vrsta_kir v) {
  return v == vrsta_kir::brojkir || v == vrsta_kir::datumifa || v == vrsta_kir::valuta ||
         v == vrsta_kir::placdat;
}

}  // namespace

obrazac_kir::obrazac_kir(app::workspace& ws, invoices::unos_kir::prozor p, invoices::kir m,
                         const QString& caption, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), boxes_(std::make_unique<app::ui::message_ui>(this)) {
  messages_ = boxes_.get();
  // `unos_` gets the address of `messages_`, not its value, so a later `set_messages` also
  // redirects the messages raised during entry.
  unos_ = std::make_unique<invoices::unos_kir>(ws, p, std::move(m),
                                                okolina_unosa(this, ws_, &messages_));
  // The events of a focus change run once it is over (see obrazac_kur).
  connect(qApp, &QApplication::focusChanged, this, [this] {
    if (!waiting_.empty()) drain();
  });
  setWindowTitle(caption);
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  build();
  show_values();
}

obrazac_kir::~obrazac_kir() = default;

// A null pointer goes back to the window's own message boxes. The object passed in is not owned
// and must live as long as it is in use.
void obrazac_kir::set_messages(app::startup_ui* ui) { messages_ = ui ? ui : boxes_.get(); }

QWidget* obrazac_kir::widget(const polje_kir& p) const { return okvir(fields_, p); }

// Null for a field the form does not have and also for the multi-line `napomena`, which is not a
// QLineEdit.
QLineEdit* obrazac_kir::box(const polje_kir& p) const {
  return qobject_cast<QLineEdit*>(widget(p));
}

// Categories count from 1 and the buttons from 0: 3 gives `categories_[2]`, "PDV 25%". Values
// outside 1 to 3 give null.
QRadioButton* obrazac_kir::category(int64_t pdv) const {
  if (pdv < 1 || pdv > 3) return nullptr;
  return categories_[static_cast<size_t>(pdv - 1)];
}

const polje_kir* obrazac_kir::field_of(const QObject* o) const { return polje_okvira(fields_, o); }

// Each entry field must be made here: the event filter turns its focus and wheel events into
// steps, and `fields_` is what `show_values`, `field_of` and the Tab order go through. Position in
// `fields_` is creation order.
QWidget* obrazac_kir::add_field(QWidget* parent, const polje_kir& p) {
  QWidget* w = nullptr;
  if (p.vrsta == vrsta_kir::napomena)
    w = okvir_napomene(parent, 56);
  else
    w = okvir_polja(parent, invoices::duljina(ws_, p), invoices::oblik_polja(p.vrsta));
  w->setObjectName(q(invoices::ime_polja(p)));
  w->installEventFilter(this);
  fields_.push_back({p, w});
  return w;
}

void obrazac_kir::build() {
  const bool edit = unos_->vrsta() == invoices::unos_kir::prozor::izmjena;
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  auto* head = new QGridLayout;
  for (const zaglavlje& z : zaglavlja) {
    QWidget* w = add_field(this, {z.vrsta, 0});
    head->addWidget(w, z.red, z.stupac, 1, z.sirina);
    if (paid_field(z.vrsta)) paid_.push_back(w);
    const char* caption = z.naslov;
    // The only caption that depends on the window, which is why its entry in the table is null.
    if (z.vrsta == vrsta_kir::brojkir)
      caption = edit ? "broj knjige:" : "redni broj u knjizi ifa:";
    if (caption) {
      auto* l = new QLabel(QString::fromUtf8(caption), this);
      head->addWidget(l, z.red, z.stupac - 1);
      if (paid_field(z.vrsta)) paid_.push_back(l);
    }
  }
  head->addWidget(new QLabel("%", this), 4, 2);
  eu_ = new QCheckBox(QString::fromUtf8("isporuka dobara unutar EU"), this);
  // `toggled` also fires when `show_values` sets the box; the call then passes on the value the
  // working invoice already holds.
  connect(eu_, &QCheckBox::toggled, this, [this](bool on) { unos_->podatak103(on); });
  head->addWidget(eu_, 4, 3, 1, 3);
  // The VAT category beside the total: exclusive among themselves (the
  // partner-list choice has a group of its own), and none chosen at first.
  auto* cats = new QHBoxLayout;
  const char* names[] = {"nema PDV", "PDV 13%", "PDV 25%"};
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(names[i]), this);
    categories_.push_back(r);
    cats->addWidget(r);
    // `clicked`, unlike `toggled`, stays silent when `show_values` changes the buttons, so only
    // the user's own choice sets a category. The refresh then shows whatever else that choice
    // altered.
    connect(r, &QRadioButton::clicked, this, [this, i] {
      unos_->kategorija(i + 1);
      show_values();
    });
  }
  head->addLayout(cats, 3, 2, 1, 2);
  // `svrha2` exists only in the edit window, so `widget` can return null for it elsewhere.
  if (edit) {
    head->addWidget(new QLabel(QString::fromUtf8("svrha plaćanja:"), this), 9, 0);
    head->addWidget(add_field(this, {vrsta_kir::svrha2, 0}), 9, 1, 1, 5);
  }
  head->setColumnStretch(6, 1);
  layout->addLayout(head);

  auto* lines = new QGridLayout;
  lines->setHorizontalSpacing(2);
  for (size_t c = 0; c < std::size(stupci); ++c)
    lines->addWidget(new QLabel(QString::fromUtf8(stupci[c].naslov), this), 0,
                     static_cast<int>(c) + 1);
  lines->addWidget(new QLabel("PDV", this), 0, static_cast<int>(std::size(stupci)) + 1);
  // Eight lines, each with its number, the six fields of `stupci` and a tick. The line index from
  // 0 goes into `polje_kir` and into the matching slot of `taxable_`, while names and captions
  // count from 1.
  for (int i = 0; i < 8; ++i) {
    lines->addWidget(new QLabel(QString::number(i + 1) + ".", this), i + 1, 0);
    for (size_t c = 0; c < std::size(stupci); ++c) {
      QWidget* w = add_field(this, {stupci[c].vrsta, i});
      w->setMinimumWidth(90);
      lines->addWidget(w, i + 1, static_cast<int>(c) + 1);
    }
    auto* tick = new QCheckBox(this);
    tick->setObjectName(QString("pdv%1").arg(i + 1));
    tick->setToolTip("PDV");
    connect(tick, &QCheckBox::toggled, this, [this, i](bool on) { unos_->pdv_linije(i, on); });
    taxable_.push_back(tick);
    lines->addWidget(tick, i + 1, static_cast<int>(std::size(stupci)) + 1);
  }
  layout->addLayout(lines);

  naziv_ = new QLabel(this);
  naziv_->setObjectName("labelracun");
  naziv_->setFrameShape(QFrame::Panel);
  naziv_->setFrameShadow(QFrame::Sunken);
  naziv_->setMinimumHeight(naziv_->fontMetrics().height() + 8);
  // The width hint is ignored so that a long name cannot widen the window.
  naziv_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(naziv_);
  note_ = new QLabel(this);
  note_->setStyleSheet("color: rgb(192, 0, 0); font-weight: bold;");
  note_->hide();
  layout->addWidget(note_);

  auto* notes = new QGridLayout;
  notes->addWidget(new QLabel("napomena (1):", this), 0, 0);
  notes->addWidget(add_field(this, {vrsta_kir::napomena1, 0}), 0, 1);
  notes->addWidget(new QLabel("napomena:", this), 1, 0);
  notes->addWidget(add_field(this, {vrsta_kir::napomena, 0}), 1, 1);
  layout->addLayout(notes);

  auto* row = new QHBoxLayout;
  buttons_ = row;
  odabir_oib_iban(this, row, ws_.komizboroibiban);
  row->addStretch(1);
  auto* fakturiranje = new QPushButton("fakturiranje", this);
  fakturiranje->setAutoDefault(false);
  connect(fakturiranje, &QPushButton::clicked, this, [this] {
    // The invoicing window starts from the working invoice, so the text of the current field has
    // to be in it first.
    finish_typing();
    fakture window(ws_, radni_racun_od(unos_->radna(), false), this);
    window.exec();
  });
  row->addWidget(fakturiranje);
  izbor_ = new QPushButton("izbor", this);
  izbor_->setAutoDefault(false);
  connect(izbor_, &QPushButton::clicked, this, [this] {
    // Goes through the queue so that a field's exit step still waiting runs before the choice
    // opens.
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

  // Tab: the header, the category, the lines with their ticks, the notes.
  QWidget* before = nullptr;
  auto chain = [&](QWidget* w) {
    if (before) setTabOrder(before, w);
    before = w;
  };
  // Follows `fields_` up to the notes, slipping in the controls that are not in it: the categories
  // after `svotaifa`, the EU box after `postotak` and each line's tick after its amount.
  for (const auto& [f, w] : fields_) {
    if (f.vrsta == vrsta_kir::napomena1) break;
    chain(w);
    if (f.vrsta == vrsta_kir::svotaifa)
      for (QRadioButton* r : categories_) chain(r);
    if (f.vrsta == vrsta_kir::postotak) chain(eu_);
    if (f.vrsta == vrsta_kir::iznos) chain(taxable_[static_cast<size_t>(f.linija)]);
  }
  chain(widget({vrsta_kir::napomena1, 0}));
  chain(widget({vrsta_kir::napomena, 0}));
  // In the edit window the loop has already placed `svrha2` after the header. Chaining it again
  // moves it behind the notes, since setTabOrder takes a widget out of its old place.
  if (QWidget* w = widget({vrsta_kir::svrha2, 0})) chain(w);
  chain(izbor_);
  chain(ok_);
}

void obrazac_kir::colour() {
  app::ui::set_background(this, unos_->vrsta() == invoices::unos_kir::prozor::novi
                                    ? ws_.boje.boja4
                                    : ws_.boje.boja3);
}

// Runs on every activation, so settings changed while another window was in front take effect on
// return.
void obrazac_kir::apply_settings() {
  const bool bez_pozicija = ws_.settings.korbezpoz;
  for (const auto& [f, w] : fields_)
    if (f.vrsta == vrsta_kir::poz) w->setEnabled(!bez_pozicija);
  // The payment fields are visible unless `korsaldokir` equals 1.
  const bool rucno = ws_.settings.korsaldokir != platform::decimal(1);
  for (QWidget* w : paid_) w->setVisible(rucno);
  colour();
}

bool obrazac_kir::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    apply_settings();
    // Queued before the focus is set below, so the activation step precedes the entry step of the
    // first field even if the focus change drains the queue at once.
    queue([this]() -> platform::result<invoices::odziv_kir> {
      if (auto st = unos_->aktivacija(); !st.ok()) return st;
      return invoices::odziv_kir{};
    });
    if (first_activation_) {
      first_activation_ = false;
      // Typing starts in the book number, or in `skom` when the number is disabled or cannot take
      // the focus.
      if (QWidget* start = widget({vrsta_kir::brojkir, 0}); start && start->isEnabled() &&
                                                           start->focusPolicy() != Qt::NoFocus)
        start->setFocus(Qt::OtherFocusReason);
      else if (QWidget* s = widget({vrsta_kir::skom, 0}))
        s->setFocus(Qt::OtherFocusReason);
    }
    drain();
  } else if (e->type() == QEvent::WindowDeactivate) {
    unos_->deaktivacija();
  }
  return app::ui::dialog::event(e);
}

void obrazac_kir::showEvent(QShowEvent* e) {
  app::ui::dialog::showEvent(e);
  // Placed only on the first showing; a window the user has moved stays where it is when shown
  // again.
  if (placed_) return;
  placed_ = true;
  uz_desni_rub(this);
}

bool obrazac_kir::eventFilter(QObject* watched, QEvent* e) {
  const polje_kir* p = field_of(watched);
  if (!p) return app::ui::dialog::eventFilter(watched, e);
  // A copy, because the queued steps outlive this call.
  const polje_kir f = *p;
  auto text = [watched] { return tekst_okvira(watched); };
  switch (e->type()) {
    case QEvent::FocusIn:
      // Focus changes whose reason `fokus_prozora` recognises are not an entry or exit of the
      // field, so no step is queued for them.
      if (!fokus_prozora(static_cast<QFocusEvent*>(e)->reason()))
        queue([this, f] { return unos_->ulaz(f); });
      break;
    case QEvent::FocusOut:
      if (!fokus_prozora(static_cast<QFocusEvent*>(e)->reason())) {
        // The text is read now, since by the time the step runs the box may show something else.
        const std::string t = text();
        queue([this, f, t] { return unos_->izlaz(f, t); });
      }
      break;
    case QEvent::Wheel:
      if (wheel_field(f.vrsta)) {
        // Qt reports 120 units for a usual wheel notch: -240 gives -2 steps. Smaller movements
        // such as 60 round to 0 and do nothing, but are still swallowed below.
        const int notches = static_cast<QWheelEvent*>(e)->angleDelta().y() / 120;
        if (notches != 0) {
          const std::string t = text();
          // The typed text goes in first, so that the wheel steps from what the user sees and not
          // from the value stored earlier.
          queue([this, f, t] { return unos_->upis(f, t); });
          queue([this, f, notches]() -> platform::result<invoices::odziv_kir> {
            unos_->kotacic(f, notches);
            return invoices::odziv_kir{};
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

// F8 does not move the focus, so no exit step delivers the current text; it is handed over here
// before the choice opens. This covers single-line fields only.
void obrazac_kir::f8() {
  if (const polje_kir* p = field_of(focusWidget())) {
    const polje_kir f = *p;
    if (auto* l = qobject_cast<QLineEdit*>(focusWidget())) {
      const std::string t = s(l->text());
      queue([this, f, t] { return unos_->upis(f, t); });
    }
  }
  queue([this] { return unos_->izbor(false); });
  drain();
}

void obrazac_kir::queue(std::function<platform::result<invoices::odziv_kir>()> step) {
  waiting_.push_back(std::move(step));
}

// A step can open a message box or move the focus, which calls this again through `focusChanged`.
// The inner call returns at once, and the outer loop picks up whatever was added, so steps never
// nest and keep their order.
void obrazac_kir::drain() {
  if (draining_) return;
  draining_ = true;
  while (!waiting_.empty()) {
    // Taken out of the queue before it runs, because the step itself may append to `waiting_`.
    auto step = std::move(waiting_.front());
    waiting_.pop_front();
    answer(step());
  }
  draining_ = false;
  show_values();
  // A field entered selects its whole value, so that typing replaces it.
  if (auto* l = qobject_cast<QLineEdit*>(focusWidget()); l && field_of(l)) l->selectAll();
}

// Besides the message target, `pokazi_odziv` is given the means to refresh the form and to find
// the widget of a field.
void obrazac_kir::answer(const platform::result<invoices::odziv_kir>& out) {
  pokazi_odziv(
      ws_, *messages_, this, out, [this] { show_values(); },
      [this](const polje_kir& p) { return widget(p); });
}

// Copies the working invoice into the widgets. `showing_` stops a signal raised by one of these
// changes from starting a second refresh inside the first.
void obrazac_kir::show_values() {
  if (showing_) return;
  showing_ = true;
  const invoices::kir& m = unos_->radna();
  for (const auto& [f, w] : fields_) {
    const QString text = q(invoices::prikaz(m, f));
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
      // Set only when different: setText moves the cursor to the end and drops the selection and
      // undo history even for an equal text.
      if (l->text() != text) l->setText(text);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
      if (t->toPlainText() != text) t->setPlainText(text);
    }
  }
  for (int i = 0; i < 3; ++i) {
    QRadioButton* r = categories_[static_cast<size_t>(i)];
    // With `pdv` going from 2 to 3, the second button is released and the third checked; with a
    // value outside 1 to 3 all of them end up off.
    if (r->isChecked() != (m.pdv == i + 1)) {
      // No button chosen is a state of its own: the group lets go of it.
      r->setAutoExclusive(false);
      r->setChecked(m.pdv == i + 1);
      r->setAutoExclusive(true);
    }
  }
  for (int i = 0; i < 8; ++i) {
    QCheckBox* c = taxable_[static_cast<size_t>(i)];
    const bool on = m.linije[static_cast<size_t>(i)].pdv;
    if (c->isChecked() != on) c->setChecked(on);
  }
  if (eu_->isChecked() != m.podatak103) eu_->setChecked(m.podatak103);
  naziv_->setText(q(unos_->naziv()));
  note_->setText(QString::fromUtf8(invoices::kir_poruka_zbroja.data(),
                                   static_cast<int>(invoices::kir_poruka_zbroja.size())));
  note_->setVisible(unos_->napomena_zbroja());
  showing_ = false;
}

// True means the caller may go on to take the record number and close the window.
bool obrazac_kir::tell(const platform::result<invoices::ishod_spremanja>& out) {
  return javi_ishod(ws_, *messages_, out, "kir");
}

void obrazac_kir::finish_typing() {
  QWidget* w = focusWidget();
  // Moving the focus to OK makes the field send its exit step with the current text. When no field
  // has the focus there is nothing to hand over, and only steps already waiting are run.
  if (field_of(w)) ok_->setFocus(Qt::OtherFocusReason);
  drain();
}

}  // namespace invoices::ui
