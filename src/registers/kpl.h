// The chart of accounts `kpl` and the lookups the whole program makes in it.
//
// Every posting names its account by number, and the voucher grid, the
// invoice books, the cards, the trial balances and the plans look accounts
// up here. Numbers are compared exactly, trailing blanks ignored: 1 never
// matches 12. A number that begins another account's number is that
// account's group account.
//
// Balances and counts come from the postings `promet` (the local copy in
// network mode). The chart window needs them for every row at once, so
// `saldo_svih` gives all of them from one pass over the postings; `saldo`
// and `kolikostavki` answer for one account and read the whole table each.
// None of these functions ever answers -1 for "not computed": when the chart
// leaves balances out (`salda_iskljucena`) the caller shows nothing, and a
// sum never takes such a value in.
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

// The name of the non-deleted account whose number equals `racun`, right-
// trimmed; a single blank " " when `racun` is empty, when only a deleted
// account (or none) has the number, or when the chart is not open. Reads
// the chart through a view of its own: no caller's position or filter moves.
std::string kojiracun(const app::workspace& ws, std::string_view racun);

// The record number of the non-deleted account whose number equals
// `racun`; 0 when there is none.
platform::result<uint32_t> zapis_racuna(const app::workspace& ws, std::string_view racun);

// An activity-log line of the chart: the action ("KPL.Grid", "KPL.PROMET",
// "KPL.BRIŠI", ...), the account number and its name, trimmed, joined by
// blanks.
platform::status log_kpl(const app::workspace& ws, std::string_view action, std::string_view racun,
                         std::string_view imerac);

// The balance of the account: debit minus credit (`duguje` − `potrazuje`)
// over every non-deleted posting whose `racun` equals `racun`, whatever its
// date. 0 for an empty number. not_found when the postings are not open.
platform::result<platform::decimal> saldo(const app::workspace& ws, std::string_view racun);

// The number of non-deleted postings on exactly `racun` (all dates).
platform::result<int64_t> kolikostavki(const app::workspace& ws, std::string_view racun);

// What the postings hold for one account.
struct promet_racuna {
  platform::decimal saldo;  // debit minus credit
  int64_t stavki = 0;       // number of postings
};

// Balances and counts of every account that has postings, and of the whole
// ledger.
struct salda {
  // By account number (UTF-8, trailing blanks removed). An account without
  // postings is not in the map: its balance and count are 0.
  std::unordered_map<std::string, promet_racuna, platform::string_hash, std::equal_to<>> racuni;
  // The balance of all postings: the chart window's ledger-balance label.
  platform::decimal ukupno;

  // The entry of `racun` (trailing blanks ignored); zero when it has none.
  promet_racuna of(std::string_view racun) const;
};

// One pass over the postings for the chart window: every account's balance
// and count, and the ledger balance. not_found when the postings are not
// open; the engine's error when the table cannot be read; damaged naming
// the first posting whose amount is not a number (no balance is then shown
// as if that amount were zero).
platform::result<salda> saldo_svih(const app::workspace& ws);

// Whether the chart window and its print leave the per-account balances
// and counts out. The setting `kormreza` asks for that when the program runs
// from another drive than C:, which is how it ran from a network share. This
// program has no drives: a network share is a folder like any other and the
// one-pass balances cost the same there, so the balances are never left out
// and `kormreza` changes nothing. Callers still go through this function so
// that the rule lives in one place.
bool salda_iskljucena(const app::workspace& ws);

// The record numbers of the non-deleted postings on exactly `racun`, in
// record order. Their positions (1, 2, 3, ...) are the running numbers `rb1`
// by which the postings window of an account sums its running balance; they
// are kept in memory, never written into the shared postings.
platform::result<std::vector<uint32_t>> stavke_racuna(const app::workspace& ws,
                                                      std::string_view racun);

// The postings the index of the postings names for exactly `racun`, in
// record order, read only until a live one among them is found: those of
// stavke_racuna, perhaps with deleted ones and a few others, for the account
// card, which reads them all and keeps the live ones on the account; empty
// when the account has no live posting, as stavke_racuna is.
platform::result<std::vector<uint32_t>> kandidati_racuna(const app::workspace& ws,
                                                         std::string_view racun);

// Whether a non-deleted posting names exactly `racun`. In network mode the
// shared postings of the data folder are asked as well as the local copy, so
// that a posting another workstation made since the last refresh counts too.
platform::result<bool> ima_promet(app::workspace& ws, std::string_view racun);

}  // namespace registers
