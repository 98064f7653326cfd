/*
 * Collects focus changes, F8, wheel steps, the "izbor" button and window activation as events in
 * `waiting_`, feeds them one by one to the entry machine `unos_`, and copies its working copy back
 * into the boxes. `fields_` is the table everything shares: add_field fills it while the pages are
 * built, and the event filter, the Tab order, the settings and show_values go through it. Focus
 * events are only queued by the filter and run by drain when the application reports the focus
 * change; the other sources call drain themselves. Before a save, finish_typing has to bring the
 * text of the focused box into the machine.
 */
#include "invoices/ui/obrazac_kur.h"

#include <algorithm>
#include <tuple>

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/ui/bound_controls.h"
#include "app/ui/keys.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "invoices/ui/stranica_privici.h"
#include "invoices/ui/unos.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;
using invoices::oblik;
using invoices::polje;
using invoices::polje_kur;

namespace {

// The field families of a cost line in their order on the page, with their
// column captions.
struct stupac {
  polje_kur vrsta;
  const char* naslov;
  bool pdv;  // one of the six VAT columns
};
// The position here is both the place on the page and the order the boxes are made in, so it also
// sets the Tab order within a line. Entry c lands in grid column c + 1, because column 0 holds the
// line number: `iznos`, at index 3, sits in column 4.
constexpr stupac stupci[] = {
    {polje_kur::soje, "JEDINICA", false},     {polje_kur::racund, "DUGUJE", false},
    {polje_kur::racunp, "POTRAŽUJE", false},  {polje_kur::iznos, "IZNOS", false},
    {polje_kur::poz, "POZICIJA", false},      {polje_kur::postopdv, "% PDV", true},
    {polje_kur::iznospdv, "IZNOS PDV", true}, {polje_kur::postoodbi, "% PRIZN.", true},
    {polje_kur::odbi, "MOŽE se odb.", true},  {polje_kur::neodbi, "NE MOŽE se odb.", true},
    {polje_kur::sapdv, "IZNOS + PDV", true},
};

// The header of the page "faktura", in Tab order: the field's row and grid
// column (its caption, when it has one, in the column before) and how many
// columns it spans.
struct zaglavlje {
  polje_kur vrsta;
  const char* naslov;
  int red, stupac, sirina;
};
// A captioned entry needs `stupac` of at least 1: `datumufa` in column 3 has its caption in column
// 2. A null `naslov` marks a field that continues the one before it, as `komitent` in column 2
// right after `skom` in column 1, where no room is left for a caption.
constexpr zaglavlje zaglavlja[] = {
    {polje_kur::brojkur, "redni broj u knjizi ufa:", 0, 1, 1},
    {polje_kur::skom, "dobavljač:", 1, 1, 1},
    {polje_kur::komitent, nullptr, 1, 2, 4},
    {polje_kur::brojufa, "broj računa:", 2, 1, 1},
    {polje_kur::datumufa, "datum računa:", 2, 3, 1},
    {polje_kur::datumkur, "datum upisa u knjigu ufa:", 3, 1, 1},
    {polje_kur::valuta, "dospijeće:", 3, 3, 1},
    {polje_kur::svotaufa, "iznos:", 4, 1, 1},
    {polje_kur::placeno, "plaćeno:", 5, 1, 1},
    {polje_kur::placdok, "po dokumentu:", 5, 3, 1},
    {polje_kur::placdat, "datum:", 5, 5, 1},
    {polje_kur::model, "model i poziv na broj (za virman):", 6, 1, 1},
    {polje_kur::pnb, nullptr, 6, 2, 2},
    {polje_kur::napomena, "napomena:", 7, 1, 5},
    {polje_kur::napomena1, "napomena (1):", 8, 1, 5},
    {polje_kur::napomena2, "napomena (2):", 9, 1, 5},
};

// Picks the fields that `korsaldokur` hides together; build_faktura gathers them in `paid_` with
// it.
bool paid_field(polje_kur v) {
  return v == polje_kur::placeno || v == polje_kur::placdok || v == polje_kur::placdat;
}

// Only over these fields does the wheel become an event of the machine; over others the box
// handles it as usual.
bool wheel_field(polje_kur v) {
  return v == polje_kur::brojkur || invoices::oblik_polja(v) == oblik::datum;
}

}  // namespace

