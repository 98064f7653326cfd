// The tools of the settings window: the reviews and the cash-box check of
// the page "alati", the USB stick copies, and the server backup and restore
// of the page "sigurnost".
#include <QApplication>
#include <QLineEdit>

#include "app/report_output.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/grid.h"
#include "app/ui/messages.h"
#include "app/ui/windows.h"
#include "platform/text.h"
#include "registers/ui/register_kom.h"
#include "settings/alati.h"
#include "settings/azp.h"
#include "settings/ucitavanje.h"
#include "settings/ui/difo.h"
#include "settings/ui/kstick.h"

namespace settings::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// An amount as typed: digits with a decimal comma (or point), points
// between thousands allowed before a comma.
std::optional<platform::decimal> typed_amount(std::string text) {
  text = std::string(platform::trim(text, platform::spaces_and_tabs));
  if (text.empty()) return platform::decimal(0);
  if (text.find(',') != std::string::npos) std::erase(text, '.');
  auto d = platform::decimal::parse(text);
  if (!d) return std::nullopt;
  return *d;
}

}  // namespace

void difo::alati(const std::string& action) {
  const int n = std::atoi(action.c_str() + 6);
  if (n == 5 || n == 6) return stick(n == 6);
  if (n == 7) return cash_box_check();
  platform::result<pregled_prometa> p = platform::status();
  if (n == 1) {
    auto* box = qobject_cast<QLineEdit*>(control("gg"));
    const int gg = box ? box->text().trimmed().toInt() : 0;
    if (gg < 1000 || gg > 9999) return dialogs().info("Upišite godinu s četiri znamenke.");
    ws_.period.gg = gg;
    p = pregled_godine(ws_, gg);
  } else {
    auto* box = qobject_cast<QLineEdit*>(control("duguje"));
    auto amount = typed_amount(box ? box->text().toStdString() : std::string());
    const platform::decimal most = *platform::decimal::parse("9999999.99");
    if (!amount || *amount > most || *amount < platform::decimal(0) - most)
      return dialogs().info("Upišite iznos do 9.999.999,99.");
    duguje_ = *amount;
    const strana_iznosa side = n == 2   ? strana_iznosa::duguje
                               : n == 3 ? strana_iznosa::potrazuje
                                        : strana_iznosa::oba;
    p = pregled_iznosa(ws_, *amount, side);
  }
  if (!p) return shown(p.error());
  const registers::ui::promet_opener* open = registers::ui::find_promet_prozor("promet11");
  if (!open) return dialogs().info(later_version);
  (*open)(this, ws_, {std::string(), p->imedok, std::move(p->stavke)});
  activated();
}

void difo::stick(bool natrag) {
  commit_all();
  kstick w(ws_, natrag, this);
  if (confirmer_) w.set_confirmer(confirmer_);
  w.exec();
  tables_reopened();
}

void difo::cash_box_check() {
  auto checked = provjeri_blagajnu(ws_, [this](const std::string& text) {
    setWindowTitle(q(text));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  setWindowTitle(QString::fromUtf8("postavke"));
  if (!checked) {
    if (checked.error().kind() == platform::error_kind::not_found)
      return dialogs().info(checked.error().message());
    return shown(checked.error());
  }
  dialogs().passing("Provjera završena.");
  ws_.settings.korexcel = checked->stranica;
  app::ui::desktop_opener viewer(this);
  app::hitivanka(ws_, platform::decimal(1), opener_ ? *opener_ : viewer);
}

void difo::tell(const poruka_servisa& p) {
  if (p.vrsta == poruka_servisa::ikona::stop)
    dialogs().error({p.tekst, ""});
  else if (p.nestaje)
    dialogs().passing(p.tekst);
  else
    dialogs().info(p.tekst);
}

void difo::server_backup() {
  if (!dialogs().yes_no_yes(azp_pitanje)) return;
  const QString caption = windowTitle();
  poruka_servisa p = azp(ws_, [this](const std::string& c) {
    setWindowTitle(q(c));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  setWindowTitle(caption);
  tell(p);
}

void difo::server_restore() {
  const QString caption = windowTitle();
  app::ui::message_ui boxes(this);
  ucitavanje_veze v;
  v.natpis = [this](const std::string& c) {
    setWindowTitle(q(c));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  v.izbor = [this](const std::vector<arhiva_na_serveru>& list) {
    std::vector<std::string> shown_rows;
    for (const auto& a : list) shown_rows.push_back(a.prikaz);
    return dialogs().trazi2uni1(shown_rows);
  };
  v.da_ne = [this](const std::string& question) { return dialogs().yes_no(question); };
  v.ui = &boxes;
  auto p = ucitavanjesaservera(ws_, v);
  setWindowTitle(caption);
  tables_reopened();
  refresh_all();
  if (p) tell(*p);
}

void difo::tables_reopened() {
  for (auto& g : grids_) {
    if (auto t = ws_.tables.get(g->alias)) g->model->set_table(t);
    reload(*g);
  }
}

}  // namespace settings::ui
