/*
 * Builds a modal window that gathers a number range, a message and three attachments, then hands
 * each invoice of the range to a callback. Edits flow from the boxes into `raspon_`, which the
 * caller owns, and into `poruka_eracuna_`, which lives in the window. Both buttons end in
 * `pokreni`, which brings those values up to date before `posalji_raspon` walks the range. The
 * outcome goes back through `gotovo_`, on success and on failure alike.
 */
#include "invoices/einvoice/ui/finaxml.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "invoices/einvoice/finaxml.h"
#include "invoices/einvoice/ui/razgovor_slanja.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;

finaxml::finaxml(app::workspace& ws, invoices::brojevi_ispisa& brojevi, slanje_fn slanje,
                 gotovo_fn gotovo, app::startup_ui* ui, QWidget* parent)
    : app::ui::dialog(parent),
      ws_(ws),
      raspon_(brojevi),
      slanje_(std::move(slanje)),
      gotovo_(std::move(gotovo)),
      ui_(ui) {
  // Messages go through `ui_` whichever way it was supplied; `own_ui_` only holds ownership when
  // the caller gave none, so nothing else needs to test for null.
  if (!ui_) {
    own_ui_ = std::make_unique<app::ui::message_ui>(this);
    ui_ = own_ui_.get();
  }
  setWindowTitle(QString::fromUtf8("e-računi"));
  setModal(true);
  app::ui::set_background(this, ws_.boje.boja3);

  auto* layout = new QVBoxLayout(this);
  auto* range = new QHBoxLayout;
  // The pattern also accepts an empty box. QLineEdit emits editingFinished only for input its
  // validator accepts, so an emptied box still reaches `raspon()`, where `broj_raspona` decides on
  // it.
  const auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), this);
  range->addWidget(new QLabel("od:", this));
  od_ = new QLineEdit(QString::number(raspon_.brojod), this);
  range->addWidget(od_);
  range->addWidget(new QLabel("do:", this));
  do__ = new QLineEdit(QString::number(raspon_.brojdo), this);
  range->addWidget(do__);
  range->addStretch(1);
  for (QLineEdit* box : {od_, do__}) {
    box->setMaxLength(6);
    box->setValidator(digits);
    box->setFixedWidth(90);
    connect(box, &QLineEdit::editingFinished, this, [this] { raspon(); });
  }
  layout->addLayout(range);

  layout->addWidget(new QLabel("poruka:", this));
  poruka_ = new QPlainTextEdit(q(poruka_eracuna_.tekstmemo), this);
  // Tab leaves the box; Enter starts a new line of the message.
  poruka_->setTabChangesFocus(true);
  poruka_->setMinimumHeight(90);
  // Connected after the initial text is set, this copies each later edit at once, so a run needs
  // no separate reading of the message box, unlike the attachment boxes.
  connect(poruka_, &QPlainTextEdit::textChanged, this,
          [this] { poruka_eracuna_.tekstmemo = s(poruka_->toPlainText()); });
  layout->addWidget(poruka_);

  auto* upozorenje = new QLabel(
      QString::fromUtf8("NAZIVI PRIVITAKA NE SMIJU SADRŽAVATI DIJAKRITIČKE ZNAKOVE!!!"), this);
  QFont bold = upozorenje->font();
  bold.setBold(true);
  upozorenje->setFont(bold);
  layout->addWidget(upozorenje);

  auto* files = new QGridLayout;
  for (int n = 0; n < 3; ++n) {
    files->addWidget(new QLabel(QString("privitak %1:").arg(n + 1), this), n, 0);
    QLineEdit* box = new QLineEdit(q(poruka_eracuna_.attac[n]), this);
    box->setMinimumWidth(420);
    privitci_[n] = box;
    files->addWidget(box, n, 1);
    // editingFinished comes on Enter and on loss of focus, also when nothing was typed. Comparing
    // with the stored path first avoids checking an unchanged attachment again and repeating its
    // message.
    connect(box, &QLineEdit::editingFinished, this, [this, n] {
      if (s(privitci_[n]->text()) != poruka_eracuna_.attac[n])
        postavi_privitak(n, privitci_[n]->text());
    });
    auto* browse = new QPushButton("odaberi", this);
    pregledaj_[n] = browse;
    // A push button in a QDialog is auto-default unless told otherwise, and Enter could then click
    // it while the user is only finishing a box.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this, n] { pregledaj(n); });
    files->addWidget(browse, n, 2);
  }
  layout->addLayout(files);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  salji_ = new QPushButton(QString::fromUtf8("šalji"), this);
  datoteka_ = new QPushButton("datoteka", this);
  for (QPushButton* b : {salji_, datoteka_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  connect(salji_, &QPushButton::clicked, this, [this] { salji(); });
  connect(datoteka_, &QPushButton::clicked, this, [this] { datoteka(); });
  layout->addLayout(buttons);
  set_ok(salji_);

  // `pregledaj` calls the dialog through this member, so a replacement assigned after construction
  // takes effect on the next click.
  izaberi_datoteku = [this](int n) { return dijalog_datoteke(n); };
  od_->setFocus();
  od_->selectAll();
}

finaxml::~finaxml() = default;

// The returned function keeps `ws` and `veza` by reference and `parent` as a plain pointer, so
// they must outlive it. Reading `veza` at each call lets later changes to it count.
finaxml::slanje_fn finaxml::slanje_racuna(app::workspace& ws, QWidget* parent,
                                          const invoices::veza_slanja& veza) {
  return [&ws, parent, &veza](uint32_t, const invoices::kir& k, int nacin,
                              const invoices::poruka_eracuna& poruka, bool demo) {
    // Looked up on each call, not when the function is made, because the window in front is known
    // only once a run is under way.
    QWidget* over = QApplication::activeModalWidget();
    razgovor_slanja_prozor ui(over ? over : parent, ws);
    // `demo` is set on a copy, so the choice for this invoice does not leak into the shared
    // connection settings.
    invoices::veza_slanja v = veza;
    v.demo = demo;
    invoices::slanje(ws, k, poruka,
                     nacin == 2 ? invoices::nacin_slanja::snimi : invoices::nacin_slanja::posalji,
                     ui, v);
  };
}

// QDialog sends accept() and reject() through done(), which makes this the one place to clear the
// run's data however the dialog is finished.
void finaxml::done(int r) {
  // What was picked here belongs to this window's runs only.
  poruka_eracuna_.clear();
  app::ui::dialog::done(r);
}

// Stores each number as soon as it parses, "od:" before "do:". A refused number leaves the stored
// value alone and puts it back in the box: with 9 stored for "do:", a bad entry turns back into 9
// and the result is false, which stops `pokreni`.
bool finaxml::raspon() {
  for (QLineEdit* box : {od_, do__}) {
    int64_t& value = box == od_ ? raspon_.brojod : raspon_.brojdo;
    auto n = broj_raspona(s(box->text()));
    if (!n) {
      app::ui::passing_message(this, QMessageBox::Warning, q(n.error().message()));
      box->setText(QString::number(value));
      return false;
    }
    value = *n;
  }
  return true;
}

QString finaxml::dijalog_datoteke(int n) {
  QFileDialog d(this, QString("privitak %1").arg(n + 1));
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::ExistingFile);
  // Qt's own dialog is asked for because a native one may ignore the label texts and the locale
  // set below.
  d.setOptions(QFileDialog::DontUseNativeDialog);
  // The files' dates in Croatian too.
  d.setLocale(QLocale(QLocale::Croatian, QLocale::Croatia));
  // The filter only narrows what the dialog lists; the check in `postavi_privitak` is the same for
  // all three slots and also covers typed paths.
  if (n == 0)
    d.setNameFilter(QString::fromUtf8("PDF datoteke (*.pdf *.PDF)"));
  else
    d.setNameFilter(QString::fromUtf8("sve datoteke (*)"));
  d.setLabelText(QFileDialog::Accept, QString::fromUtf8("Odaberi"));
  d.setLabelText(QFileDialog::Reject, QString::fromUtf8("Odustani"));
  d.setLabelText(QFileDialog::FileName, QString::fromUtf8("Datoteka:"));
  d.setLabelText(QFileDialog::FileType, QString::fromUtf8("Vrsta:"));
  d.setLabelText(QFileDialog::LookIn, QString::fromUtf8("Mapa:"));
  if (!poruka_eracuna_.attac[n].empty()) d.selectFile(q(poruka_eracuna_.attac[n]));
  // An empty string stands for cancelling and is passed on as the new path, so it replaces what
  // the slot held.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().front();
}

