/*
 * Builds the outgoing invoice form and keeps its widgets in step with the working copy held by
 * unos(). Two constant tables drive the header and the posting lines; build() adds the VAT
 * category, the ticks, the notes and the buttons around them. User actions on the category and the
 * ticks go into unos(), and show_own() brings the state of the working copy back to the widgets.
 * build() must run before anything is shown, because show_own() uses the widgets without checking
 * them.
 */
#include "invoices/entry/ui/obrazac_kir.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/qt_text.h"
#include "invoices/entry/ui/fakture.h"
#include "invoices/entry/ui/unos.h"

namespace invoices::ui {

using app::ui::q;
using invoices::polje_kir;
using invoices::vrsta_kir;

namespace {

// The header in Tab order; the book number's caption is the window's.
constexpr zaglavlje_polja<vrsta_kir> zaglavlja[] = {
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

// The number of entries also places the tick column in build(), so a column added here moves the
// ticks along.
constexpr stupac_linije<vrsta_kir> stupci[] = {
    {vrsta_kir::soje, "JEDINICA"},    {vrsta_kir::racund, "DUGUJE"},
    {vrsta_kir::racunp, "POTRAŽUJE"}, {vrsta_kir::prihod, "RAČUN PRIHODA"},
    {vrsta_kir::poz, "POZICIJA"},     {vrsta_kir::iznos, "IZNOS"},
};

}  // namespace

obrazac_kir::obrazac_kir(app::workspace& ws, invoices::unos_kir::prozor p, invoices::kir m,
                         const QString& caption, int& komizboroibiban, QWidget* parent)
    : obrazac_racuna(ws, p, std::move(m), caption,
                     {.uvijek_oznaci = true, .deaktivacija_u_redu = false}, komizboroibiban,
                     parent) {
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // Called here and not from the base, whose constructor could not reach this class's overrides.
  build();
  show_values();
}

obrazac_kir::~obrazac_kir() = default;

// Categories count from 1 and the vector from 0: category 3 is `categories_[2]`. Any other number,
// such as 0 for none chosen, gives null.
QRadioButton* obrazac_kir::category(int64_t pdv) const {
  if (pdv < 1 || pdv > 3) return nullptr;
  return categories_[static_cast<size_t>(pdv - 1)];
}

void obrazac_kir::build() {
  const bool edit = unos().vrsta() == invoices::unos_kir::prozor::izmjena;
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  auto* head = new QGridLayout;
  // A copy, because the caption of the first entry depends on the window. brojkir must therefore
  // stay first in `zaglavlja`.
  std::vector<zaglavlje_polja<vrsta_kir>> fields(std::begin(zaglavlja), std::end(zaglavlja));
  fields.front().naslov = edit ? "broj knjige:" : "redni broj u knjizi ifa:";
  add_header(this, head, fields);
  head->addWidget(new QLabel("%", this), 4, 2);
  eu_ = new QCheckBox(QString::fromUtf8("isporuka dobara unutar EU"), this);
  connect(eu_, &QCheckBox::toggled, this, [this](bool on) { unos().podatak103(on); });
  head->addWidget(eu_, 4, 3, 1, 3);
  // The VAT category beside the total: exclusive among themselves (the
  // partner-list choice has a group of its own), and none chosen at first.
  auto* cats = new QHBoxLayout;
  // The position gives the category: "PDV 25%" has i = 2 and sets category 3. show_own() uses the
  // same i + 1.
  const char* names[] = {"nema PDV", "PDV 13%", "PDV 25%"};
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(names[i]), this);
    categories_.push_back(r);
    cats->addWidget(r);
    // `clicked` comes from the user only, so the setChecked() calls in show_own() do not set the
    // category again.
    connect(r, &QRadioButton::clicked, this, [this, i] {
      unos().kategorija(i + 1);
      show_values();
    });
  }
  head->addLayout(cats, 3, 2, 1, 2);
  if (edit) {
    head->addWidget(new QLabel(QString::fromUtf8("svrha plaćanja:"), this), 9, 0);
    head->addWidget(add_field(this, {vrsta_kir::svrha2, 0}), 9, 1, 1, 5);
  }
  head->setColumnStretch(6, 1);
  layout->addLayout(head);

