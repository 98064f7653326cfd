/*
 * Assembles print windows from parts that are tied straight to settings. A derived window calls
 * the `dodaj_` methods in the order its controls should appear, since each appends to `layout_`;
 * the button's callback then makes the page and passes the result to `otvori`. `ispis_liste` is
 * the ready-made case of that sequence.
 */
#include "ledger/ui/pomoc3.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"
#include "ledger/ispis_temeljnice.h"

namespace ledger::ui {

std::vector<QString> natpisi_preglednika_chrome() {
  std::vector<QString> c = app::ui::viewer_captions();
  // Changes a local copy, so the common captions stay as they are; the list must have at least
  // four entries.
  c[3] = "chrome";
  return c;
}

ispis_dijalog::ispis_dijalog(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                             QWidget* parent, const QString& title)
    : app::ui::dialog(parent), ws_(ws), messages_(messages), viewer_(viewer) {
  setWindowTitle(title);
  setModal(true);
  layout_ = new QVBoxLayout(this);
}

void ispis_dijalog::dodaj_crte() {
  crte_ =
      app::ui::option_group(this, layout_, "", app::ui::rule_captions(), ws_.settings.korcrte, 5);
}

void ispis_dijalog::dodaj_izlaz(platform::decimal& korpr) {
  dodaj_izlaz(korpr, app::ui::viewer_captions());
}

void ispis_dijalog::dodaj_izlaz(platform::decimal& korpr, const std::vector<QString>& captions) {
  izlaz_ = app::ui::option_group(this, layout_, "", captions, korpr, 5);
}

QPushButton* ispis_dijalog::dodaj_pisi(std::function<void()> pisi) {
  auto* button = new QPushButton(QString::fromUtf8("piši"), this);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [pisi = std::move(pisi)] { pisi(); });
  layout_->addWidget(button, 0, Qt::AlignRight);
  set_ok(button);
  return button;
}

std::vector<QCheckBox*> ispis_dijalog::dodaj_stupce(bool s_pozicijom) {
  auto* box = new QGroupBox(this);
  auto* ticks = new QGridLayout(box);
  std::vector<QCheckBox*> out;
  int i = 0;
  for (const auto& c : stupci_kpromet()) {
    // A skipped column does not advance `i`, so the ticks close up without a gap.
    if (!s_pozicijom && c.stupac == stupac_ispisa::pozicija) continue;
    auto* t = new QCheckBox(QString::fromUtf8(c.kvacica), box);
    // Refers to the member inside `ws_.settings`, not to a loop variable, so the handler can still
    // use it after the loop. A tick changes the setting at once, without waiting for "piši".
    bool& setting = ws_.settings.*c.postavka;
    t->setChecked(setting);
    connect(t, &QCheckBox::toggled, this, [&setting](bool on) { setting = on; });
    // Row by row: the sixth tick, with `i` at 5, goes to row 1, column 0.
    ticks->addWidget(t, i / 5, i % 5);
    out.push_back(t);
    ++i;
  }
  layout_->addWidget(box);
  return out;
}

// Here `page` only tells whether the print was made; the opening works from the workspace, the
// viewer choice and the opener.
bool ispis_dijalog::otvori(const platform::result<std::string>& page,
                           const platform::decimal& korpr) {
  if (!page) {
    prikazi_gresku(ws_, messages_, page.error());
    return false;
  }
  app::hitivanka(ws_, korpr, viewer_);
  return true;
}

ispis_liste::ispis_liste(app::workspace& ws, platform::decimal& korpr,
                         std::function<platform::result<std::string>()> pisi,
                         app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : ispis_dijalog(ws, messages, viewer, parent), korpr_(korpr), pisi_(std::move(pisi)) {
  dodaj_crte();
  dodaj_izlaz(korpr_);
  // `this->` is needed: a plain `pisi` would name the constructor's parameter, which has already
  // been moved from.
  dodaj_pisi([this] { (void)this->pisi(); });
}

bool ispis_liste::pisi() {
  // On failure the window stays open with its choices, so the user can try again.
  if (!otvori(pisi_(), korpr_)) return false;
  accept();
  return true;
}

void prikazi_gresku(app::workspace& ws, app::startup_ui& ui, const platform::status& st) {
  app::ui::show_failure(ws, ui, st);
}

void prikazi_poruke(app::startup_ui& ui, const std::vector<std::string>& poruke) {
  app::ui::show_all(ui, poruke);
}

}  // namespace ledger::ui
