/*
 * Runs the print window of a single invoice, where most controls write straight into the workspace
 * settings and the print steps read them back from there. A print fetches the invoice by its key,
 * picks a layout from the settings, writes the PDF through `napisi` and then previews it or passes
 * it to the mail step. `zadnja_` is cleared when a print starts and set after the file is written,
 * so it tells whether the last print produced one. Questions, messages, preview and logo choice go
 * through replaceable function members.
 */
#include "invoices/prints/ui/kfakture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/texts.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/pitanje.h"
#include "app/ui/qt_text.h"
#include "invoices/prints/ispis_racuna.h"
#include "invoices/prints/posta_kupcu.h"
#include "invoices/prints/ui/obrasci_faktura.h"
#include "platform/mail.h"
#include "platform/process.h"
#include "platform/text.h"

namespace invoices::ui {

using app::ui::q;
using platform::decimal;
using platform::status;

namespace {

// Cuts off the decimals, so 2.7 gives 2; a value that does not fit a 64-bit integer gives 1, the
// first choice.
int broj(const decimal& d) { return static_cast<int>(d.truncated(0).to_int64().value_or(1)); }

// An option group bound to a numeric setting (1 to the number of
// captions).
QWidget* options(QWidget* parent, std::initializer_list<const char*> captions, decimal& setting) {
  auto* w = new QWidget(parent);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  auto* g = new QButtonGroup(w);
  int id = 1;
  for (const char* c : captions) {
    // Button ids follow the order of the captions from 1, and the id is what the setting stores,
    // so reordering captions changes the meaning of stored values.
    auto* b = new QRadioButton(QString::fromUtf8(c), w);
    g->addButton(b, id);
    if (broj(setting) == id) b->setChecked(true);
    l->addWidget(b);
    ++id;
  }
  // A setting outside the range, such as 0 or 5 with three captions, shows the first choice.
  // Checking a button in code does not emit `idClicked`, so the setting keeps its value until the
  // user clicks.
  if (!g->checkedButton()) g->button(1)->setChecked(true);
  // The lambda holds a reference to the setting, which must therefore outlive `parent`; the
  // connection ends with `parent`.
  QObject::connect(g, &QButtonGroup::idClicked, parent,
                   [&setting](int v) { setting = decimal(v); });
  l->addStretch(1);
  return w;
}

}  // namespace

QCheckBox* tick(QWidget* parent, const char* caption, bool& setting) {
  auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
  c->setChecked(setting);
  // Connected after the box got its initial state, so building the window does not write to the
  // setting. The setting is held by reference and must outlive `parent`.
  QObject::connect(c, &QCheckBox::toggled, parent, [&setting](bool on) { setting = on; });
  return c;
}

// The controls keep references into `ws.settings`, so the workspace must outlive the window. The
// widgets come first, then the default function members, and `aktiviraj` last, because it uses the
// signatory group and the logo widgets.
kfakture::kfakture(app::workspace& ws, racun r, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), r_(std::move(r)) {
  setWindowTitle("ispis");
  setModal(true);
  settings::record& k = ws_.settings;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tick(this, "potpis: fakturirao-la", k.korpotpisfakturirao));
  layout->addWidget(tick(this, "potpis: zaprimio-la", k.korpotpiszaprimio));
  oo_ = tick(this, "potpis odgovorne osobe", k.korpotpisoo);
  layout->addWidget(oo_);
  oo_group_ =
      options(this, {"potpis: odgovorna osoba", "potpis: Ravnatelj", "potpis: Ravnateljica"},
              k.korpotfakoo);
  layout->addWidget(oo_group_);
  // Handles later changes of the tick; the state at opening is set by `aktiviraj`.
  connect(oo_, &QCheckBox::toggled, this, [this](bool on) { oo_group_->setVisible(on); });
  layout->addWidget(tick(this, "nemoj ispisati poziv na broj na fakturu", k.korfakpisipnb));
  mail_ = tick(this, "pošalji na e-mail kupca", k.korfakmail);
  layout->addWidget(mail_);
  layout->addWidget(tick(this, "ispis barkoda", k.korbarcode));
  layout->addWidget(
      tick(this, "uvećaj iznos \"za platiti\" za iznos dugovanja", k.koruvecajukupniiznos));

  auto* pisi_row = new QHBoxLayout;
  pisi_ = new QPushButton(QString::fromUtf8("piši"), this);
  pisi_->setAutoDefault(false);
  connect(pisi_, &QPushButton::clicked, this, [this] { pisi(); });
  pisi_row->addWidget(pisi_);
  pisi_row->addWidget(options(this, {"v.1", "v.2"}, k.korpr_kfakture_v));
  layout->addLayout(pisi_row);

