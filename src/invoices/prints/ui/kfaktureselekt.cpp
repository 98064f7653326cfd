/*
 * Prints a range of invoices as one document, either as RTF or, with payment slips, as PDF. Both
 * prints first take the bounds from the two boxes through `raspon`, then look up the invoices of
 * the range, prepare them, report those without items, render the rest into one document, write it
 * and preview it. The bounds in `raspon_` are shared by the boxes and both prints, and the print
 * options are written directly into the workspace settings.
 */
#include "invoices/prints/ui/kfaktureselekt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/texts.h"
#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "invoices/prints/ispis_racuna.h"
#include "invoices/prints/ui/kfakture.h"
#include "invoices/prints/ui/obrasci_faktura.h"

namespace invoices::ui {

using app::ui::q;
using platform::decimal;
using platform::status;

// Appends the options to a layout supplied by the caller. The controls hold references into `k`,
// so it must outlive `parent`.
void opcije_raspona(QWidget* parent, QVBoxLayout* layout, settings::record& k) {
  layout->addWidget(
      tick(parent, "upiši na dno računa napomenu iz baze komitenata", k.kordodajnapomenukom));
  layout->addWidget(tick(parent, "potpis: fakturirao-la", k.korpotpisfakturirao));
  layout->addWidget(tick(parent, "potpis: zaprimio-la", k.korpotpiszaprimio));
  QCheckBox* oo = tick(parent, "potpis odgovorne osobe", k.korpotpisoo);
  layout->addWidget(oo);
  auto* group = new QWidget(parent);
  auto* gl = new QHBoxLayout(group);
  gl->setContentsMargins(0, 0, 0, 0);
  auto* g = new QButtonGroup(group);
  int id = 1;
  for (const char* c : {"potpis: odgovorna osoba", "potpis: ravnatelj", "potpis: ravnateljica"}) {
    auto* b = new QRadioButton(QString::fromUtf8(c), group);
    g->addButton(b, id);
    // The comparison is exact, so a stored value other than 1, 2 or 3 matches no button. The first
    // is then shown as chosen, while the setting changes only on a click.
    if (k.korpotfakoo == decimal(id)) b->setChecked(true);
    gl->addWidget(b);
    ++id;
  }
  if (!g->checkedButton()) g->button(1)->setChecked(true);
  QObject::connect(g, &QButtonGroup::idClicked, group,
                   [&k](int v) { k.korpotfakoo = decimal(v); });
  gl->addStretch(1);
  layout->addWidget(group);
  // The tick got its state before the connection below existed, so the group's visibility at
  // opening has to be set by hand.
  group->setVisible(k.korpotpisoo);
  QObject::connect(oo, &QCheckBox::toggled, group, &QWidget::setVisible);
  layout->addWidget(tick(parent, "nemoj ispisati poziv na broj na fakturu", k.korfakpisipnb));
  layout->addWidget(tick(parent, "ispis barkoda", k.korbarcode));
  layout->addWidget(tick(parent, "upiši iznos dugovanja / preplate", k.korupizdug));
  layout->addWidget(
      tick(parent, "uvećaj iznos \"za platiti\" za iznos dugovanja", k.koruvecajukupniiznos));
}

kfaktureselekt::kfaktureselekt(app::workspace& ws, brojevi_ispisa& brojevi, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), raspon_(brojevi) {
  setWindowTitle("ispis");
  setModal(true);
  settings::record& k = ws_.settings;
  auto* layout = new QVBoxLayout(this);
  auto* range = new QHBoxLayout;
  range->addWidget(new QLabel("od:", this));
  od_ = new QLineEdit(QString::number(raspon_.brojod), this);
  range->addWidget(od_);
  range->addWidget(new QLabel("do:", this));
  do__ = new QLineEdit(QString::number(raspon_.brojdo), this);
  range->addWidget(do__);
  range->addStretch(1);
  layout->addLayout(range);
  for (QLineEdit* box : {od_, do__}) {
    // Ten characters reach at most 9999999999, which fits a 64-bit integer, so a typed number
    // cannot overflow in `raspon`.
    box->setMaxLength(10);
    connect(box, &QLineEdit::editingFinished, this, [this] { raspon(); });
  }

  opcije_raspona(this, layout, k);

  auto* buttons = new QHBoxLayout;
  auto add = [&](const char* caption, std::function<void()> run) {
    return app::ui::add_button(this, buttons, QString::fromUtf8(caption), std::move(run));
  };
  pisi_ = add("piši", [this] { pisi(); });
  add("ispis sa uplatnicom na dnu", [this] { uplatnice(false); });
  add("ispis sa uplatnicom na dnu (v.2)", [this] { uplatnice(true); });
  layout->addLayout(buttons);
  set_ok(pisi_);

  prikazi = [this](const platform::print::document& doc, const std::string& naslov) {
    platform::print::preview(doc, this, naslov);
  };
  od_->setFocus();
}

kfaktureselekt::~kfaktureselekt() = default;

void kfaktureselekt::keyPressEvent(QKeyEvent* e) {
  // Esc prints; only the close box closes the window.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    // Taking the key here keeps it from the base class, since a QDialog closes on Escape.
    e->accept();
    pisi();
    return;
  }
  app::ui::dialog::keyPressEvent(e);
}

