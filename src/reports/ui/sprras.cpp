/*
 * Supplies the shared frame with this window's sections, captions, workbook run and viewer
 * setting; the setting is passed by reference from the workspace, which must outlive the window.
 */
#include "reports/ui/sprras.h"

namespace reports::ui {

sprras::sprras(app::workspace& ws, QWidget* parent)
    : prras_window(ws,
                   {.title = "ispis",
                    .sections = sprras_sections(),
                    .workbook_caption = "ispisi",
                    .workbook = &sprras_ispisi,
                    .status_caption = "",
                    .comparative_saves_settings = true},
                   ws.settings.korpr_sprras, parent) {}

}  // namespace reports::ui