  logo_group_ = new QWidget(this);
  auto* lg = new QHBoxLayout(logo_group_);
  lg->setContentsMargins(0, 0, 0, 0);
  lg->addWidget(new QLabel("logo:", logo_group_));
  logo_ = new QLabel(logo_group_);
  logo_->setFixedSize(160, 80);
  logo_->setFrameShape(QFrame::Panel);
  logo_->setFrameShadow(QFrame::Sunken);
  logo_->setAlignment(Qt::AlignCenter);
  // A QLabel has no clicked signal, so clicks on the logo are caught in `eventFilter`.
  logo_->installEventFilter(this);
  lg->addWidget(logo_);
  auto* dodaj = new QPushButton("dodaj", logo_group_);
  auto* ukloni = new QPushButton("ukloni", logo_group_);
  // Push buttons in a Qt dialog are auto default unless told otherwise, which would let Enter
  // press one of these.
  for (QPushButton* b : {dodaj, ukloni}) b->setAutoDefault(false);
  lg->addWidget(dodaj);
  lg->addWidget(ukloni);
  lg->addStretch(1);
  layout->addWidget(logo_group_);
  connect(dodaj, &QPushButton::clicked, this, [this] {
    auto chosen = izaberi_logo();
    // Cancelling leaves the present logo as it is.
    if (!chosen) return;
    ws_.settings.korlogo = *chosen;
    pokazi_logo();
  });
  connect(ukloni, &QPushButton::clicked, this, [this] {
    ws_.settings.korlogo.clear();
    pokazi_logo();
  });

  auto* slip_row = new QHBoxLayout;
  auto* slip = new QPushButton("ispis sa uplatnicom na dnu", this);
  slip->setAutoDefault(false);
  connect(slip, &QPushButton::clicked, this, [this] { uplatnica(); });
  slip_row->addWidget(slip);
  slip_row->addWidget(options(this, {"v.1", "v.2"}, k.korpr_kfakturesupl_v));
  layout->addLayout(slip_row);

  auto* stamps = new QGridLayout;
  stamps->addWidget(new QLabel("vrijeme:", this), 0, 0);
  vrijeme_ = new QLineEdit(q(r_.vrifi), this);
  stamps->addWidget(vrijeme_, 0, 1);
  stamps->addWidget(new QLabel(QString::fromUtf8("šifra operatera:"), this), 1, 0);
  operater_ = new QLineEdit(q(r_.soper), this);
  stamps->addWidget(operater_, 1, 1);
  layout->addLayout(stamps);
  // A stamp is written when its box is left with another text than it had
  // when entered.
  for (QLineEdit* box : {vrijeme_, operater_}) {
    box->installEventFilter(this);
    // Qt emits `editingFinished` both on Enter and on loss of focus, so one edit can arrive here
    // twice. The remembered text is updated before writing, and the second signal then finds no
    // difference and writes nothing.
    connect(box, &QLineEdit::editingFinished, this, [this, box] {
      const bool vrijeme = box == vrijeme_;
      QString& before = vrijeme ? vrijeme_prije_ : operater_prije_;
      if (box->text() == before) return;
      before = box->text();
      (vrijeme ? r_.vrifi : r_.soper) = box->text().toStdString();
      // The flag selects which of the two stamps of the invoice is written: true for the time,
      // false for the operator.
      auto ok = upisi_zig(ws_, r_.codekir, vrijeme, box->text().toStdString());
      if (!ok) failed(ok.error());
    });
  }
  // Gives both boxes a text to compare with before either has had the focus.
  vrijeme_prije_ = vrijeme_->text();
  operater_prije_ = operater_->text();
  set_ok(pisi_);

  // Defaults that work with real dialogs; a caller may replace them once the window is built.
  prikazi = [this](const platform::print::document& doc, const std::string& naslov) {
    platform::print::preview(doc, this, naslov);
  };
  pitaj = [this](const std::string& question) {
    return app::ui::da_ne(this, question, app::ui::box_title(QString()));
  };
  izaberi_logo = [this]() -> std::optional<std::string> {
    QFileDialog d(this, "logo");
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setOptions(QFileDialog::DontUseNativeDialog);
    d.setNameFilter("slike (*.jpg *.jpeg *.png *.gif *.bmp *.JPG *.JPEG *.PNG *.GIF *.BMP)");
    d.setLabelText(QFileDialog::Accept, "dodaj");
    d.setLabelText(QFileDialog::Reject, "odustani");
    // Accepting without a selected file counts as cancelling.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().front().toStdString();
  };
  poruka = [this](const std::string& text) {
    QMessageBox::information(this, QString::fromUtf8(app::ui::program_title), q(text));
  };
  aktiviraj();
  pisi_->setFocus();
}

kfakture::~kfakture() = default;

// Brings the window in line with the settings, at construction and each time the window becomes
// active. Clicking v.1 or v.2 only stores the setting, so the logo row follows at the next
// activation.
void kfakture::aktiviraj() {
  oo_group_->setVisible(ws_.settings.korpotpisoo);
  const bool v2 = broj(ws_.settings.korpr_kfakture_v) == 2;
  logo_group_->setVisible(v2);
  if (v2) pokazi_logo();
}

