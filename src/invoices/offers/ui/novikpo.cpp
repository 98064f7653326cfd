/*
 * Edits the head of one offer, new or existing, in a working copy that reaches the table when ok()
 * stores it. Typing, the partner picker, the mouse wheel and the pro-forma tick all change the
 * copy p_, and the boxes are then set from it. Entering a code settles the partner's name, and a
 * code missing from the register can be added on the way. The free functions at the end are the
 * small dialogs for picking a partner, entering the search text and choosing among several hits.
 */
#include "invoices/offers/ui/novikpo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"
#include "app/ui/lent_windows.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "platform/text.h"
#include "registers/kom.h"
#include "registers/picker.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;
using platform::status;

namespace {

// The register's display name of a code, without the blanks after it.
std::string ime_kupca(const app::workspace& ws, std::string_view skom) {
  std::string n = registers::kojikomitent(ws, skom);
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

// Answering true when the register cannot be read keeps sifra_napustena() from offering to add a
// partner who may already exist, and from clearing the code.
bool u_registru(const app::workspace& ws, std::string_view skom) {
  auto k = kupac_za_ponudu(ws, skom);
  if (!k) return true;  // unreadable: not taken for missing
  return k->u_registru;
}

}  // namespace

novikpo::novikpo(app::workspace& ws, radna_ponuda p, bool izmjena, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), p_(std::move(p)), izmjena_(izmjena) {
  setWindowTitle(izmjena_ ? "izmjena" : "nova ponuda");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  g->addWidget(new QLabel("kupac:", this), 0, 0);
  skom_ = new app::ui::entry_box(this);
  skom_->setMaxLength(10);
  skom_->setFixedWidth(110);
  komitent_ = new app::ui::entry_box(this);
  auto* izbor = new QPushButton("izbor kupca", this);
  izbor->setAutoDefault(false);
  auto* partner = new QHBoxLayout;
  partner->addWidget(skom_);
  partner->addWidget(komitent_, 1);
  partner->addWidget(izbor);
  g->addLayout(partner, 0, 1);
  g->addWidget(new QLabel(izmjena_ ? "broj ponude:" : "broj:", this), 1, 0);
  broj_ = new app::ui::entry_box(this);
  broj_->setMaxLength(80);
  g->addWidget(broj_, 1, 1);
  g->addWidget(new QLabel("datum:", this), 2, 0);
  datum_ = new app::ui::date_box(p_.datumifa, this);
  datum_->setFixedWidth(110);
  g->addWidget(datum_, 2, 1, Qt::AlignLeft);
  g->addWidget(new QLabel("vrijedi do:", this), 3, 0);
  valuta_ = new app::ui::date_box(p_.valuta, this);
  valuta_->setFixedWidth(110);
  g->addWidget(valuta_, 3, 1, Qt::AlignLeft);
  g->addWidget(new QLabel("napomena:", this), 4, 0, Qt::AlignTop);
  napomena_ = new QPlainTextEdit(this);
  napomena_->setTabChangesFocus(true);
  napomena_->setFixedHeight(80);
  g->addWidget(napomena_, 4, 1);
  predracun_ = new QCheckBox(QString::fromUtf8("predračun"), this);
  g->addWidget(predracun_, 5, 1);
  layout->addLayout(g);
  QPushButton* okb = app::ui::add_ok_row(this, layout, "OK", false);
  set_ok(okb);
  connect(okb, &QPushButton::clicked, this, [this] { ok(); });

  // The wheel over the two date boxes and the focus entering the code box are handled in
  // eventFilter(), which sees them before the boxes do.
  for (QWidget* w : {static_cast<QWidget*>(datum_), static_cast<QWidget*>(valuta_)})
    w->installEventFilter(this);
  skom_->installEventFilter(this);
  connect(skom_, &QLineEdit::editingFinished, this, [this] { sifra_napustena(); });
  // textEdited is sent for the user's typing and not for setText, so filling the box from p_ does
  // not come back here.
  connect(komitent_, &QLineEdit::textEdited, this,
          [this](const QString& t) { p_.komitent = s(t); });
  connect(broj_, &QLineEdit::textEdited, this, [this](const QString& t) { p_.brojifa = s(t); });
  connect(napomena_, &QPlainTextEdit::textChanged, this,
          [this] { p_.napomena = s(napomena_->toPlainText()); });
  connect(izbor, &QPushButton::clicked, this, [this] { izaberi_kupca(); });
  connect(predracun_, &QCheckBox::clicked, this, [this](bool on) {
    // The two kinds are numbered apart, so changing the kind replaces the number in the box, a
    // typed one included. `clicked` is used because the setChecked call at the end of the
    // constructor must not fetch a new number.
    if (on == p_.predracun) return;
    p_.predracun = on;
    auto b = broj_za_vrstu(ws_, on);
    if (!b) return failed(b.error());
    p_.brojifa = *b;
    broj_->setText(q(p_.brojifa));
  });

  // False when no such window is registered or it was closed without storing; the caller then
  // drops the code.
  novikom = [this](const std::string& code) {
    const auto* open = ws_.windows.find(app::ui::new_record_window("novikom"));
    return open && (*open)(this, ws_, {code}).stored;
  };
  izbor_kupca = [this] { return izbor_kupca_ponude(this, ws_); };

  // "izmjena" fills an empty name once, as it opens.
  if (izmjena_ && platform::trim(p_.komitent, platform::field_padding).empty() &&
      !platform::trim(p_.skom, platform::field_padding).empty())
    p_.komitent = ime_kupca(ws_, p_.skom);
  // The note and the tick are set separately because show_values() leaves them out.
  show_values();
  napomena_->setPlainText(q(p_.napomena));
  predracun_->setChecked(p_.predracun);
  resize(620, 300);
}

novikpo::~novikpo() = default;

void novikpo::show_values() {
  skom_->setText(q(p_.skom));
  komitent_->setText(q(p_.komitent));
  broj_->setText(q(p_.brojifa));
  datum_->show_date();
  valuta_->show_date();
}

void novikpo::failed(const status& st) {
  if (st.ok()) return;
  app::ui::message_ui m(this);
  app::ui::show_failure(ws_, m, st);
}

// Runs when editing of the code ends, by Enter or by leaving the box. An unknown code opens the
// window for a new partner; if nothing is stored there, code and name are both cleared, so an
// unregistered code does not stay. The name always follows the code and replaces what stood in its
// box.
void novikpo::sifra_napustena() {
  const std::string code = std::string(platform::trim(s(skom_->text()), platform::field_padding));
  p_.skom = code;
  if (!code.empty() && !u_registru(ws_, code)) {
    if (!novikom(code)) p_.skom.clear();
  }
  p_.komitent = p_.skom.empty() ? std::string() : ime_kupca(ws_, p_.skom);
  skom_->setText(q(p_.skom));
  komitent_->setText(q(p_.komitent));
}

// An empty answer, as from a closed picker, clears both the code and the name. The register is not
// checked as it is for a typed code.
void novikpo::izaberi_kupca() {
  const std::string code = std::string(platform::trim(izbor_kupca(), platform::field_padding));
  p_.skom = code;
  p_.komitent = code.empty() ? std::string() : ime_kupca(ws_, code);
  skom_->setText(q(p_.skom));
  komitent_->setText(q(p_.komitent));
}

// Both boxes are taken first so that a date typed but not yet stored is the one that moves. Moving
// the offer date works the validity date out again through vrijedi_do(), while moving the validity
// date leaves the offer date alone. An empty date has nothing to count from and stays empty.
void novikpo::kotacic(bool datum, int korak) {
  (void)datum_->take();
  (void)valuta_->take();
  if (datum) {
    if (p_.datumifa.empty()) return;
    p_.datumifa = p_.datumifa.plus_days(korak);
    p_.valuta = vrijedi_do(ws_, p_.datumifa);
  } else {
    if (p_.valuta.empty()) return;
    p_.valuta = p_.valuta.plus_days(korak);
  }
  datum_->show_date();
  valuta_->show_date();
}

bool novikpo::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::Wheel && (o == datum_ || o == valuta_)) {
    // Qt reports 120 for one notch: 240 gives 2 days, -120 gives -1, and a fine step of 30 still
    // gives 1. A sideways movement has 0 here and moves nothing. The event is consumed in each
    // case.
    const int d = static_cast<QWheelEvent*>(e)->angleDelta().y();
    // A notch a day; a wheel of finer steps moves a day a notch's worth.
    const int days = d / 120 != 0 ? d / 120 : (d > 0 ? 1 : d < 0 ? -1 : 0);
    if (days != 0) kotacic(o == datum_, days);
    return true;
  }
  if (e->type() == QEvent::FocusIn && o == skom_) {
    // A new offer that arrives with a code but no name gets the name once the code box has the
    // focus. For an existing offer the constructor has done this already, and a name emptied later
    // is left empty.
    if (!izmjena_ && platform::trim(p_.komitent, platform::field_padding).empty() &&
        !platform::trim(p_.skom, platform::field_padding).empty()) {
      p_.komitent = ime_kupca(ws_, p_.skom);
      komitent_->setText(q(p_.komitent));
    }
  }
  return app::ui::dialog::eventFilter(o, e);
}