obrazac_kur::obrazac_kur(app::workspace& ws, invoices::unos_kur::prozor p, invoices::kur m,
                         const QString& caption, QWidget* parent)
    : app::ui::dialog(parent),
      ws_(ws),
      prozor_(p),
      boxes_(std::make_unique<app::ui::message_ui>(this)) {
  messages_ = boxes_.get();
  // The machine's surroundings get the address of `messages_`, not its value, so that a later
  // set_messages can reach them too. `messages_` is therefore set first.
  unos_ = std::make_unique<invoices::unos_kur>(ws, p, std::move(m),
                                                okolina_unosa(this, ws_, &messages_));
  // The events of a focus change run once it is over, still within the key
  // press or click that made it. Not later from a timer or a queued call: a
  // dialog the machine opens would then run its event loop inside that
  // timer's, where the timers that paint it do not fire.
  connect(qApp, &QApplication::focusChanged, this, [this] {
    // The signal is the application's, so it also comes for focus changes elsewhere; an empty
    // queue means there is nothing to do here.
    if (!waiting_.empty()) drain();
  });
  setWindowTitle(caption);
  build();
  // Needs both the machine and the boxes build() made, so it comes last.
  show_values();
}

obrazac_kur::~obrazac_kur() = default;

// Null goes back to the window's own message boxes. The attachments page is given the new target
// as well, with a flag telling whether it is those own boxes; without this call it would not learn
// of the change.
void obrazac_kur::set_messages(app::startup_ui* ui) {
  messages_ = ui ? ui : boxes_.get();
  privici_->set_messages(messages_, messages_ == boxes_.get());
}

QWidget* obrazac_kur::widget(const polje& p) const { return okvir(fields_, p); }

// Gives null for the two multi-line notes, `napomena` and `napomenam`, which are not line edits;
// note() is the one for them.
QLineEdit* obrazac_kur::box(const polje& p) const { return qobject_cast<QLineEdit*>(widget(p)); }

QPlainTextEdit* obrazac_kur::note(polje_kur v) const {
  return qobject_cast<QPlainTextEdit*>(widget({v, 0}));
}

const polje* obrazac_kur::field_of(const QObject* o) const { return polje_okvira(fields_, o); }

// Makes the box of one field and enters it in `fields_`. The order of the calls becomes the Tab
// order, and the event filter set here is what lets the machine hear of the box. A box made
// without this function would neither show the working copy nor raise events.
QWidget* obrazac_kur::add_field(QWidget* parent, const polje& p) {
  QWidget* w = nullptr;
  if (p.vrsta == polje_kur::napomena || p.vrsta == polje_kur::napomenam)
    w = okvir_napomene(parent, p.vrsta == polje_kur::napomena ? 48 : 240);
  else
    w = okvir_polja(parent, invoices::duljina(ws_, p), invoices::oblik_polja(p.vrsta));
  w->setObjectName(q(invoices::ime_polja(p)));
  w->installEventFilter(this);
  fields_.push_back({p, w});
  return w;
}