// An empty path or a file that does not load as a picture leaves the frame blank. The picture is
// fitted into 160 by 80 with its proportions kept, so one of 400 by 400 shows as 80 by 80.
void kfakture::pokazi_logo() {
  const std::string path = platform::trimmed(ws_.settings.korlogo);
  QPixmap p;
  if (!path.empty() && p.load(q(path)))
    logo_->setPixmap(p.scaled(logo_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  else
    logo_->clear();
}

void kfakture::changeEvent(QEvent* e) {
  app::ui::dialog::changeEvent(e);
  // The event comes both on gaining and on losing activation; the second test keeps only the gain.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) aktiviraj();
}

bool kfakture::eventFilter(QObject* o, QEvent* e) {
  // Remembers the text at entry, which `editingFinished` compares with on leaving. The event is
  // still passed on, so the box handles its focus as usual.
  if ((o == vrijeme_ || o == operater_) && e->type() == QEvent::FocusIn)
    (o == vrijeme_ ? vrijeme_prije_ : operater_prije_) = static_cast<QLineEdit*>(o)->text();
  if (o == logo_ && e->type() == QEvent::MouseButtonRelease) {
    const std::string path = platform::trimmed(ws_.settings.korlogo);
    if (!path.empty()) failed(app::ui::desktop_opener(this).open_with_desktop(path));
  }
  return app::ui::dialog::eventFilter(o, e);
}

void kfakture::keyPressEvent(QKeyEvent* e) {
  // Esc prints; only the close box closes the window.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    // Returning here keeps Escape from the base class, as a QDialog closes on it. Escape with a
    // modifier does go on to the base.
    e->accept();
    pisi();
    return;
  }
  app::ui::dialog::keyPressEvent(e);
}

// An ok status is ignored, so callers can pass on a result without testing it first.
void kfakture::failed(const status& st) {
  if (st.ok()) return;
  app::ui::message_ui m(this);
  app::ui::show_failure(ws_, m, st);
}

std::optional<platform::print::document> kfakture::napisi(obrazac o, const podaci_fakture& v,
                                                          const std::string& path) {
  platform::print::document doc;
  doc.set_title(r_.imedok);
  doc.add(invoices::ui::render(o, v));
  if (auto st = doc.write_pdf(ws_.env(), path, platform::print::pdf_mode::archive); !st.ok()) {
    failed(st);
    return std::nullopt;
  }
  // Set only after the PDF was written, so a failed write leaves it empty.
  zadnja_ = path;
  return doc;
}

// Every early return comes after `zadnja_` is cleared, so it stays empty when the invoice cannot
// be prepared, has no items or cannot be written.
void kfakture::pisi() {
  app::breadcrumb mrvica(ws_, "FAKTURA.ispis.PDF.start.");
  zadnja_.clear();
  auto r = pripremi_racun(ws_, r_.codekir, ispis_jednog::pisi);
  if (!r) return failed(r.error());
  const std::string path = ime_pdf_racuna(ws_.env(), ws_.program_dir(), r->v.brojifa);
  if (r->bez_stavki) return poruka(std::string(nema_stavki));
  mrvica("FAKTURA.ispis.PDF.1.");
  // Version 1 has one layout; version 2 has two, chosen by whether the prepared invoice carries a
  // logo.
  obrazac o = obrazac::faktura1;
  if (broj(ws_.settings.korpr_kfakture_v) == 2)
    o = r->v.firma.logo.empty() ? obrazac::fakturav2bezlogo : obrazac::fakturav2;
  auto doc = napisi(o, r->v, path);
  if (!doc) return;
  mrvica("FAKTURA.ispis.PDF.2.");
  // The mail replaces the preview: with the tick on, the document is not shown here.
  if (ws_.settings.korfakmail)
    posalji(path, r->mail);
  else
    prikazi(*doc, r_.imedok);
  mrvica.ostavi("FAKTURA.ispis.PDF.end.");
}

void kfakture::posalji(const std::string& path, const std::string& mail) {
  const platform::desktop_mail m = posta_kupcu(ws_.settings, r_.imedok, path, mail);
  // Answering no gives an ok status and so ends silently; a failure to start the mail program is
  // shown as a plain message.
  if (auto st = posalji_kupcu(ws_.env(), platform::default_programs(), ws_.settings, m, pitaj);
      !st.ok())
    poruka(st.message());
}

// Takes the same path as `pisi` with the payment slip layouts, but ends in the preview whatever
// the mail tick says.
void kfakture::uplatnica() {
  app::breadcrumb mrvica(ws_, "FAKTURA.ispis2.PDF.start.");
  zadnja_.clear();
  auto r = pripremi_racun(ws_, r_.codekir, ispis_jednog::uplatnica);
  if (!r) return failed(r.error());
  setWindowTitle(q("Šaljem " + std::to_string(r->v.brojkir) + " dodajem barkod..."));
  const std::string path = ime_pdf_racuna(ws_.env(), ws_.program_dir(), r->v.brojifa);
  if (r->bez_stavki) return poruka(std::string(nema_stavki));
  mrvica("FAKTURA.ispis.PDF.1.6.");
  const obrazac o =
      broj(ws_.settings.korpr_kfakturesupl_v) == 2 ? obrazac::faktura2_1 : obrazac::faktura2;
  auto doc = napisi(o, r->v, path);
  if (!doc) return;
  prikazi(*doc, r_.imedok);
  mrvica.ostavi("FAKTURA.ispis2.PDF.end.");
}

}  // namespace invoices::ui
