// A partner's posting templates for incoming invoices: the codes and VAT
// rates of the twelve cost lines and the note of the partner's last saved
// incoming invoice, kept on the partner record (`sojekur`, `soje2kur` ...
// `sojebkur`, `racund1kur` ... `racundbkur`, `racunp1kur` ..., `poz1kur`
// ..., `pdv1kur` ... `pdvbkur`, `napomenaku`).
//
// Choosing a supplier in an entry window copies them into the invoice;
// saving an invoice writes them back whole, empty lines included, so the
// last save of any workstation decides them (predlozak.h reads and writes
// them).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/workspace.h"
#include "invoices/books/kur.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

struct predlozak_linije {
  std::string soje, racund, racunp, poz;
  platform::decimal pdv;
};

struct predlosci {
  std::array<predlozak_linije, 12> linije;
  std::string napomenaku;
};

// The templates of the partner (not deleted) whose code is `skom`, trailing
// blanks aside; nothing when no partner has it.
platform::result<std::optional<predlosci>> predlosci_komitenta(const app::workspace& ws,
                                                               std::string_view skom);

// The templates of invoice `m`: its lines' units, accounts, positions and
// rates and its note `napomena`.
predlosci predlozak_racuna(const kur& m);

// Copies the templates into the invoice: every line's unit, accounts,
// position and rate, and the note. Amounts stay as they are.
void primijeni(const predlosci& p, kur& m);

// Writes the templates onto the partner whose code is `skom`, in one write
// of its record; nothing when no partner has the code (false). A value the
// partner's fields cannot hold is refused before anything is written.
platform::result<bool> upisi_predlozak(const app::workspace& ws, std::string_view skom,
                                       const predlosci& p);

}  // namespace invoices
