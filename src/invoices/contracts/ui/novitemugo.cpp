/*
 * Edits one order or contract, new or existing, in boxes filled from `z_` and read back into it on
 * OK. `ok` checks the date and the amount, takes the other boxes and then adds the record or
 * writes the change; a refused record leaves the dialog open. The partner goes another way:
 * leaving the code box or using the picker changes `z_` at once, and both partner boxes are then
 * filled from it. The picker and the window for a new partner are reached through the functions
 * `izbor` and `novikom`, chosen in the constructor.
 */
#include "invoices/contracts/ui/novitemugo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/texts.h"
#include "app/ui/amount_input.h"
#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"
#include "app/ui/lent_windows.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "invoices/offers/ponude.h"
#include "invoices/offers/ui/novikpo.h"
#include "ledger/grid.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "registers/kom.h"
#include "registers/kom_ispis.h"
#include "registers/ui/trazi2kom.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;
using platform::status;

namespace {

const char* naslov(vrsta_ugovora v, bool izmjena) {
  if (v == vrsta_ugovora::ugovor) return izmjena ? "ugovor" : "novi ugovor";
  return izmjena ? "narudžbenica" : "nova narudžbenica";
}

std::string bez_razmaka(std::string_view t) {
  return platform::trimmed(t, platform::field_padding);
}

}  // namespace

novitemugo::novitemugo(app::workspace& ws, vrsta_ugovora v, zapis_ugovora z, bool izmjena,
                       QWidget* parent)
    : app::ui::dialog(parent, izmjena ? Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                      : Qt::WindowFlags()),
      ws_(ws),
      v_(v),
      z_(std::move(z)),
      izmjena_(izmjena) {
  const bool ugovor = v_ == vrsta_ugovora::ugovor;
  setWindowTitle(QString::fromUtf8(naslov(v_, izmjena_)));
  setModal(true);
  auto t = ws_.tables.get("ugo");
  // Limits a box to the width of its table column, so that no more is typed than the field holds;
  // when the table or the field isn't found, the given fallback is used.
  auto width = [&t](const char* f, int otherwise) {
    const int i = t ? t->fields().find(f) : -1;
    return i < 0 ? otherwise : t->fields()[i].width;
  };
  auto* layout = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  int row = 0;
  // Adds a label and its entry as one grid row; `row` moves on only with the entry, so the order
  // of the calls is the order on screen.
  auto box = [&](const char* label, const std::string& value, const char* field) {
    auto* b = new app::ui::entry_box(this);
    b->setMaxLength(width(field, 80));
    b->setText(q(value));
    g->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    g->addWidget(b, row++, 1);
    return b;
  };
  broj_ = box("broj:", z_.brojufa, "brojufa");
  g->addWidget(new QLabel("datum:", this), row, 0);
  datum_ = new app::ui::date_box(z_.datumtem, this);
  datum_->setFixedWidth(110);
  g->addWidget(datum_, row++, 1, Qt::AlignLeft);
  imetem_ = box("napomena:", z_.imetem, "imetem");
  const bool komitent_label = ugovor && !izmjena_;
  g->addWidget(new QLabel(QString::fromUtf8(komitent_label ? "komitent:" : "dobavljač:"), this),
               row, 0);
  auto* partner = new QHBoxLayout;
  skom_ = new app::ui::entry_box(this);
  skom_->setMaxLength(width("skom", 10));
  skom_->setFixedWidth(110);
  skom_->setText(q(z_.skom));
  komitent_ = new QLineEdit(q(z_.komitent), this);
  komitent_->setReadOnly(true);
  // The name follows from the code and is never typed, so Tab passes over it.
  komitent_->setFocusPolicy(Qt::NoFocus);
  auto* pick = new QPushButton(
      QString::fromUtf8(komitent_label ? "izbor komitenta" : "izbor dobavljača"), this);
  // Otherwise Enter could press this button, as Qt makes the push buttons of a dialog
  // auto-default.
  pick->setAutoDefault(false);
  partner->addWidget(skom_);
  partner->addWidget(komitent_, 1);
  partner->addWidget(pick);
  g->addLayout(partner, row++, 1);
  // Only a contract has this box, which is why `take` tests the pointer.
  if (ugovor) istek_ = box("istek ugovora:", z_.istek, "istek");
  g->addWidget(new QLabel("ugovoreni iznos:", this), row, 0);
  iznos_ = app::ui::amount_box(this, z_.iznos, 16);
  iznos_->setFixedWidth(150);
  g->addWidget(iznos_, row++, 1, Qt::AlignLeft);
  inicirao_ = box("inicirao/la:", z_.inicirao, "inicirao");
  odobrio_ = box("odobrio/la:", z_.odobrio, "odobrio");
  layout->addLayout(g);
  ok_ = app::ui::add_ok_row(this, layout, "OK", izmjena_);
  set_ok(ok_);
  connect(ok_, &QPushButton::clicked, this, [this] { ok(); });
  connect(skom_, &QLineEdit::editingFinished, this, [this] { sifra_napustena(); });
  connect(pick, &QPushButton::clicked, this, [this] { izaberi(); });

  // Gives back the code the window for a new partner ended with, or the typed code unchanged when
  // no such window is registered.
  novikom = [this](const std::string& code) {
    const auto* open = ws_.windows.find(app::ui::new_record_window("novikom"));
    return open ? (*open)(this, ws_, {code}).code : code;
  };
  if (ugovor)
    izbor = [this] { return izbor_komitenta_ugovora(this, ws_, z_.komitent); };
  else
    izbor = [this]() -> std::optional<app::pick_answer> {
      const std::string code = izbor_kupca_ponude(this, ws_);
      // A blank code counts as no choice. The answer carries no name, so `izaberi` looks it up for
      // an order.
      if (bez_razmaka(code).empty()) return std::nullopt;
      return app::pick_answer{code, {}};
    };
  resize(620, 320);
}