void novikpo::ok() {
  app::breadcrumb mrvica(ws_);
  // Nothing is stored while a date is unreadable; the window stays open with the focus in the box
  // concerned.
  if (app::ui::date_box* bad = app::ui::take_dates({datum_, valuta_})) {
    QMessageBox::warning(this, app::ui::box_title(QString()),
                         QString::fromUtf8("Upišite datum kao dd.mm.gggg."));
    bad->setFocus();
    return;
  }
  // The texts are read once more from the boxes, whatever the change signals stored. The code is
  // not among them: p_.skom holds what sifra_napustena() or the picker settled.
  p_.komitent = s(komitent_->text());
  p_.brojifa = s(broj_->text());
  p_.napomena = s(napomena_->toPlainText());
  if (izmjena_) {
    mrvica("KPO.okeditkpo.");
    auto found = upisi_izmjenu_ponude(ws_, p_);
    if (!found) return failed(found.error());
    accept();
    return;
  }
  mrvica("KPO.oknovikpo.");
  auto stored = upisi_novu_ponudu(ws_, p_);
  if (!stored) return failed(stored.error());
  // Set before the window closes, because kpo::novi() reads it to find the new record and takes 0
  // as nothing stored.
  upisana_ = *stored;
  accept();
}

std::string izbor_kupca_ponude(QWidget* parent, app::workspace& ws) {
  auto rows = registers::popis_izbora(ws, 9, "", {.komizboroibiban = 2});
  // The list goes into the workspace before the picker opens. If it cannot be read, ws.ardob keeps
  // its earlier content and the picker opens all the same.
  if (rows) ws.ardob = std::move(*rows);
  const auto* open = ws.windows.find(app::ui::picker_window_name);
  if (!open) return {};
  const auto answer = (*open)(parent, ws, {.kind = 9, .komizboroibiban = 2});
  return answer ? answer->code : std::string();
}