void finaxml::pregledaj(int n) {
  // Cancelling empties the slot.
  postavi_privitak(n, izaberi_datoteku(n));
  privitci_[n]->setFocus();
}

// Both typed and picked paths come through here, which keeps the stored path and the box equal.
// The path is trimmed before the check, so the text checked is the text stored. Setting the text
// from code does not emit editingFinished, so this does not call itself again.
void finaxml::postavi_privitak(int n, const QString& path) {
  const std::string p = s(path.trimmed());
  if (auto st = provjeri_prilog(p); !st.ok()) {
    // A type the e-invoice may not carry is not taken at all.
    poruka_eracuna_.attac[n].clear();
    privitci_[n]->clear();
    ui_->stop(st.message(), "");
    return;
  }
  poruka_eracuna_.attac[n] = p;
  privitci_[n]->setText(q(p));
}

void finaxml::salji() { pokreni(1); }

void finaxml::datoteka() { pokreni(2); }

// The range is checked first, since nothing may start on a refused number; the attachments are
// settled next, because the callback receives `poruka_eracuna_` and not the boxes.
void finaxml::pokreni(int nacin) {
  if (!raspon()) return;
  // A box still being typed in counts as typed.
  for (int n = 0; n < 3; ++n)
    if (s(privitci_[n]->text().trimmed()) != poruka_eracuna_.attac[n])
      postavi_privitak(n, privitci_[n]->text());
  // The window always sends to the service itself, never to its test
  // endpoint; the setting stays as the user set it.
  const bool demo = nacin == 1 ? false : static_cast<bool>(ws_.settings.korfinademo);
  app::breadcrumb mrvica(ws_, "ERACUN.slanje.start.");
  // The callback borrows this function's locals by reference, so it is fit for use only while this
  // call runs.
  auto zadnji = posalji_raspon(ws_, raspon_.brojod, raspon_.brojdo,
                               [&](uint32_t recno, const invoices::kir& k) {
                                 slanje_(recno, k, nacin, poruka_eracuna_, demo);
                               });
  mrvica("ERACUN.slanje.kraj.");
  // A failed run still reports, with 0 as for an empty range, so the owner of the window hears of
  // the end of the run either way.
  if (!zadnji) {
    app::ui::show_failure(ws_, *ui_, zadnji.error());
    if (gotovo_) gotovo_(0);
    return;
  }
  if (gotovo_) gotovo_(*zadnji);
}

}  // namespace invoices::ui