// The pages come first, because the Tab order below walks the `fields_` they fill and the controls
// of `privici_`.
void obrazac_kur::build() {
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  faktura_ = build_faktura();
  pages_->addTab(faktura_, "faktura");
  pages_->addTab(build_privici(), "privici");
  pages_->addTab(build_valuta(), "valuta");
  layout->addWidget(pages_);

  auto* row = new QHBoxLayout;
  buttons_ = row;
  std::tie(oib_, iban_) = odabir_oib_iban(this, row, ws_.komizboroibiban);
  row->addStretch(1);
  izbor_ = new QPushButton("izbor", this);
  // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press one;
  // here Enter has to move through the fields.
  izbor_->setAutoDefault(false);
  connect(izbor_, &QPushButton::clicked, this, [this] {
    // True marks the button as the source; F8 sends false.
    queue(invoices::izbor{true});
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
  // Connected after the pages are added, since the first addTab makes its page current and emits
  // this signal.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
    apply_settings();
    if (pages_->widget(page) == privici_) privici_->osvjezi();
  });

  // Tab follows the order the fields were made in: the header, then line
  // by line.
  QWidget* before = nullptr;
  for (const auto& [f, w] : fields_) {
    // The page "privici": its list and buttons, then its note.
    if (f.vrsta == polje_kur::napomenam)
      for (QWidget* c : privici_->controls()) {
        if (before) setTabOrder(before, c);
        before = c;
      }
    // Each call only places one widget after another, so the chain has to be built pair by pair,
    // in order; `before` is null just for the first field.
    if (before) setTabOrder(before, w);
    before = w;
  }
  setTabOrder(before, izbor_);
  setTabOrder(izbor_, ok_);
}

// Makes 16 header fields and 12 lines of 11 boxes, 148 entries in `fields_`, the header first.
// Captions go into `paid_` and `vat_columns_` with their boxes, so that hiding a group leaves no
// caption behind.
QWidget* obrazac_kur::build_faktura() {
  auto* page = new QWidget(this);
  page->setAutoFillBackground(true);
  app::ui::set_background(page, ws_.boje.boja4);
  auto* layout = new QVBoxLayout(page);
  auto* head = new QGridLayout;
  for (const zaglavlje& z : zaglavlja) {
    QWidget* w = add_field(page, {z.vrsta, 0});
    head->addWidget(w, z.red, z.stupac, 1, z.sirina);
    if (paid_field(z.vrsta)) paid_.push_back(w);
    if (!z.naslov) continue;
    auto* caption = new QLabel(QString::fromUtf8(z.naslov), page);
    head->addWidget(caption, z.red, z.stupac - 1);
    if (paid_field(z.vrsta)) paid_.push_back(caption);
  }
  // The fields reach at most column 5 (`napomena` starts in 1 and spans 5), so the empty column 6
  // takes the spare width.
  head->setColumnStretch(6, 1);
  layout->addLayout(head);

  auto* lines = new QGridLayout;
  lines->setHorizontalSpacing(2);
  for (size_t c = 0; c < std::size(stupci); ++c) {
    auto* h = new QLabel(QString::fromUtf8(stupci[c].naslov), page);
    lines->addWidget(h, 0, static_cast<int>(c) + 1);
    if (stupci[c].pdv) vat_columns_.push_back(h);
  }
  for (int i = 0; i < 12; ++i) {
    // Lines count from 0 in the field's key and from 1 on the page; grid row 0 is taken by the
    // captions.
    lines->addWidget(new QLabel(QString::number(i + 1) + ".", page), i + 1, 0);
    for (size_t c = 0; c < std::size(stupci); ++c) {
      QWidget* w = add_field(page, {stupci[c].vrsta, i});
      w->setMinimumWidth(80);
      lines->addWidget(w, i + 1, static_cast<int>(c) + 1);
      if (stupci[c].pdv) vat_columns_.push_back(w);
    }
  }
  layout->addLayout(lines);

  auto* names = new QHBoxLayout;
  for (const char* caption : {"jedinica", "duguje", "potražuje", "pozicija"}) {
    auto* l = new QLabel(QString::fromUtf8(caption), page);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumHeight(l->fontMetrics().height() + 8);
    // A long name is cut at the label's edge; it never widens the window.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // show_values fills these by index, so this order has to match both of its arrays.
    labels_.push_back(l);
    names->addWidget(l, 1);
  }
  layout->addLayout(names);
  warning_ = new QLabel(page);
  warning_->setStyleSheet("color: rgb(192, 0, 0); font-weight: bold;");
  warning_->hide();
  layout->addWidget(warning_);
  layout->addStretch(1);
  return page;
}

