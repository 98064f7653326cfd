/*
 * Turns the text of two input boxes into checked values and runs the tools both windows share,
 * telling the user through the caller's `difo_dialogs`. The readers show their own message before
 * returning nothing, so a caller simply stops on an empty result. A review arrives as a whole
 * result, failure included, and is either reported or moved into the postings window.
 */
#include "settings/ui/alati_akcije.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include "app/ui/desktop_opener.h"
#include "platform/text.h"
#include "registers/ui/prozori.h"
#include "settings/difo_pages.h"
#include "settings/ui/kstick.h"

namespace settings::ui {

namespace {

std::string text_of(const QLineEdit* box) {
  return box ? box->text().toStdString() : std::string();
}

}  // namespace

// Exactly four ASCII digits must remain after trimming, so `std::stoi` cannot throw: " 2024 "
// gives 2024, "24" is refused. A null box reads as empty and is refused too.
std::optional<int> upisana_godina(const QLineEdit* box, difo_dialogs& d) {
  const std::string t(platform::trim(text_of(box), platform::spaces_and_tabs));
  const bool digits = t.size() == 4 && std::all_of(t.begin(), t.end(), [](char c) {
                        return c >= '0' && c <= '9';
                      });
  if (!digits) {
    d.info("Upišite godinu s četiri znamenke.");
    return std::nullopt;
  }
  return std::stoi(t);
}

std::optional<platform::decimal> upisani_iznos(const QLineEdit* box, difo_dialogs& d) {
  std::string t(platform::trim(text_of(box), platform::spaces_and_tabs));
  // Points between thousands before a decimal comma.
  if (t.find(',') != std::string::npos) std::erase(t, '.');
  auto amount = t.empty() ? platform::result<platform::decimal>(platform::decimal(0))
                          : platform::decimal::parse(t);
  const platform::decimal most = *platform::decimal::parse("9999999.99");
  // `!amount` must come first, since the later tests dereference it. The range runs both ways from
  // zero, and 0.005 fails because rounding to two decimals changes it.
  if (!amount || *amount > most || *amount < platform::decimal(0) - most ||
      amount->rounded(2) != *amount) {
    d.info("Upišite iznos do 9.999.999,99 (dvije decimale).");
    return std::nullopt;
  }
  return *amount;
}

void otvori_pregled(QWidget* parent, app::workspace& ws, difo_dialogs& d,
                    platform::result<pregled_prometa> p) {
  if (!p) return d.error(ws.report(p.error()));
  const auto* open = ws.windows.find(registers::ui::promet_prozor_name("promet11"));
  if (!open) return d.info(later_version);
  (*open)(parent, ws, {std::string(), p->imedok, std::move(p->stavke)});
}

void otvori_stick(QWidget* parent, app::workspace& ws, bool natrag, app::confirmer* c) {
  kstick w(ws, natrag, parent);
  if (c) w.set_confirmer(c);
  w.exec();
}

void provjera_blagajne(QWidget* parent, app::workspace& ws, difo_dialogs& d, app::opener* o) {
  // Progress texts overwrite the title, so it is kept here and put back before any outcome is
  // shown.
  const QString caption = parent->windowTitle();
  auto checked = provjeri_blagajnu(ws, [parent](const std::string& text) {
    parent->setWindowTitle(QString::fromStdString(text));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  parent->setWindowTitle(caption);
  if (!checked) {
    if (checked.error().kind() == platform::error_kind::not_found)
      return d.info(checked.error().message());
    return d.error(ws.report(checked.error()));
  }
  d.passing("Provjera završena.");
  // `hitivanka` is given no page, so the page is put in the settings before the call.
  ws.settings.korexcel = checked->stranica;
  app::ui::desktop_opener viewer(parent);
  app::hitivanka(ws, platform::decimal(1), o ? *o : viewer);
}

}  // namespace settings::ui
