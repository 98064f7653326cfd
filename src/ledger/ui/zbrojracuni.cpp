/*
 * Shows the per-account totals of one voucher in a list and prints them. The constructor lays two
 * caption lines over the list, loads the rows once through zbroj_po_racunima and ties the "piši"
 * button to pisi, which passes the report to the base dialog. A failed load is reported, yet the
 * window is still built, with an empty list.
 */
#include "ledger/ui/zbrojracuni.h"

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "ledger/analitika.h"
#include "platform/text.h"

using app::ui::q;

namespace ledger::ui {

namespace {

// The caption lines over the list, aligned with its columns (10 characters
// of the account, then six of 12).
QString captions(const std::vector<std::string>& texts, size_t first) {
  std::string line = texts[0];
  line += std::string(first > line.size() ? first - line.size() : 1, ' ');
  for (size_t i = 1; i < texts.size(); ++i) {
    // Counted in characters, not bytes: "potražuje" has 9 characters in 10 bytes of UTF-8 and
    // needs 3 blanks to fill 12. An empty text gives 12 blanks and so holds its column's place.
    const size_t chars = platform::char_count(texts[i]);
    line += std::string(chars < 12 ? 12 - chars : 1, ' ') + texts[i];
  }
  return q(line);
}

}  // namespace

zbrojracuni::zbrojracuni(app::workspace& ws, std::string codedok, std::string imedok,
                         std::string imetem, app::startup_ui& messages, app::opener& viewer,
                         QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, QString::fromUtf8("zbroj po računima")),
      codedok_(std::move(codedok)),
      imedok_(std::move(imedok)),
      imetem_(std::move(imetem)) {
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  auto* top = new QLabel(
      captions({"račun", "duguje", "potražuje", "saldo", "duguje", "potražuje", "saldo"}, 10),
      this);
  // "TEMELJNICA" stays also for a "nalog": the caption names the column pair.
  auto* below = new QLabel(captions({"", "", "TEMELJNICA", "", "", "UKUPNO", ""}, 10), this);
  list_ = new QListWidget(this);
  // The columns line up by counted blanks alone, so both captions and the list need the same
  // fixed-width font.
  for (auto* w :
       {static_cast<QWidget*>(top), static_cast<QWidget*>(below), static_cast<QWidget*>(list_)})
    w->setFont(fixed);
  body()->addWidget(top);
  body()->addWidget(below);
  body()->addWidget(list_, 1);
  auto rows = zbroj_po_racunima(ws_, codedok_);
  if (!rows)
    app::ui::show_failure(ws_, messages_, rows.error());
  else
    for (const auto& r : *rows) list_->addItem(q(r.text));
  add_rules();
  add_viewers(ws_.settings.korpr_zbrojracuni);
  add_print(QString::fromUtf8("piši"), [this] { (void)pisi(); });
  resize(760, 420);
}

bool zbrojracuni::pisi() {
  // When the report can't be written or handed over, the window stays open and the caller gets
  // false.
  if (!hand_over(ispis_analitike(ws_, codedok_, imedok_, imetem_), ws_.settings.korpr_zbrojracuni))
    return false;
  accept();
  return true;
}

}  // namespace ledger::ui