// The page gets a function and not the value of `codekur`, so it reads the working copy's current
// one whenever it asks. The note is made by add_field and so takes part in the events like the
// fields of the other pages.
QWidget* obrazac_kur::build_privici() {
  privici_ = new stranica_privici(
      ws_, [this] { return unos_->radna().codekur; },
      prozor_ == invoices::unos_kur::prozor::izmjena, this);
  privici_->add_note(add_field(privici_, {polje_kur::napomenam, 0}));
  return privici_;
}

QWidget* obrazac_kur::build_valuta() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  const std::pair<polje_kur, const char*> rows[] = {
      {polje_kur::svotaeur, "iznos u valuti:"},
      {polje_kur::valuta_, "valuta:"},
      {polje_kur::tecaj, "tečaj:"},
      {polje_kur::napotec, "banka i datum tečaja:"},
  };
  int r = 0;
  for (const auto& [v, caption] : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), page), r, 0);
    grid->addWidget(add_field(page, {v, 0}), r, 1);
    ++r;
  }
  // `r` is now 4, the first row after the four fields, and takes the spare height.
  grid->setRowStretch(r, 1);
  grid->setColumnStretch(2, 1);
  return page;
}

// Asked for at the first activation and not while constructing, when a derived window's own
// version would not yet be called.
QWidget* obrazac_kur::first_field() const { return widget({polje_kur::brojkur, 0}); }

// Reads the settings anew at each call, so a change shows without reopening the window. Disabled
// and hidden boxes stay in `fields_`, and show_values goes on filling them.
void obrazac_kur::apply_settings() {
  const bool bez_pozicija = ws_.settings.korbezpoz;
  for (const auto& [f, w] : fields_)
    if (f.vrsta == polje_kur::poz) w->setEnabled(!bez_pozicija);
  const bool rucno = ws_.settings.korsaldokur != platform::decimal(1);
  for (QWidget* w : paid_) w->setVisible(rucno);
  for (QWidget* w : vat_columns_) w->setVisible(ws_.settings.korpoljapdv);
}

bool obrazac_kur::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    apply_settings();
    // Queued before the focus is set, so the machine learns that the window is active before it
    // hears of the first field being entered.
    queue(invoices::aktivacija{});
    if (first_activation_) {
      first_activation_ = false;
      if (QWidget* start = first_field(); start && start->isEnabled())
        start->setFocus(Qt::OtherFocusReason);
    }
    drain();
  } else if (e->type() == QEvent::WindowDeactivate) {
    queue(invoices::deaktivacija{});
    drain();
  }
  return app::ui::dialog::event(e);
}

void obrazac_kur::showEvent(QShowEvent* e) {
  app::ui::dialog::showEvent(e);
  // Placed only the first time, so a window the user has moved stays there when it is shown again.
  if (placed_) return;
  placed_ = true;
  uz_desni_rub(this);
}

// Qt sends the focus-out of the old box before the focus-in of the new one and reports the change
// after both, so the machine gets `izlaz` and then `ulaz`. The text left behind is read here, when
// the focus goes, because show_values may have rewritten the box by the time the event runs.
bool obrazac_kur::eventFilter(QObject* watched, QEvent* e) {
  const polje* p = field_of(watched);
  if (!p) return app::ui::dialog::eventFilter(watched, e);
  auto text = [watched] { return tekst_okvira(watched); };
  switch (e->type()) {
    case QEvent::FocusIn:
      if (!fokus_prozora(static_cast<QFocusEvent*>(e)->reason())) queue(invoices::ulaz{*p});
      break;
    case QEvent::FocusOut:
      if (!fokus_prozora(static_cast<QFocusEvent*>(e)->reason())) queue(invoices::izlaz{*p, text()});
      break;
    case QEvent::Wheel:
      if (wheel_field(p->vrsta)) {
        // Qt counts 120 to a notch: 240 gives 2, -120 gives -1, and 60 gives 0 and queues nothing.
        const int notches = static_cast<QWheelEvent*>(e)->angleDelta().y() / 120;
        if (notches != 0) {
          // The typed text goes first, so that the wheel moves what the box shows and not the
          // value the machine held before the typing.
          queue(invoices::upis{*p, text()});
          queue(invoices::kotacic{*p, notches});
          drain();
        }
        // Ends the event here, so that neither the box nor a widget around it reacts to the same
        // turn.
        return true;
      }
      break;
    default:
      break;
  }
  return app::ui::dialog::eventFilter(watched, e);
}

