/*
 * Describes PR-RAS to the shared section window: title, sections, workbook function and viewer
 * setting; the behaviour is in prras_window.
 */
#include "reports/ui/prras.h"

namespace reports::ui {

prras::prras(app::workspace& ws, QWidget* parent)
    : prras_window(ws,
                   {.title = "PR-RAS",
                    .sections = prras_sections(),
                    .workbook_caption = "sve",
                    .workbook = &prras_sve},
                   ws.settings.korpr_prras, parent) {}

}  // namespace reports::ui
