/*
 * Adapts the account search to the shared search dialog: one callback turns account hits into
 * general ones, the other turns those back into `pogoci_` for the opener.
 */
#include "registers/ui/trazikpl.h"
#include "registers/search.h"

namespace registers::ui {

namespace rp = ::registers::kpl;

trazikpl::trazikpl(app::workspace& ws, pojmovi& zadnji, app::startup_ui& messages, QWidget* parent)
    : search_dialog(
          ws, zadnji, messages,
          [&ws](std::string& t01,
                std::string& t02) -> platform::result<std::vector<registers::search_hit>> {
            auto found = rp::trazi1(ws, t01, t02);
            if (!found) return found.error();
            std::vector<registers::search_hit> out;
            for (const auto& h : *found) out.push_back({h.tekst, h.racun});
            return out;
          },
          [this](const std::vector<registers::search_hit>& hits) {
            // The callback uses `pogoci_`, which is built after the base, so it must not run
            // during construction. Clearing keeps an earlier search's hits out.
            pogoci_.clear();
            for (const auto& h : hits) pogoci_.push_back({h.tekst, h.sifra});
            return true;
          },
          {.code_caption = QString::fromUtf8("račun:"), .select_all = false}, parent) {}

}  // namespace registers::ui