void obrazac_kur::f8() {
  if (const polje* p = field_of(focusWidget())) {
    QWidget* w = focusWidget();
    // F8 leaves the focus where it is, so no `izlaz` brings the typed text; it is handed over here
    // for the choice to start from.
    if (auto* l = qobject_cast<QLineEdit*>(w)) queue(invoices::upis{*p, s(l->text())});
  }
  queue(invoices::izbor{false});
  drain();
}

void obrazac_kur::queue(invoices::dogadjaj_kur d) { waiting_.push_back(std::move(d)); }

// A step can open a dialog, whose event loop changes the focus and calls drain again. That inner
// call returns at once, and the outer loop takes the events it left, so steps never nest and keep
// their order.
void obrazac_kur::drain() {
  if (draining_) return;
  draining_ = true;
  bool entered = false;
  while (!waiting_.empty()) {
    invoices::dogadjaj_kur d = std::move(waiting_.front());
    waiting_.pop_front();
    entered = entered || std::holds_alternative<invoices::ulaz>(d);
    run(d);
  }
  draining_ = false;
  show_values();
  // A field entered selects its whole value, so that typing replaces it.
  if (entered)
    if (auto* l = qobject_cast<QLineEdit*>(focusWidget()); l && field_of(l)) l->selectAll();
}

// Hands the machine's answer on with two ways back into the form: showing the values again and
// finding the box of a field.
void obrazac_kur::run(const invoices::dogadjaj_kur& d) {
  pokazi_odziv(
      ws_, *messages_, this, unos_->korak(d), [this] { show_values(); },
      [this](const polje& p) { return widget(p); });
}

void obrazac_kur::show_values() {
  const invoices::kur& m = unos_->radna();
  for (const auto& [f, w] : fields_) {
    const QString text = q(invoices::prikaz(m, f));
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
      // Writes only a text that differs, because setText moves the cursor to the end and drops the
      // selection and the undo history.
      if (l->text() != text) l->setText(text);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
      if (t->toPlainText() != text) t->setPlainText(text);
    }
  }
  static const char* const captions[] = {"jedinica", "duguje", "potražuje", "pozicija"};
  const auto& names = unos_->oznake();
  for (size_t i = 0; i < labels_.size(); ++i) {
    QString text = QString::fromUtf8(captions[i]);
    // Without names the labels show their captions; with them, the trimmed names in the order of
    // `labels_`.
    if (names) {
      const std::string* n[] = {&names->jedinica, &names->duguje, &names->potrazuje,
                                &names->pozicija};
      text = q(*n[i]).trimmed();
    }
    labels_[i]->setText(text);
  }
  const invoices::upozorenje& u = unos_->upozorenje_kontiranja();
  warning_->setText(q(u.tekst));
  warning_->setVisible(u.vidljivo);
}

bool obrazac_kur::tell(const platform::result<invoices::ishod_spremanja>& out) {
  return javi_ishod(ws_, *messages_, out, "kur");
}

void obrazac_kur::finish_typing() {
  QWidget* w = focusWidget();
  // Moving the focus to "OK" makes the box lose it in the ordinary way, so F10 goes through the
  // same `izlaz` as a Tab. Outside a field there is nothing to leave, and only the waiting events
  // run.
  if (field_of(w)) ok_->setFocus(Qt::OtherFocusReason);
  drain();
}

}  // namespace invoices::ui
