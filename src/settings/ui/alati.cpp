/*
 * Builds the modal tools window and sends each of its buttons to code elsewhere: voucher building,
 * reviews by year or amount, the stick copies and the cash desk check. Buttons are created by
 * `add`, which records them, and the constructor then finds them by caption through `gumb` to
 * connect them, so creation has to come before connection. Handlers fetch their dialogs and
 * messages through `dialogs` and `messages`, which prefer an object supplied from outside to one
 * of the window's own. Closing runs through `reject`, which saves the settings once.
 */
#include "settings/ui/alati.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "ledger/ui/novitemps.h"
#include "settings/alati.h"
#include "settings/difo_pages.h"
#include "settings/difo_save.h"
#include "settings/ui/alati_akcije.h"

using app::ui::q;

namespace settings::ui {

namespace {

// The voucher buttons, in the order they stand, with the kind each builds;
// they propose what the settings pages' buttons of their kind propose.
struct gumb_izrade {
  // Serves as the label and as the key `gumb` searches by, so it must differ from the caption of
  // every other button in the window.
  const char* caption;
  // Handed unchanged to the novitemps window; the numbers follow no order here, so moving a row
  // must take its number along.
  int pstip;
};
constexpr gumb_izrade closings[] = {{"zatvaranje klasa 3-8", 6},
                                    {"zatvaranje klasa 3-4 (NPF)", 10},
                                    {"zatvaranje kartica", 7},
                                    {"zatvaranje kartica, uključujući i komitente", 8},
                                    {"izračun financijskog rezultata", 5}};
constexpr gumb_izrade openings[] = {
    {"početno stanje, salda dobavljača i kupaca ukupno", 1},
    {"početno stanje bez OJ", 2},
    {"početno stanje bez OJ i bez komitenata", 3},
    {"početno stanje sa pozicijama", 4},
    {"početno stanje, dobavljači i kupci razdvojeno po fakturama", 9},
    {"početno stanje - NPF", 11}};

}  // namespace

alati::alati(app::workspace& ws, QWidget* parent)
    : app::ui::dialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                  Qt::WindowMinMaxButtonsHint),
      ws_(ws) {
  setWindowTitle(QString::fromUtf8("alati"));
  setModal(true);
  app::ui::set_background(this, ws_.boje.boja1);
  auto* layout = new QVBoxLayout(this);

  auto* vouchers = new QGroupBox(this);
  auto* grid = new QGridLayout(vouchers);
  int row = 0;
  for (const auto& c : closings) grid->addWidget(add(vouchers, c.caption), row++, 0);
  // Counting starts again so that the second column begins level with the first.
  row = 0;
  for (const auto& c : openings) grid->addWidget(add(vouchers, c.caption), row++, 1);
  layout->addWidget(vouchers);

  auto* year_row = new QHBoxLayout;
  gg_ = new QLineEdit(QString::number(predlozena_godina(ws_.env().now().day)), this);
  gg_->setMaxLength(4);
  gg_->setInputMask("9999");
  QPushButton* review = add(this, "knjiženja kojima godina datuma NIJE");
  year_row->addWidget(review, 1);
  year_row->addWidget(gg_);
  // Tab goes along the line as it reads: the button, then the year it ends with.
  QWidget::setTabOrder(review, gg_);
  layout->addLayout(year_row);

  auto* amount_row = new QHBoxLayout;
  amount_row->addWidget(new QLabel(QString::fromUtf8("traženje po iznosu:"), this));
  iznos_ = new QLineEdit("0,00", this);
  iznos_->setMaxLength(13);
  amount_row->addWidget(iznos_, 1);
  amount_row->addWidget(add(this, "duguje"));
  amount_row->addWidget(add(this, "potražuje"));
  layout->addLayout(amount_row);

  for (const char* c : {"kopiranje podataka NA memory stick", "vraćanje podataka SA memory sticka",
                        "provjera da li je sve točno prebačeno iz blagajne"})
    layout->addWidget(add(this, c));

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  auto* x = new QPushButton("X", this);
  x->setAutoDefault(false);
  x->setToolTip(QString::fromUtf8("Kraj"));
  connect(x, &QPushButton::clicked, this, &alati::reject);
  bottom->addWidget(x);
  layout->addLayout(bottom);

  // The lambda copies pstip because the click comes long after the loop has ended. The novitemps
  // window is looked up at each click, and when none is registered under that name the user gets
  // the later_version message instead.
  auto build = [this](const auto& list) {
    for (const auto& c : list)
      connect(gumb(c.caption), &QPushButton::clicked, this, [this, pstip = c.pstip] {
        if (const auto* run = ws_.windows.find(ledger::ui::novitemps_name))
          (*run)(this, ws_, pstip, messages(), {});
        else
          messages().info(later_version, "");
      });
  };
  // `gumb` returns null for a caption it does not know, so the texts in these connections must
  // match those given to `add` letter for letter.
  build(closings);
  build(openings);
  connect(gumb("knjiženja kojima godina datuma NIJE"), &QPushButton::clicked, this,
          &alati::review_year);
  connect(gumb("duguje"), &QPushButton::clicked, this, [this] { review_amount(true); });
  connect(gumb("potražuje"), &QPushButton::clicked, this, [this] { review_amount(false); });
  // false copies to the stick, true copies back. Capturing `this` means confirmer_ is read at the
  // click, so one set after construction is still used.
  connect(gumb("kopiranje podataka NA memory stick"), &QPushButton::clicked, this,
          [this] { otvori_stick(this, ws_, false, confirmer_); });
  connect(gumb("vraćanje podataka SA memory sticka"), &QPushButton::clicked, this,
          [this] { otvori_stick(this, ws_, true, confirmer_); });
  connect(gumb("provjera da li je sve točno prebačeno iz blagajne"), &QPushButton::clicked, this,
          [this] { provjera_blagajne(this, ws_, dialogs(), opener_); });
  gg_->setFocus();
}

