// A customer's posting template for outgoing invoices: the units, debit
// and credit accounts, positions and revenue accounts of the eight posting
// lines and the rerad percentage of the customer's last saved invoice,
// kept on the partner record (`sojekir`, `soje2kir` …, `racund1kir` …,
// `racunp1kir` …, `poz1kir` …, `prihod1` …, `postotak`).
//
// Choosing another customer in an invoice window copies it into the
// invoice, empty values included; both saves write it back whole
// (predlozak.h reads and writes it).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/workspace.h"
#include "invoices/books/kir.h"
#include "platform/status.h"

namespace invoices {

struct predlozak_kir_linije {
  std::string soje, racund, racunp, prihod, poz;
};

struct predlozak_kir {
  std::array<predlozak_kir_linije, 8> linije;
  int64_t postotak = 0;
};

// The template of the partner (not deleted) coded `skom`, trailing blanks
// aside; nothing when no partner has the code or it is empty.
platform::result<std::optional<predlozak_kir>> predlozak_kupca(const app::workspace& ws,
                                                               std::string_view skom);

// The template of invoice `k`, and the template copied into it (its line
// codes and percentage; amounts and taxable flags stay).
predlozak_kir predlozak_racuna(const kir& k);
void primijeni(const predlozak_kir& p, kir& k);

// Writes the template onto the partner coded `skom` in one write of its
// record; false when no partner has the code (nothing written). A value
// the partner's fields cannot hold is refused before anything is written.
platform::result<bool> upisi_predlozak(const app::workspace& ws, std::string_view skom,
                                       const predlozak_kir& p);

}  // namespace invoices
