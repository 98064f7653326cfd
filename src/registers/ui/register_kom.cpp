#include "registers/ui/register_kom.h"

#include <map>

#include "app/ui/messages.h"
#include "app/ui/windows.h"
#include "registers/detail.h"
#include "registers/kom_unos.h"
#include "registers/oje.h"
#include "registers/poz.h"
#include "registers/ui/kom.h"
#include "registers/ui/novikom.h"
#include "registers/ui/novioje.h"
#include "registers/ui/novipoz.h"
#include "registers/ui/oje.h"
#include "registers/ui/poz.h"
#include "registers/ui/prozori.h"

namespace registers::ui {

namespace {

// The postings windows live for the whole program, like the main menu's
// list of windows: they register once at start.
std::map<std::string, promet_opener>& postings_windows() {
  static std::map<std::string, promet_opener> w;
  return w;
}

// Opens the window of a register whose table is open; the error handler
// tells when it is not.
template <class Window>
app::ui::window_opener opener(std::shared_ptr<pojmovi> zadnji, const char* alias) {
  return [zadnji, alias](QWidget* parent, app::workspace& ws) {
    if (auto t = detail::open_table(ws, alias); !t) {
      app::ui::message_ui(parent).error(ws.report(t.error()));
      return;
    }
    Window w(ws, zadnji.get(), parent);
    w.exec();
  };
}

// The picker's "novi": the register's next code is proposed, and the code
// typed, added or not, is what the picker searches for.
template <class Next>
novi_zapis new_record(bool (*dialog)(QWidget*, app::workspace&, std::string, std::string*),
                      Next next) {
  return [dialog, next](QWidget* parent, app::workspace& ws) {
    auto code = next(ws);
    std::string typed;
    dialog(parent, ws, code ? *code : std::string(), &typed);
    return typed;
  };
}

}  // namespace

void register_partner_windows(std::shared_ptr<pojmovi> zadnji) {
  if (!zadnji) zadnji = std::make_shared<pojmovi>();
  app::ui::register_window("kom", opener<kom>(zadnji, "kom"));
  app::ui::register_window("oje", opener<oje>(zadnji, "oje"));
  app::ui::register_window("poz", opener<poz>(zadnji, "poz"));
  register_novi_zapis(izbor_popis::komitenti, new_record(&novikom, [](const app::workspace& ws) {
                        return registers::kom::sljedeca_sifra(ws);
                      }));
  register_novi_zapis(izbor_popis::jedinice, new_record(&novioje, [](const app::workspace& ws) {
                        return registers::oje::sljedeca_sifra(ws);
                      }));
  register_novi_zapis(izbor_popis::pozicije, new_record(&novipoz, [](const app::workspace& ws) {
                        return registers::poz::sljedeca_sifra(ws);
                      }));
}

void register_partner_windows() { register_partner_windows(std::make_shared<pojmovi>()); }

void register_promet_prozor(const std::string& window, promet_opener open) {
  if (open)
    postings_windows()[window] = std::move(open);
  else
    postings_windows().erase(window);
}

const promet_opener* find_promet_prozor(const std::string& window) {
  auto it = postings_windows().find(window);
  return it == postings_windows().end() ? nullptr : &it->second;
}

}  // namespace registers::ui
