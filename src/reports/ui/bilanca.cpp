/*
 * Lays out the trial-balance window in three columns, keeps its changeable parts current and
 * starts the print. The column builders tie the controls to the workspace's settings and keep in
 * members the ones needed later. activated() then fills in what may change during the window's
 * life: background, kind captions, swatch colours and whether the "obrnuto" tick is enabled. It
 * runs at the end of the constructor, once the builders have made those controls, and again at
 * each window activation. A print goes from pisi() through print() of the base class to the
 * report, which is handed nothing but the workspace.
 */
#include "reports/ui/bilanca.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/pitanje.h"
#include "reports/options.h"
#include "app/ui/selection_grid.h"
#include "reports/ui/support.h"
#include "settings_record/difo_boje.h"

namespace reports::ui {

namespace {

// QColorDialog::getColor() returns an invalid colour on cancel. Turned into nullopt, it lets
// pick_colour() tell a cancel from a colour that was really chosen, black included.
std::optional<QColor> colour_dialog(const QColor& current, QWidget* parent) {
  QColor c = QColorDialog::getColor(current, parent);
  if (!c.isValid()) return std::nullopt;
  return c;
}

}  // namespace

bilanca::bilanca(app::workspace& ws, QWidget* parent)
    : print_window(ws, parent), picker_(colour_dialog) {
  auto* columns = new QHBoxLayout(this);
  // Only this column has a stretch factor, so spare width goes to the units grid.
  columns->addLayout(period_and_units(), 1);
  columns->addLayout(selection_and_levels());
  columns->addLayout(page_looks());
  activated();
}

QBoxLayout* bilanca::period_and_units() {
  auto* left = new QVBoxLayout;
  left->addLayout(period_row());
  jedinice_ = new selection_panel(ws_.iis, "JEDINICE:", "jedinica", this);
  left->addWidget(jedinice_, 1);
  return left;
}

QBoxLayout* bilanca::selection_and_levels() {
  settings::record& k = ws_.settings;
  auto* middle = new QVBoxLayout;
  middle->addWidget(class_ticks(
      this, {&k.korispklase0, &k.korispklase1, &k.korispklase2, &k.korispklase3, &k.korispklase4,
             &k.korispklase5, &k.korispklase6, &k.korispklase7, &k.korispklase8, &k.korispklase9}));
  nivo_ = option_group(this, middle, "NIVO:", numbers(1, 10), k.kornivo, 10);
  nivozbroj_ = option_group(this, middle, "NIVO ZBROJA:", numbers(4, 8), k.kornivozbroj, 5);
  // One button for "sve" and twenty for the voucher kinds, whose captions stay blank until
  // activated() writes them.
  std::vector<QString> kinds(21);
  kinds[0] = "sve";
  vrste_ = option_group(this, middle, "", kinds, k.korvrstatembil, 3);
  middle->addStretch(1);
  return middle;
}

QBoxLayout* bilanca::page_looks() {
  settings::record& k = ws_.settings;
  auto* right = new QVBoxLayout;
  crte_ = option_group(this, right, "", rule_captions(), k.korcrte, 3);
  izlaz_ = option_group(this, right, "", viewer_captions(), k.korpr_bilanca, 3);
  auto* ticks = new QGridLayout;
  bruto_ = tick(this, "bruto bilanca", k.korbrutobilanca);
  obrnuto_ = tick(this, "bruto bilanca obrnuto", k.korbilancatovrek);
  // toggled() fires only when the tick changes, so this link does not cover the state at opening;
  // activated() sets that from korbrutobilanca.
  connect(bruto_, &QCheckBox::toggled, obrnuto_, &QWidget::setEnabled);
  QCheckBox* rest[] = {
      bruto_,
      obrnuto_,
      tick(this, "bilanca po komitentima", k.korbilkomi),
      tick(this, "bilanca po jedinicama", k.korbiloj),
      tick(this, "ispis rekapitulacije", k.korbilrekap),
      tick(this, "broj stavki", k.korbilbrojstavki),
      tick(this, "ispis prometa", k.korbilpromet),
      tick(this, QString::fromUtf8("skraćena bilanca"), k.korskrbilanca),
      tick(this, QString::fromUtf8("nezaključena bilanca"), k.kornezakbilanca),
      tick(this, "ispis u jedan red", k.korbilanca1red),
  };
  // Two ticks to a row, counted from 0: i = 3, "bilanca po jedinicama", lands in row 1, column 1.
  for (int i = 0; i < 10; ++i) ticks->addWidget(rest[i], i / 2, i % 2);
  right->addLayout(ticks);

  auto* levels = new QGridLayout;
  // Index i stands for level i + 1 here, in the same order as the colours in level_colour().
  bool* bold[4] = {&k.korbilnivo1bold, &k.korbilnivo2bold, &k.korbilnivo3bold, &k.korbilnivo4bold};
  bool* italic[4] = {&k.korbilnivo1italic, &k.korbilnivo2italic, &k.korbilnivo3italic,
                     &k.korbilnivo4italic};
  for (int i = 0; i < 4; ++i) {
    levels->addWidget(new QLabel(QString("NIVO %1:").arg(i + 1), this), i, 0);
    auto* swatch = new QPushButton(this);
    swatch->setAutoDefault(false);
    swatch->setFixedSize(60, 22);
    // The index is captured by value, as the loop is long over when a click comes; swatch 0 edits
    // level 1.
    connect(swatch, &QPushButton::clicked, this, [this, i] { pick_colour(i + 1); });
    swatches_[static_cast<size_t>(i)] = swatch;
    levels->addWidget(swatch, i, 1);
    levels->addWidget(tick(this, "bold", *bold[i]), i, 2);
    levels->addWidget(tick(this, "italic", *italic[i]), i, 3);
  }
  right->addLayout(levels);
  auto* button = new QPushButton(QString::fromUtf8("piši"), this);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this] { (void)pisi(); });
  set_ok(button);
  right->addStretch(1);
  right->addWidget(button, 0, Qt::AlignRight);
  return right;
}

