// The plain posting grid, the journal and the windows around them, as the
// rest of the program opens them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "ledger/otvori.h"
#include "ledger/promet2.h"
#include "ledger/ui/promet2.h"

class QWidget;

namespace ledger::ui {

// What a posting window shows, for the windows it opens by name: it sets
// the context just before it opens one and clears it afterwards.
struct kontekst_prometa {
  otvorena_temeljnica temeljnica;  // the open voucher (heading, kind, date, lock)
  std::vector<uint32_t> redovi;    // the window's rows in its order
  uint32_t tekuci = 0;             // its current row
  // Where the search sends the window: the row it found.
  std::function<void(uint32_t recno)> idi;
  // Where the window returns when it is active again: the line a window
  // opened over it wrote last.
  std::function<void(const std::string& codepro)> vrati_na;
  // The next free order key of the voucher (`m.erbe`).
  std::function<platform::result<platform::decimal>()> sljedeci_erbe;
};
void postavi_kontekst_prometa(std::optional<kontekst_prometa> k);

// Runs `open` over the context of the posting window that opens a window
// by name, with the messages and viewer set below (the desktop's unless
// set); without a context, the message that no voucher is open. Windows of
// other domains that a posting window opens by name start through it.
void nad_prometom(
    QWidget* parent, app::workspace& ws,
    const std::function<void(const kontekst_prometa&, app::startup_ui&, app::opener&)>& open);

// What "kpromet", "kpromet1", "povratak", "zbrojracuni" and "trazipromet"
// opened by name do, over the context's postings (or a message that no
// voucher is open).
void prozor_prometa(const std::string& ime, QWidget* parent, app::workspace& ws);
// Where those windows' messages and reports go; boxes and the desktop
// unless set (tests record instead). nullptr gives the defaults back.
void postavi_poruke_prometa(app::startup_ui* ui, app::opener* viewer);

// Opens the plain grid modally over `parent` for `s`, with what the
// registers lend it (okolina.h): the invoice books
// (promet2_ulaznog, promet2_izlaznog) and the position register
// (promet2_pozicije) call it; it returns when the grid closes.
void otvori_promet2(QWidget* parent, app::workspace& ws, stanje_promet2 s);

}  // namespace ledger::ui
