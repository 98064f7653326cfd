// The print dialog "OPZ-STAT-1" of the rows window: the table rules, the
// viewer (`korpr_kopzstat1`) and "piši", which writes "opzstat1.html" of
// the report's rows (tax/ispis_opz.h), opens it and closes the dialog.
#pragma once

#include "app/ui/print_dialog.h"
#include "tax/opzstat.h"

namespace tax::ui {

class kopzstat1 : public app::ui::ispis_liste {
  Q_OBJECT

 public:
  kopzstat1(app::workspace& ws, const izvjesce_opz& o, app::startup_ui& messages,
            app::opener& viewer, QWidget* parent = nullptr);
};

}  // namespace tax::ui