bool bilanca::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) activated();
  return app::ui::dialog::event(e);
}

void bilanca::activated() {
  set_background(this, ws_.boje.boja3);
  // The voucher kinds are named in the settings window, which may have
  // renamed them since the last time.
  const auto captions = kind_captions(ws_.settings);
  // Id 1 belongs to "sve", so captions[0] goes to button 2 and captions[19] to button 21.
  for (int i = 0; i < 20; ++i)
    if (auto* b = vrste_->button(i + 2)) b->setText(q(captions[static_cast<size_t>(i)]));
  obrnuto_->setEnabled(ws_.settings.korbrutobilanca);
  for (int level = 1; level <= 4; ++level) show_swatch(level);
}

// Gives a reference into the settings, so the assignment in pick_colour() changes the setting
// itself. The level must be 1 to 4, as it is used less 1 as the array index.
platform::decimal& bilanca::level_colour(int level) {
  settings::record& k = ws_.settings;
  platform::decimal* c[4] = {&k.korbilnivo1boja, &k.korbilnivo2boja, &k.korbilnivo3boja,
                             &k.korbilnivo4boja};
  return *c[level - 1];
}

void bilanca::show_swatch(int level) {
  swatch(level)->setStyleSheet(
      QString("background-color: %1;").arg(app::ui::colour(level_colour(level)).name()));
}

// The picker opens on the stored colour. A cancel leaves both setting and swatch as they were;
// otherwise the setting is written first, because show_swatch() reads the colour back from it.
void bilanca::pick_colour(int level) {
  auto chosen = picker_(app::ui::colour(level_colour(level)), this);
  if (!chosen) return;
  level_colour(level) = settings::colour_number({chosen->red(), chosen->green(), chosen->blue()});
  show_swatch(level);
}

// The report is passed as a callback so that print() can take the typed dates first; with a wrong
// date it never runs.
bool bilanca::pisi() {
  return print([this] { return reports::pisi(ws_); }, ws_.settings.korpr_bilanca);
}

}  // namespace reports::ui