  auto* lines = new QGridLayout;
  add_lines(this, lines, stupci, 8, 90);
  // With six posting columns the ticks stand in column 7. Row 0 holds the captions, so line i is
  // in row i + 1.
  lines->addWidget(new QLabel("PDV", this), 0, static_cast<int>(std::size(stupci)) + 1);
  for (int i = 0; i < 8; ++i) {
    auto* tick = new QCheckBox(this);
    tick->setObjectName(QString("pdv%1").arg(i + 1));
    tick->setToolTip("PDV");
    connect(tick, &QCheckBox::toggled, this, [this, i](bool on) { unos().pdv_linije(i, on); });
    taxable_.push_back(tick);
    lines->addWidget(tick, i + 1, static_cast<int>(std::size(stupci)) + 1);
  }
  layout->addLayout(lines);

  naziv_ = oznaka_naziva(this);
  naziv_->setObjectName("labelracun");
  layout->addWidget(naziv_);
  note_ = upozorenje_forme(this);
  layout->addWidget(note_);

  auto* notes = new QGridLayout;
  notes->addWidget(new QLabel("napomena (1):", this), 0, 0);
  notes->addWidget(add_field(this, {vrsta_kir::napomena1, 0}), 0, 1);
  notes->addWidget(new QLabel("napomena:", this), 1, 0);
  notes->addWidget(add_field(this, {vrsta_kir::napomena, 0}, 56), 1, 1);
  layout->addLayout(notes);

  add_buttons(layout, [this](QHBoxLayout* row) {
    auto* fakturiranje = new QPushButton("fakturiranje", this);
    fakturiranje->setAutoDefault(false);
    connect(fakturiranje, &QPushButton::clicked, this, [this] {
      // Ends the typing first, so that the lines window gets a working copy with the value still
      // in the focused field.
      finish_typing();
      fakture window(ws_, radni_racun_od(unos().radna(), false), this);
      window.exec();
    });
    row->addWidget(fakturiranje);
  });

  // Tab: the header, the category, the lines with their ticks, the notes.
  QWidget* before = nullptr;
  // Links each widget behind the previous one; the first call only remembers its widget.
  auto chain = [&](QWidget* w) {
    if (before) setTabOrder(before, w);
    before = w;
  };
  // The loop stops at the first note. The buttons and ticks are not in `fields_`, so they are
  // slipped in after the field they belong to: the categories after the total, the EU tick after
  // the percentage, each line's tick after its amount.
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
  // Present in the edit window only, so the lookup may give null. Chaining it here places it
  // behind the notes.
  if (QWidget* w = widget({vrsta_kir::svrha2, 0})) chain(w);
  chain(izbor_button());
  chain(ok_button());
}

void obrazac_kir::colour() {
  app::ui::set_background(
      this, unos().vrsta() == invoices::unos_kir::prozor::novi ? ws_.boje.boja4 : ws_.boje.boja3);
}

void obrazac_kir::apply_settings() {
  obrazac_racuna::apply_settings();
  colour();
}

QWidget* obrazac_kir::first_field() const {
  // A number field that is disabled or takes no focus would leave the window without a starting
  // field, so the customer is used instead.
  QWidget* number = widget({vrsta_kir::brojkir, 0});
  if (number && number->isEnabled() && number->focusPolicy() != Qt::NoFocus) return number;
  return widget({vrsta_kir::skom, 0});
}

void obrazac_kir::show_own() {
  const invoices::kir& m = unos().radna();
  for (int i = 0; i < 3; ++i) {
    QRadioButton* r = categories_[static_cast<size_t>(i)];
    // Qt refuses to uncheck the checked button of an exclusive group. With m.pdv = 0 no i + 1
    // matches, so the checked button differs and can only be cleared while its exclusiveness is
    // off.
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
    // A change raises `toggled`, which hands pdv_linije() the value the working copy already
    // holds.
    if (c->isChecked() != on) c->setChecked(on);
  }
  if (eu_->isChecked() != m.podatak103) eu_->setChecked(m.podatak103);
  naziv_->setText(q(unos().naziv()));
  // The length is passed along, so the text need not end in a null character.
  note_->setText(QString::fromUtf8(invoices::kir_poruka_zbroja.data(),
                                   static_cast<int>(invoices::kir_poruka_zbroja.size())));
  note_->setVisible(unos().napomena_zbroja());
}

}  // namespace invoices::ui
