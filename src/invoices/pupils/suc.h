// The data sets of the pupils' ledger program ("saldakonti učenika", short
// "suc") as the bulk invoicing reads them: the bill runs, their charges,
// the services, the pupils, the contracts and the subsidy kinds, six
// tables in a folder of that program's own (data set 1 in `korputsuc`,
// data set 2 in `korputsuc2`).
//
// An outgoing invoice made from a bill run names the run in `codesuc`; a
// run counts as taken over while a live invoice of any book names it, and
// its mark `prehiceno` in the pupils' table is set to say so each time the
// summed transfer is started. A run whose service is not in the services
// table is never offered.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/workspace.h"
#include "data/sibling.h"
#include "platform/date.h"
#include "platform/status.h"

namespace invoices {

// The names the tables of a data set are opened under.
inline constexpr std::string_view suc_racun = "RACUN";      // racun.dbf, the bill runs
inline constexpr std::string_view suc_obracun = "OBRACUN";  // obracun.dbf, the charges
inline constexpr std::string_view suc_tecaj = "TECAJ";      // tecaj.dbf, the services
inline constexpr std::string_view suc_ljudi = "LJUDI";      // ljudi.dbf, the pupils
inline constexpr std::string_view suc_ugo = "SUCUGO";       // ugo.dbf, the contracts
inline constexpr std::string_view suc_subv = "SUCSUBV";     // subv.dbf, the subsidy kinds

// The folder of data set `skup` (1 or 2), tidied (data/sibling.h).
std::string mapa_suc(app::workspace& ws, int skup);

// A data set with the tables a button opened.
struct suc {
  int skup = 1;
  std::string mapa;
  data::sibling_set tablice;
};

// Opens the tables `imena` of data set `skup`, in the order subsidy kinds,
// contracts, pupils, bill runs, charges, services. Nothing (no data set)
// when the folder is not set or holds no bill-run file: the button then
// does nothing. not_found naming a missing other file.
platform::result<std::optional<suc>> otvori_suc(app::workspace& ws, int skup,
                                                std::initializer_list<std::string_view> imena);

// A service of the pupils' program.
struct usluga_suc {
  std::string imetec, racun1, racun9, racun, soje, pozicija;
};
// The services by code (the first record of a code), codes without
// trailing blanks.
using usluge_suc = std::map<std::string, usluga_suc, std::less<>>;
platform::result<usluge_suc> usluge(suc& s);

// A bill run as the run lists and the selection show it: the text (the
// number right-aligned in ten characters, a blank, the date, a blank, the
// service's name), the run's code, number and date; `dali` the tick of the
// summed transfer's selection.
struct obracun_suc {
  std::string tekst, codedok;
  int64_t brojrac = 0;
  platform::date datrac;
  bool dali = true;
};

std::string tekst_obracuna(int64_t brojrac, const platform::date& datrac, std::string_view imetec);

// The codes of bill runs the live invoices of `kir` name in `codesuc`,
// in every book, without trailing blanks.
using kodovi_suc = std::unordered_set<std::string>;
platform::result<kodovi_suc> preuzeti_obracuni(const app::workspace& ws);

// The run list of the single transfer: every run whose service is found,
// by number, then date, the highest first.
platform::result<std::vector<obracun_suc>> svi_obracuni(suc& s);

// The run list of the removal and the print: each run an invoice names,
// once (the first run with that code), in the same order.
platform::result<std::vector<obracun_suc>> obracuni_s_racunima(const app::workspace& ws, suc& s);

// The summed transfer's start: `prehiceno` set on the first run of each
// code an invoice names and cleared on every other (written only where it
// changes, record by record), then the runs not taken over whose service
// is found, ticked, by number ascending.
platform::result<std::vector<obracun_suc>> obracuni_za_zbrojno(const app::workspace& ws, suc& s);

// The chosen row of a run list (`ii_n`, counted from 1): nothing when the
// position lies outside the list or the row has no code.
std::optional<obracun_suc> odabrani_obracun(const std::vector<obracun_suc>& popis, int ii_n);

// The live invoices of every book that name the run `codedok`.
platform::result<size_t> racuni_obracuna(const app::workspace& ws, std::string_view codedok);

}  // namespace invoices
