// The plain posting grid, the journal and the windows around them, as the
// rest of the program opens them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/windows.h"
#include "app/workspace.h"
#include "ledger/otvori.h"
#include "ledger/promet2.h"
#include "ledger/ui/promet2.h"

class QWidget;

namespace ledger::ui {

// What a posting window shows, for the windows it opens by name over its
// postings: it hands them this context.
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
  // Where the windows tell what they have to say and open the pages they
  // write: the posting window's own (tests record them); nullptr for
  // message boxes and the desktop over the window opened.
  app::startup_ui* poruke = nullptr;
  app::opener* preglednik = nullptr;
};

// A window a posting window opens by name over its postings: "kpromet",
// "kpromet1", "povratak", "zbrojracuni", "trazipromet" and "traziotv" of the
// ledger, "ktraziufa1" and "ktraziifa1" of the invoice books.
using prozor_nad_prometom = void(QWidget* parent, app::workspace& ws, const kontekst_prometa& k);
inline app::window_name<prozor_nad_prometom> prozor_nad_prometom_name(std::string_view name) {
  return {name};
}

// Runs `open` with the context's messages and viewer, message boxes and the
// desktop over `parent` where it gives none.
void nad_prometom(QWidget* parent, const kontekst_prometa& k,
                  const std::function<void(app::startup_ui&, app::opener&)>& open);

// What the ledger's windows over the postings do, by name, over the
// context's postings.
void prozor_prometa(const std::string& ime, QWidget* parent, app::workspace& ws,
                    const kontekst_prometa& k);

// Opens the plain grid modally over `parent` for `s`, with what the
// registers lend it (okolina.h): the invoice books
// (promet2_ulaznog, promet2_izlaznog) and the position register
// (promet2_pozicije) call it; it returns when the grid closes.
void otvori_promet2(QWidget* parent, app::workspace& ws, stanje_promet2 s);

}  // namespace ledger::ui
