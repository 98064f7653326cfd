#include "ledger/ui/zbrojracuni.h"

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ledger/analitika.h"
#include "ledger/ui/pomoc3.h"

namespace ledger::ui {

namespace {

// The caption lines over the list, aligned with its columns (10 characters
// of the account, then six of 12).
QString captions(const std::vector<std::string>& texts, size_t first) {
  std::string line = texts[0];
  line += std::string(first > line.size() ? first - line.size() : 1, ' ');
  for (size_t i = 1; i < texts.size(); ++i) {
    size_t chars = 0;
    for (unsigned char c : texts[i]) chars += (c & 0xC0) != 0x80;
    line += std::string(chars < 12 ? 12 - chars : 1, ' ') + texts[i];
  }
  return tekst3(line);
}

}  // namespace

zbrojracuni::zbrojracuni(app::workspace& ws, std::string codedok, std::string imedok,
                         std::string imetem, app::startup_ui& messages, app::opener& viewer,
                         QWidget* parent)
    : QDialog(parent),
      ws_(ws),
      codedok_(std::move(codedok)),
      imedok_(std::move(imedok)),
      imetem_(std::move(imetem)),
      messages_(messages),
      viewer_(viewer) {
  setWindowTitle(QString::fromUtf8("zbroj po računima"));
  setModal(true);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QLabel(
      captions({"račun", "duguje", "potražuje", "saldo", "duguje", "potražuje", "saldo"}, 10),
      this);
  // "TEMELJNICA" stays also for a "nalog": the caption names the column pair.
  auto* below = new QLabel(captions({"", "", "TEMELJNICA", "", "", "UKUPNO", ""}, 10), this);
  list_ = new QListWidget(this);
  for (auto* w :
       {static_cast<QWidget*>(top), static_cast<QWidget*>(below), static_cast<QWidget*>(list_)})
    w->setFont(fixed);
  layout->addWidget(top);
  layout->addWidget(below);
  layout->addWidget(list_, 1);
  auto rows = racuni_temeljnice(ws_, codedok_);
  if (!rows)
    prikazi_gresku(ws_, messages_, rows.error());
  else
    for (const auto& r : arsaldo(*rows)) list_->addItem(tekst3(r.text));
  settings::record& st = ws_.settings;
  crte_ = grupa_opcija(this, layout, "", natpisi_crta(), st.korcrte, 5);
  izlaz_ = grupa_opcija(this, layout, "", natpisi_preglednika(false), st.korpr_zbrojracuni, 5);
  auto* button = new QPushButton(QString::fromUtf8("piši"), this);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this] { (void)pisi(); });
  layout->addWidget(button, 0, Qt::AlignRight);
  resize(760, 420);
}

bool zbrojracuni::pisi() {
  auto page = ispis_analitike(ws_, codedok_, imedok_, imetem_);
  if (!page) {
    prikazi_gresku(ws_, messages_, page.error());
    return false;
  }
  app::hitivanka(ws_, ws_.settings.korpr_zbrojracuni, viewer_);
  accept();
  return true;
}

}  // namespace ledger::ui
