/*
 * Lets the user pick a batch from a modal list and turns the chosen row back into the key of that
 * batch.
 */
#include "payments/ui/trazi2vrk.h"

#include <QListWidget>

#include "app/ui/bound_controls.h"
#include "app/ui/messages.h"
#include "payments/vrk.h"

namespace payments::ui {

namespace {

std::vector<std::string> texts(const app::pick_list& rows) {
  std::vector<std::string> out;
  for (const app::pick_row& r : rows) out.push_back(r.text);
  return out;
}

}  // namespace

// The base is built before rows_, so the texts are copied out of artrazi before it is moved from.
trazi2vrk::trazi2vrk(app::pick_list artrazi, QWidget* parent)
    : ledger::ui::trazi2tem(texts(artrazi), 1, parent), rows_(std::move(artrazi)) {
  // The window has no close box: "X" and Esc close it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  popis()->setMinimumWidth(420);
}

std::string trazi2vrk::prenos2() const {
  if (result() != QDialog::Accepted) return {};
  // Rows count from 1: row 1 reads rows_[0], while 0 or a number past the end answers an empty
  // key.
  const int row = i();
  if (row < 1 || row > static_cast<int>(rows_.size())) return {};
  return rows_[static_cast<size_t>(row) - 1].code;
}

std::string izaberi_seriju(QWidget* parent, app::workspace& ws) {
  auto rows = trazi2vrk_redovi(ws);
  if (!rows) {
    app::ui::message_ui(parent).error(ws.report(rows.error()));
    return {};
  }
  ws.arvrk = *rows;
  trazi2vrk picker(*rows, parent);
  app::ui::set_background(&picker, ws.boje.boja1);
  picker.exec();
  return picker.prenos2();
}

}  // namespace payments::ui
