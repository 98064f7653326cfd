/*
 * Prints one offer as a PDF and then shows it or mails it. The option ticks and the signature
 * title write to the workspace settings, which the print reads afterwards. Both buttons go through
 * napisi(), which prepares the data, renders the form, writes the file and ends in the preview or
 * the mail. The path and data of the last print stay in members for the accessors.
 */
#include "invoices/offers/ui/kponuda.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

#include "app/texts.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/pitanje.h"
#include "app/ui/qt_text.h"
#include "invoices/prints/posta_kupcu.h"
#include "invoices/prints/ui/kfakture.h"
#include "invoices/prints/ui/obrasci_faktura.h"
#include "platform/mail.h"
#include "platform/process.h"
#include "platform/text.h"

namespace invoices::ui {

using app::ui::q;
using platform::decimal;
using platform::status;

kponuda::kponuda(app::workspace& ws, otvorena_ponuda o, zigovi_racuna z, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), o_(std::move(o)), z_(std::move(z)) {
  setWindowTitle("ispis");
  setModal(true);
  settings::record& k = ws_.settings;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tick(this, "potpis: sastavio-la", k.korpotpissastavio));
  QCheckBox* oo = tick(this, "potpis odgovorne osobe", k.korpotpisoo_pon);
  layout->addWidget(oo);
  oo_group_ = new QWidget(this);
  auto* og = new QHBoxLayout(oo_group_);
  og->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(oo_group_);
  int id = 1;
  // The radio ids run from 1 to 3 and are the stored value itself: 2 checks "potpis: Ravnatelj". A
  // value that cannot be converted counts as 1, while one outside the range, such as 5, leaves all
  // three unchecked.
  const int64_t naslov = k.korpotfakoo.truncated(0).to_int64().value_or(1);
  for (const char* c : {"potpis: odgovorna osoba", "potpis: Ravnatelj", "potpis: Ravnateljica"}) {
    auto* b = new QRadioButton(QString::fromUtf8(c), oo_group_);
    group->addButton(b, id);
    if (naslov == id) b->setChecked(true);
    og->addWidget(b);
    ++id;
  }
  // idClicked comes from the user's clicks, so checking the stored choice above does not write the
  // setting back.
  connect(group, &QButtonGroup::idClicked, this,
          [this](int v) { ws_.settings.korpotfakoo = decimal(v); });
  layout->addWidget(oo_group_);
  // The title choice matters with the signature of the responsible person, so it is shown and
  // hidden with that tick, first from the setting and then from each toggle.
  oo_group_->setVisible(k.korpotpisoo_pon);
  connect(oo, &QCheckBox::toggled, this, [this](bool on) { oo_group_->setVisible(on); });
  layout->addWidget(tick(this, "nemoj ispisati poziv na broj na ponudu", k.korfakpisipnb_pon));
  layout->addWidget(tick(this, "pošalji na e-mail kupca", k.korponmail));
  layout->addWidget(tick(this, "ispis barkoda", k.korbarcode_pon));
  auto* row = new QHBoxLayout;
  auto* pisi_b = new QPushButton(QString::fromUtf8("piši"), this);
  auto* slip = new QPushButton("ispis sa uplatnicom na dnu", this);
  for (QPushButton* b : {pisi_b, slip}) {
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  connect(pisi_b, &QPushButton::clicked, this, [this] { pisi(); });
  connect(slip, &QPushButton::clicked, this, [this] { uplatnica(); });
  layout->addLayout(row);
  set_ok(pisi_b);

  prikazi = [this](const platform::print::document& doc, const std::string& naslov) {
    platform::print::preview(doc, this, naslov);
  };
  pitaj = [this](const std::string& question) {
    return app::ui::da_ne(this, question, app::ui::box_title(QString()));
  };
  poruka = [this](const std::string& text) {
    app::ui::passing_message(this, QMessageBox::Warning, q(text));
  };
  posalji = [this](const std::string& path, const std::string& to) { mail(path, to); };
  pisi_b->setFocus();
}

kponuda::~kponuda() = default;

void kponuda::keyPressEvent(QKeyEvent* e) {
  // Esc prints; only the close box closes the window.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    // Returning without the base class is what keeps the window open, as a QDialog rejects itself
    // on Esc.
    e->accept();
    pisi();
    return;
  }
  app::ui::dialog::keyPressEvent(e);
}

void kponuda::failed(const status& st) {
  if (st.ok()) return;
  app::ui::message_ui m(this);
  app::ui::show_failure(ws_, m, st);
}

// True means the PDF was written, whatever the preview or the mail does after that. The last path
// is cleared first, so after a failed print it is empty and does not name the previous file.
bool kponuda::napisi(bool s_uplatnicom, const std::string& path) {
  zadnja_.clear();
  auto r =
      pripremi_ponudu(ws_, o_, z_, s_uplatnicom ? ispis_ponude::uplatnica : ispis_ponude::pisi);
  if (!r) {
    failed(r.error());
    return false;
  }
  // Stored before the check for lines, so zadnji_ispis() also tells of a print that stopped
  // because the offer has none.
  ispis_ = std::move(*r);
  if (ispis_.bez_stavki) {
    poruka(poruka_bez_stavki(o_.p.predracun));
    return false;
  }
  platform::print::document doc;
  doc.set_title(o_.imedok);
  doc.add(invoices::ui::render(s_uplatnicom ? obrazac::faktura2_1 : obrazac::faktura1, ispis_.v));
  // The file must exist before the next step, because the mail is given its path. A failed write
  // ends here with no preview and no mail.
  if (auto st = doc.write_pdf(ws_.env(), path, platform::print::pdf_mode::archive); !st.ok()) {
    failed(st);
    return false;
  }
  zadnja_ = path;
  // Mailing replaces the preview and applies to the plain document; the one with the payment slip
  // is previewed even when the mail tick is on.
  if (!s_uplatnicom && ws_.settings.korponmail) {
    posalji(path, ispis_.mail);
    return true;
  }
  prikazi(doc, o_.imedok);
  return true;
}

void kponuda::pisi() {
  app::breadcrumb mrvica(ws_, "PONUDA.ispis.PDF.start.");
  napisi(false, ime_pdf_ponude(ws_.env(), ws_.program_dir(), o_.p, ispis_ponude::pisi));
  // Left whether or not napisi() succeeded, so this mark alone does not prove that a file was
  // written.
  mrvica.ostavi("PONUDA.ispis.PDF.end.");
}

void kponuda::uplatnica() {
  app::breadcrumb mrvica(ws_, "PONUDA.ispis2.PDF.start.");
  napisi(true, ime_pdf_ponude(ws_.env(), ws_.program_dir(), o_.p, ispis_ponude::uplatnica));
  mrvica.ostavi("PONUDA.ispis2.PDF.end.");
}

// `pitaj` goes along so that the question before sending is asked through this window. A failure
// appears as a passing message and does not change the result of the print, whose PDF is already
// on disk.
void kponuda::mail(const std::string& path, const std::string& to) {
  const platform::desktop_mail m = posta_kupcu(ws_.settings, o_.imedok, path, to);
  if (auto st = posalji_kupcu(ws_.env(), platform::default_programs(), ws_.settings, m, pitaj);
      !st.ok())
    poruka(st.message());
}

}  // namespace invoices::ui
