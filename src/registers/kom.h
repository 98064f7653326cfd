// The partners `kom` and the lookups and sums the whole program makes in
// them.
//
// Postings, invoices, contracts, orders, offers and payment orders name a
// partner by its code. The lookups turn a code into the name, address,
// place, IBAN, OIB or e-mail address; when someone else pays for the
// partner (a payer OIB is set) the address and OIB lookups answer the
// payer's. Codes are compared exactly, trailing blanks ignored: "1" never
// matches "12" or "01".
//
// The sums per partner come from the postings `promet` (the local copy in
// network mode) and the incoming invoices `kur`. The setting `kork3` picks
// the accounts whose postings count, by the first character of the trimmed
// account number: 1 classes 1 and 2, 2 class 2 only, 3 class 1 only, 4
// every account, 5 class 6 only. Under choices 1 and 3 the balance leaves
// out accounts beginning "129"; the count never does. The partners window
// needs the sums of every row at once, so `salda_svih_komitenata` gives all
// of them from one pass over each table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "platform/string_hash.h"

namespace registers {

// The record number of the non-deleted partner whose code equals `skom`;
// 0 when there is none.
platform::result<uint32_t> zapis_komitenta(const app::workspace& ws, std::string_view skom);

// The display name of a partner: the trimmed name; then, when the second
// name line is not empty, " /" + that line trimmed + "/"; then, for the
// outgoing invoices and their lines, " /" + `svrha2` (the invoice's second
// purpose line, which those callers pass) trimmed and without any "()" +
// "/" when that is not empty; then 40 blanks. The third name line is never
// part of it. The empty text for an empty code; 100 blanks when no
// non-deleted partner has the code or the partners are not open.
std::string kojikomitent(const app::workspace& ws, std::string_view skom,
                         std::string_view svrha2 = {});
// The purpose part of that name: " /" + `svrha2` trimmed and without any
// "()" + "/", or empty when nothing is left of it.
std::string svrha_uz_ime(std::string_view svrha2);

// The payer's address when a payer OIB is set, else the partner's address,
// right-trimmed; 100 blanks for an empty code or one no partner has.
std::string kojikomitent2(const app::workspace& ws, std::string_view skom);
// The partner's own place (also when a payer is in force); 100 blanks as above.
std::string kojikomitent3(const app::workspace& ws, std::string_view skom);
// The partner's IBAN; 100 blanks as above.
std::string kojikomitentiban(const app::workspace& ws, std::string_view skom);
// The partner's bank account in the older national form; 100 blanks as above.
std::string kojikomitentziro(const app::workspace& ws, std::string_view skom);
// The payer's OIB when set, else the partner's; 100 blanks as above.
std::string kojioib(const app::workspace& ws, std::string_view skom);
// The partner's e-mail address, trimmed; 100 blanks as above.
std::string kojikommail(const app::workspace& ws, std::string_view skom);

// An activity-log line of the partners: the action ("KOM.Grid",
// "KOM.BRIŠI", ...), the code as stored (padded to its ten characters) and
// the trimmed name, joined by blanks.
platform::status log_kom(const app::workspace& ws, std::string_view action, std::string_view skom,
                         std::string_view komitent);

// Whether a posting on account `racun` counts under the class choice
// `kork3`; any other value of `kork3` counts every account.
bool u_klasi(int kork3, std::string_view racun);

// What the postings and incoming invoices hold for one partner.
struct promet_komitenta {
  platform::decimal saldo;  // `saldokomi`: debit minus credit
  int64_t stavki = 0;       // `kolikostavkikom`: number of postings
  // Net amounts (gross `svotaufa` less `porez23` and `porez10`) of the
  // partner's non-deleted incoming invoices of all four books linked to a
  // contract (`codeugo` ending "ug"), to a purchase order (ending "na"), or
  // to either (any non-empty link).
  platform::decimal ugovori, narudzbenice, ukupno;
};

struct salda_komitenata {
  // By partner code (UTF-8, trailing blanks removed). A code without
  // postings or linked invoices is not in the map. The entry of the empty
  // code holds only the invoice totals of the linked invoices that carry no
  // partner: an empty code has no balance and no postings.
  std::unordered_map<std::string, promet_komitenta, platform::string_hash, std::equal_to<>>
      komitenti;
  // The balance of all partners beside "SALDO": debit minus credit of every
  // posting that has a partner and whose account passes the class choice;
  // accounts beginning "129" count here under every choice.
  platform::decimal ukupno;

  // The entry of `skom` (trailing blanks ignored); zero when it has none.
  promet_komitenta of(std::string_view skom) const;
};

// One pass over the non-deleted postings and one over the non-deleted
// incoming invoices, whatever filter a window keeps, under the class choice
// `kork3`. not_found when a table is not open; invalid_input when it lacks
// the fields the sums need; the engine's error when it cannot be read;
// damaged naming the first posting of the choice whose amount is not a
// number.
platform::result<salda_komitenata> salda_svih_komitenata(const app::workspace& ws, int kork3);

// The sums of one partner under `kork3`, each from a pass of its own (the
// windows use `salda_svih_komitenata`). The balance and count of an empty
// code are 0; its invoice totals are those of the linked invoices that
// carry no partner.
platform::result<promet_komitenta> promet_jednog_komitenta(const app::workspace& ws,
                                                           std::string_view skom, int kork3);

// The postings of a partner for its postings window: the heading
// (`m.imedok`: the code padded to 10, a blank and `kojikomitent`), the
// partner pick list `ardob` of this partner alone, and the record numbers
// of its live postings on the accounts of the class choice `kork3`, in date
// order. Their positions (1, 2, ...) are the running numbers `rb1`, kept
// in memory, never written into the shared postings.
struct promet_komitenta_prozor {
  std::string imedok;
  app::pick_list ardob;
  std::vector<uint32_t> stavke;
};
platform::result<promet_komitenta_prozor> prometi_komitenta(const app::workspace& ws,
                                                            std::string_view skom, int kork3);

// The class choice the settings hold (`kork3`).
int kork3_of(const app::workspace& ws);

// The single sums by the names the rest of the program calls, under the
// class choice of the settings.
platform::result<platform::decimal> saldokomi(const app::workspace& ws, std::string_view skom);
platform::result<int64_t> kolikostavkikom(const app::workspace& ws, std::string_view skom);
platform::result<platform::decimal> priznoskomugo(const app::workspace& ws, std::string_view skom);
platform::result<platform::decimal> priznoskomnar(const app::workspace& ws, std::string_view skom);
platform::result<platform::decimal> priznoskom(const app::workspace& ws, std::string_view skom);

}  // namespace registers
