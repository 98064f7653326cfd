/*
 * Hands the caller's search and hit callbacks straight to `search_dialog`, fixing only the caption
 * of the code box; the searching and the hit handling stay with the base and the callbacks.
 */
#include "registers/ui/trazikom.h"

namespace registers::ui {

trazikom::trazikom(app::workspace& ws, pojmovi& zadnji, app::startup_ui& messages, trazi_fn trazi,
                   hits_fn on_hits, std::string nema_title, bool x_button, QWidget* parent)
    : search_dialog(ws, zadnji, messages, std::move(trazi), std::move(on_hits),
                    {.code_caption = QString::fromUtf8("šifra:"),
                     .nema_title = std::move(nema_title),
                     .x_button = x_button},
                    parent) {}

}  // namespace registers::ui