alati::~alati() = default;

QPushButton* alati::add(QWidget* parent, const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  // Qt makes buttons in a dialog auto-default, and Enter in the year or amount field would then
  // press one of them.
  b->setAutoDefault(false);
  buttons_.push_back(b);
  return b;
}

QPushButton* alati::gumb(const std::string& caption) const {
  // Of two buttons with the same text the one added first would be returned.
  for (QPushButton* b : buttons_)
    if (b->text() == q(caption)) return b;
  return nullptr;
}

difo_dialogs& alati::dialogs() {
  // An object supplied from outside wins; otherwise a window of its own is made at the first need
  // and kept for later calls.
  if (dialogs_) return *dialogs_;
  if (!own_dialogs_) own_dialogs_ = std::make_unique<qt_dialogs>(this);
  return *own_dialogs_;
}

app::startup_ui& alati::messages() {
  if (messages_) return *messages_;
  if (!own_messages_) own_messages_ = std::make_unique<app::ui::message_ui>(this);
  return *own_messages_;
}

void alati::review_year() {
  auto gg = upisana_godina(gg_, dialogs());
  // No value means no usable year was entered, and neither the period nor the screen changes.
  if (!gg) return;
  // Stored in the workspace before the review is built, and it stays there after the review is
  // closed.
  ws_.period.gg = *gg;
  otvori_pregled(this, ws_, dialogs(), pregled_godine(ws_, *gg));
}

void alati::review_amount(bool duguje) {
  auto amount = upisani_iznos(iznos_, dialogs());
  if (!amount) return;
  otvori_pregled(
      this, ws_, dialogs(),
      pregled_iznosa(ws_, *amount, duguje ? strana_iznosa::duguje : strana_iznosa::potrazuje));
}

void alati::reject() {
  // The flag is set before saving, so a second call, for instance while the error message is
  // showing, does not save again. A failed save is logged and shown, but the window closes all the
  // same.
  if (!closed_) {
    closed_ = true;
    if (auto st = save_difo(ws_); !st.ok()) dialogs().error(ws_.report(st));
  }
  app::ui::dialog::reject();
}

}  // namespace settings::ui