void kfaktureselekt::failed(const status& st) {
  if (st.ok()) return;
  app::ui::message_ui m(this);
  app::ui::show_failure(ws_, m, st);
}

// Tells the user which invoices have no items; it does not stop the print, and an empty list shows
// nothing.
void kfaktureselekt::bez_stavaka(const std::vector<int64_t>& brojevi) {
  if (brojevi.empty()) return;
  app::ui::message_ui m(this);
  m.info(poruka_bez_stavaka(brojevi), "");
}

// Moves the boxes into the bounds and returns false when one is not a whole number. An empty box
// counts as 0. The boxes are taken in turn: with "5" and "x" the lower bound becomes 5, the upper
// keeps its value and its box gets the old number back.
bool kfaktureselekt::raspon() {
  for (QLineEdit* box : {od_, do__}) {
    bool ok = false;
    const QString t = box->text().trimmed();
    const qlonglong n = t.isEmpty() ? 0 : t.toLongLong(&ok);
    if (!t.isEmpty() && !ok) {
      app::ui::passing_message(this, QMessageBox::Warning,
                               QString::fromUtf8("Broj knjige je cijeli broj."));
      box->setText(QString::number(box == od_ ? raspon_.brojod : raspon_.brojdo));
      return false;
    }
    (box == od_ ? raspon_.brojod : raspon_.brojdo) = n;
  }
  return true;
}

void kfaktureselekt::pisi() {
  zadnja_.clear();
  // Read again here because Escape can start the print while a box still has the focus, before its
  // `editingFinished` has come.
  if (!raspon()) return;
  auto racuni = racuni_raspona(ws_, raspon_.brojod, raspon_.brojdo);
  if (!racuni) return failed(racuni.error());
  auto v = pripremi_raspon(ws_, *racuni, ispis_raspona::pisi);
  if (!v) return failed(v.error());
  bez_stavaka(v->bez_stavki);
  // When no invoice has items, the print ends after the message, with no file written and
  // `zadnja_` empty.
  if (v->racuni.empty()) return;
  platform::print::document doc;
  doc.set_title("racuni");
  for (podaci_fakture& p : v->racuni)
    doc.add(invoices::ui::render(obrazac::faktura1, std::move(p)));
  const std::string path = ime_rtf_raspona(ws_.env(), ws_.program_dir());
  if (auto st = doc.write_rtf(ws_.env(), path); !st.ok()) return failed(st);
  zadnja_ = path;
  prikazi(doc, "racuni");
}

void kfaktureselekt::uplatnice(bool v2) {
  zadnja_.clear();
  if (!raspon()) return;
  auto racuni = racuni_raspona(ws_, raspon_.brojod, raspon_.brojdo);
  if (!racuni) return failed(racuni.error());
  // Preparing blocks the window, so the progress title is painted by running the event loop by
  // hand. User input is excluded, which keeps a click from starting a second print inside this
  // one.
  auto v = pripremi_raspon(ws_, *racuni, ispis_raspona::uplatnica, [this](const std::string& t) {
    setWindowTitle(q(t));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  if (!v) return failed(v.error());
  bez_stavaka(v->bez_stavki);
  if (v->racuni.empty()) return;
  // The document is named after its first invoice.
  const std::string path = ime_pdf_racuna(ws_.env(), ws_.program_dir(), v->racuni.front().brojifa);
  platform::print::document doc;
  doc.set_title("racuni");
  // The invoices are moved into `render`, so whatever is needed from them, such as the number used
  // for the path, must be read before this loop.
  for (podaci_fakture& p : v->racuni)
    doc.add(invoices::ui::render(v2 ? obrazac::faktura2_1 : obrazac::faktura2, std::move(p)));
  if (auto st = doc.write_pdf(ws_.env(), path, platform::print::pdf_mode::archive); !st.ok())
    return failed(st);
  // Set after the write succeeded, so a failed PDF leaves no file name behind.
  zadnja_ = path;
  prikazi(doc, "racuni");
}

}  // namespace invoices::ui
