/*
 * Opens the posting window modally, for a voucher the caller already holds or for the one named by
 * the start arguments. In the second case the code is looked up, the voucher opened and its
 * messages shown before the window appears; a step that fails tells the user and no window opens.
 */
#include "ledger/ui/promet_register.h"

#include <optional>

#include "app/ui/messages.h"
#include "app/workspace.h"
#include "ledger/tem.h"
#include "ledger/ui/promet.h"
#include "platform/text.h"

namespace ledger::ui {

namespace {

// The single-voucher start: the voucher named by the start arguments.
std::optional<otvorena_temeljnica> single_voucher(app::workspace& ws, app::startup_ui& ui) {
  const std::string code = platform::trimmed(ws.para2, platform::spaces_and_tabs);
  auto found = tem_by_code(ws, code);
  if (!found) {
    ui.error(ws.report(found.error()));
    return std::nullopt;
  }
  if (found->empty()) {
    ui.info("temeljnica ne postoji", "knjiženje");
    return std::nullopt;
  }
  auto o = otvori(ws, found->front().recno);
  if (!o) {
    ui.error(ws.report(o.error()));
    return std::nullopt;
  }
  for (const auto& m : o->obavijesti) ui.info(m, "knjiženje");
  for (const auto& m : o->poruke) ui.stop(m, "");
  return std::move(*o);
}

}  // namespace

void otvori_promet(QWidget* parent, app::workspace& ws, const otvorena_temeljnica& t, bool jedna) {
  // `exec` returns only when the window closes, so the caller's voucher outlives it.
  promet w(ws, t, jedna, parent);
  w.exec();
}

void otvori_po_imenu(QWidget* parent, app::workspace& ws) {
  app::ui::message_ui ui(parent);
  // A second argument of only spaces and tabs counts as none and leads to the message below.
  if (ws.parametara == 2 && !platform::trimmed(ws.para2, platform::spaces_and_tabs).empty()) {
    if (auto t = single_voucher(ws, ui)) otvori_promet(parent, ws, *t, true);
    return;
  }
  ui.info("Nije otvorena nijedna temeljnica.", "knjiženje");
}

}  // namespace ledger::ui