novitemugo::~novitemugo() = default;

QLineEdit* novitemugo::broj() const { return broj_; }
QLineEdit* novitemugo::sifra() const { return skom_; }
QLineEdit* novitemugo::ime() const { return komitent_; }
QLineEdit* novitemugo::iznos() const { return iznos_; }
QLineEdit* novitemugo::napomena() const { return imetem_; }

void novitemugo::failed(const status& st) {
  if (st.ok()) return;
  app::ui::message_ui m(this);
  app::ui::show_failure(ws_, m, st);
}

// Runs when the code box is left or Enter is pressed in it. An empty code changes nothing; a known
// one brings its name from the register, and an unknown one opens the window for a new partner.
void novitemugo::sifra_napustena() {
  const std::string code = bez_razmaka(s(skom_->text()));
  if (code.empty()) return;
  z_.skom = code;
  auto k = kupac_za_ponudu(ws_, code);
  if (!k) return failed(k.error());
  if (k->u_registru) {
    z_.komitent = platform::trimmed_right(k->komitent);
  } else {
    // The code typed in "novi komitent" becomes the dialog's partner, stored
    // there or not.
    z_.skom = bez_razmaka(novikom(code));
    // Looked up a second time because that window may give back another code: with "12" typed and
    // "15" returned, the name belongs to "15".
    auto added = kupac_za_ponudu(ws_, z_.skom);
    if (added && added->u_registru) z_.komitent = platform::trimmed_right(added->komitent);
  }
  skom_->setText(q(z_.skom));
  komitent_->setText(q(z_.komitent));
}

// Leaving the picker without a choice empties the partner of a contract, but keeps that of an
// order.
void novitemugo::izaberi() {
  auto a = izbor();
  if (v_ == vrsta_ugovora::ugovor) {
    z_.skom = a ? bez_razmaka(a->code) : std::string();
    z_.komitent = a ? platform::trimmed_right(a->text) : std::string();
  } else if (a) {
    z_.skom = bez_razmaka(a->code);
    z_.komitent = platform::trimmed_right(registers::kojikomitent(ws_, z_.skom));
  }
  skom_->setText(q(z_.skom));
  komitent_->setText(q(z_.komitent));
  // With the partner settled, Enter can confirm the dialog.
  ok_->setFocus();
}

// Reads back the plain text boxes. The date and the amount are left to `ok`, since they can be
// invalid, and the partner's name is already in `z_`.
void novitemugo::take() {
  z_.brojufa = s(broj_->text());
  z_.imetem = s(imetem_->text());
  z_.skom = bez_razmaka(s(skom_->text()));
  if (istek_) z_.istek = s(istek_->text());
  z_.inicirao = s(inicirao_->text());
  z_.odobrio = s(odobrio_->text());
}

void novitemugo::ok() {
  app::breadcrumb mrvica(ws_);
  // Gives the box whose date can't be read, or null when the date is fine; nothing is written to
  // the table until both this and the amount have passed.
  if (app::ui::date_box* bad = app::ui::take_dates({datum_})) {
    QMessageBox::warning(this, app::ui::box_title(windowTitle()),
                         QString::fromUtf8("Upišite datum kao dd.mm.gggg."));
    bad->setFocus();
    return;
  }
  auto amount = ledger::iznos_iz_teksta(s(iznos_->text()));
  if (!amount) {
    failed(amount.error());
    iznos_->setFocus();
    return;
  }
  take();
  z_.iznos = *amount;
  const bool ugovor = v_ == vrsta_ugovora::ugovor;
  if (!izmjena_) {
    mrvica(ugovor ? "UGO.oknovitemugo." : "NAR.oknovitemnar.");
    auto stored = upisi_novi_zapis(ws_, v_, z_);
    if (!stored) return failed(stored.error());
    // Zero is a refusal without an error: the dialog stays open with the typed values, at the
    // number box.
    if (*stored == 0) {
      broj_->setFocus();
      return;
    }
    upisan_ = *stored;
    accept();
    return;
  }
  mrvica(ugovor ? "UGO.okedittemugo." : "NAR.okedittemnar.");
  auto written = upisi_izmjenu_zapisa(ws_, v_, z_);
  if (!written) {
    // Deleted or changed by another user meanwhile: said so, and the
    // dialog closes with nothing written.
    failed(written.error());
    app::ui::dialog::reject();
    return;
  }
  // False is again a refusal that leaves the dialog open for a correction, unlike the error above,
  // which closes it.
  if (!*written) {
    broj_->setFocus();
    return;
  }
  accept();
}

void novitemugo::reject() { app::ui::dialog::reject(); }

// Answers only with a code that isn't blank. A failed read (shown to the user), a closed picker
// and a blank code all give no answer, which `izaberi` takes as an emptied partner.
std::optional<app::pick_answer> izbor_komitenta_ugovora(QWidget* parent, app::workspace& ws,
                                                        const std::string& komitent) {
  auto rows = registers::kom::pronadji(ws, "");
  if (!rows) {
    app::ui::message_ui m(parent);
    app::ui::show_failure(ws, m, rows.error());
    return std::nullopt;
  }
  app::ui::message_ui m(parent);
  registers::ui::trazi2kom picker(ws, rows->redovi, komitent, m, parent);
  if (picker.exec() != QDialog::Accepted || !picker.odgovor()) return std::nullopt;
  if (bez_razmaka(picker.odgovor()->code).empty()) return std::nullopt;
  return picker.odgovor();
}

}  // namespace invoices::ui
