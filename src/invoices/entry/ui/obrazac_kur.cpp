/*
 * Builds the incoming invoice form as three pages, "faktura", "privici" and "valuta", over one
 * working copy held by unos(). Fields made on any page land in `fields_`, and the order in which
 * they are made becomes the Tab order, so the order of the build calls matters. apply_settings()
 * decides whether the VAT columns are visible, and show_own() fills the name labels and the
 * posting warning from unos().
 */
#include "invoices/entry/ui/obrazac_kur.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/qt_text.h"
#include "invoices/attachments/ui/stranica_privici.h"
#include "invoices/entry/ui/unos.h"

namespace invoices::ui {

using app::ui::q;
using invoices::polje;
using invoices::polje_kur;

namespace {

// The field families of a cost line in their order on the page, with their
// column captions; the six VAT columns marked.
constexpr stupac_linije<polje_kur> stupci[] = {
    {polje_kur::soje, "JEDINICA", false},     {polje_kur::racund, "DUGUJE", false},
    {polje_kur::racunp, "POTRAŽUJE", false},  {polje_kur::iznos, "IZNOS", false},
    {polje_kur::poz, "POZICIJA", false},      {polje_kur::postopdv, "% PDV", true},
    {polje_kur::iznospdv, "IZNOS PDV", true}, {polje_kur::postoodbi, "% PRIZN.", true},
    {polje_kur::odbi, "MOŽE se odb.", true},  {polje_kur::neodbi, "NE MOŽE se odb.", true},
    {polje_kur::sapdv, "IZNOS + PDV", true},
};

// The header of the page "faktura", in Tab order.
constexpr zaglavlje_polja<polje_kur> zaglavlja[] = {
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
    {polje_kur::napomena, "napomena:", 7, 1, 5, 48},
    {polje_kur::napomena1, "napomena (1):", 8, 1, 5},
    {polje_kur::napomena2, "napomena (2):", 9, 1, 5},
};

}  // namespace

obrazac_kur::obrazac_kur(app::workspace& ws, invoices::unos_kur::prozor p, invoices::kur m,
                         const QString& caption, int& komizboroibiban, QWidget* parent)
    : obrazac_racuna(ws, p, std::move(m), caption, {}, komizboroibiban, parent) {
  // The widgets have to exist before the values are shown, as show_own() writes to `warning_`
  // without checking it.
  build();
  show_values();
}

obrazac_kur::~obrazac_kur() = default;

void obrazac_kur::set_messages(app::startup_ui* ui) {
  // The base goes first, because messages() and own_boxes() are read right after it and passed on
  // to the attachments page.
  obrazac_racuna::set_messages(ui);
  privici_->set_messages(&messages(), own_boxes());
}

QPlainTextEdit* obrazac_kur::note(polje_kur v) const {
  // Gives null both for a field that does not exist and for one that is not a multi-line editor.
  return qobject_cast<QPlainTextEdit*>(widget({v, 0}));
}

void obrazac_kur::build() {
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  // This page comes first so that its fields lead in `fields_`; the attachments note and the
  // currency fields follow in page order.
  faktura_ = build_faktura();
  pages_->addTab(faktura_, "faktura");
  pages_->addTab(build_privici(), "privici");
  pages_->addTab(build_valuta(), "valuta");
  layout->addWidget(pages_);
  add_buttons(layout);
  // Connected after the tabs are added: adding the first one already changes the current page, and
  // this step should not run during construction. Later page changes apply the settings again and
  // refresh the attachments when their page opens.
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
    if (before) setTabOrder(before, w);
    before = w;
  }
  // `before` is now the last field made, so "izbor" and then "OK" close the chain.
  setTabOrder(before, izbor_button());
  setTabOrder(izbor_button(), ok_button());
}

QWidget* obrazac_kur::build_faktura() {
  auto* page = new QWidget(this);
  page->setAutoFillBackground(true);
  app::ui::set_background(page, ws_.boje.boja4);
  auto* layout = new QVBoxLayout(page);
  auto* head = new QGridLayout;
  add_header(page, head, zaglavlja);
  head->setColumnStretch(6, 1);
  layout->addLayout(head);

  auto* lines = new QGridLayout;
  // Gathers the widgets of the marked columns as they are made, so apply_settings() can hide or
  // show them together. `c` is the index into `stupci`.
  add_lines(page, lines, stupci, 12, 80, [this](size_t c, QWidget* w) {
    if (stupci[c].pdv) vat_columns_.push_back(w);
  });
  layout->addLayout(lines);

  auto* names = new QHBoxLayout;
  // The same order as `captions` and `n` in show_own(), which match the labels by index.
  for (const char* caption : {"jedinica", "duguje", "potražuje", "pozicija"}) {
    labels_.push_back(oznaka_naziva(page, QString::fromUtf8(caption)));
    names->addWidget(labels_.back(), 1);
  }
  layout->addLayout(names);
  warning_ = upozorenje_forme(page);
  layout->addWidget(warning_);
  layout->addStretch(1);
  return page;
}

QWidget* obrazac_kur::build_privici() {
  // The key is passed as a function, so the page reads it from the working copy whenever it asks,
  // not once at construction.
  privici_ = new stranica_privici(
      ws_, [this] { return unos().radna().codekur; },
      unos().vrsta() == invoices::unos_kur::prozor::izmjena, this);
  privici_->add_note(add_field(privici_, {polje_kur::napomenam, 0}, 240));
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
  // After the four rows `r` is 4, an empty row that takes the spare height and keeps the fields at
  // the top. Column 2 does the same for the width.
  int r = 0;
  for (const auto& [v, caption] : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), page), r, 0);
    grid->addWidget(add_field(page, {v, 0}), r, 1);
    ++r;
  }
  grid->setRowStretch(r, 1);
  grid->setColumnStretch(2, 1);
  return page;
}

void obrazac_kur::apply_settings() {
  // Runs after the shared settings. Only visibility changes here; the values of hidden VAT fields
  // stay in the working copy.
  obrazac_racuna::apply_settings();
  for (QWidget* w : vat_columns_) w->setVisible(ws_.settings.korpoljapdv);
}

void obrazac_kur::show_own() {
  static const char* const captions[] = {"jedinica", "duguje", "potražuje", "pozicija"};
  const auto& names = unos().oznake();
  for (size_t i = 0; i < labels_.size(); ++i) {
    QString text = QString::fromUtf8(captions[i]);
    // Without names each label shows its caption. With names an empty one leaves its label blank,
    // so the caption does not come back for it.
    if (names) {
      const std::string* n[] = {&names->jedinica, &names->duguje, &names->potrazuje,
                                &names->pozicija};
      text = q(*n[i]).trimmed();
    }
    labels_[i]->setText(text);
  }
  const invoices::upozorenje& u = unos().upozorenje_kontiranja();
  warning_->setText(q(u.tekst));
  warning_->setVisible(u.vidljivo);
}

}  // namespace invoices::ui