std::optional<std::string> trazi_ponudu_dialog(QWidget* parent, app::workspace&) {
  // Static, so the text lasts as long as the program runs and is shared by all callers. A
  // cancelled dialog does not change it. When a search finds nothing, kpo::trazi() asks again and
  // the box shows the same text, ready to be corrected.
  static std::string zadnji;
  app::ui::dialog d(parent);
  d.setWindowTitle(QString::fromUtf8("upišite što želite pronaći"));
  auto* l = new QVBoxLayout(&d);
  auto* box = new app::ui::entry_box(&d);
  box->setMaxLength(40);
  box->setText(q(zadnji));
  l->addWidget(box);
  QPushButton* ok = app::ui::add_ok_row(&d, l, "OK", false);
  d.set_ok(ok);
  QObject::connect(ok, &QPushButton::clicked, &d, [&d] { d.accept(); });
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  zadnji = s(box->text());
  return zadnji;
}

std::optional<uint32_t> trazi2kpo(QWidget* parent, app::workspace& ws,
                                  const std::vector<uint32_t>& hits) {
  app::ui::dialog d(parent);
  d.setWindowTitle("izbor");
  auto* l = new QVBoxLayout(&d);
  auto* list = new QListWidget(&d);
  // An offer that cannot be read still gets a row, a blank one: the answer is taken from `hits` by
  // row number, and a skipped row would shift those after it to the wrong offer.
  for (uint32_t recno : hits) {
    auto p = procitaj_ponudu(ws, recno);
    list->addItem(p ? q(std::string(platform::trim(p->k.brojifa, platform::field_padding)) + "  " +
                        p->k.datumifa.to_string())
                    : QString());
  }
  // The first hit is chosen from the start, so OK answers at once.
  list->setCurrentRow(0);
  l->addWidget(list);
  QPushButton* ok = app::ui::add_ok_row(&d, l, "OK", true);
  d.set_ok(ok);
  QObject::connect(ok, &QPushButton::clicked, &d, [&d] { d.accept(); });
  // Enter on a row answers with it, as a double click does.
  QObject::connect(list, &QListWidget::itemActivated, &d, [&d] { d.accept(); });
  d.resize(360, 300);
  // Row -1 means no selection, as with an empty list, and must not be used as an index.
  if (d.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
  return hits[static_cast<size_t>(list->currentRow())];
}

}  // namespace invoices::ui
