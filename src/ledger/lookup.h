// The lookup engine of the pickers (`trazi2`): the caller names the field to
// fill by a field code (`john`), the engine rebuilds the pick list of that
// field's register, opens the universal picker, and writes the chosen code
// (and for some fields the name) where the code says: a column of the
// current posting (with its shared copy in network mode), a working variable
// of an invoice or order window, an account of the counter-posting tables
// `pr169` and `pr42`, or a setting of the pupils' service postings
// (`trazi2b`). A third entry serves the partner of a contract through the
// partner search picker.
//
// The lists are rebuilt from the registers at every call, so a record added
// a moment before is offered at once. Their order follows `kortrazi2uni`: 1
// by code (units and partners by the numeric value of the code, accounts and
// positions by its text), 2 by name in Croatian letter order. Account lists
// hold only the accounts longer than `korminnivo` + 2 characters, and a
// class list only the accounts of that class.
//
// The pickers themselves are windows; the engine takes them as functions
// that are asked for the field code's list and answer with the row chosen
// (code and name), or nothing.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/pick_lists.h"
#include "app/workspace.h"
#include "platform/status.h"

namespace ledger {

// The lists the field codes fill.
enum class popis { nema, racuni, jedinice, komitenti, pozicije };

// Where an answer goes.
enum class odrediste { nista, promet, varijable, pr169, pr42, postavke, pogodius };

// What one field code means.
struct kod_izbora {
  popis lista = popis::nema;
  char klasa = 0;     // accounts of this class only; 0 all
  bool iban = false;  // the partner list ends with the IBAN whatever the caller asks
  odrediste kamo = odrediste::nista;
  std::string polje;  // the field, variable or setting written ("racun", "racund9", "konto1")
};

// The codes of `trazi2` (2 to 5, 9, 11 to 52 with 1000 to 3000 added, 131
// to 138, 1691
// to 1699, 9996, 9997) and of `trazi2b` (226, 324 to 329, 428, 528). A code
// the engine does not know fills no list and writes nothing.
kod_izbora kod_trazi2(int john);
kod_izbora kod_trazi2b(int john);

// The pick lists (`arkpl`, `aroje`, `ardob`, `arpoz`), in the order of
// `kortrazi2uni`. A register without rows gives one empty row. The partner
// list ends each row with the OIB, or the IBAN when `iban`.
app::pick_list lista_racuna(const app::workspace& ws, char klasa = 0);
app::pick_list lista_jedinica(const app::workspace& ws);
app::pick_list lista_komitenata(const app::workspace& ws, bool iban);
app::pick_list lista_pozicija(const app::workspace& ws);

// Where the caller stands.
struct mjesto_izbora {
  // The field code of the field in focus (`john`): `kod_trazi2` or
  // `kod_trazi2b`.
  int kod = 0;
  uint32_t promet = 0;  // the current posting (codes 2 to 5)
  // The working variables of the calling window by name ("skom",
  // "komitent", "racund1" ...), which it then shows and saves itself.
  std::map<std::string, std::string>* varijable = nullptr;
  uint32_t pr169 = 0, pr42 = 0;  // the current rows of the settings grids
  // The current row of `pogodius` (code 226); 0 with `varijable`: the
  // caller's own row, which takes the code from "skom" there.
  uint32_t pogodius = 0;
  // `komizboroibiban`: 1 the partner list shows the OIB, 2 the IBAN.
  int komizboroibiban = 1;
};

struct ishod_izbora {
  bool izabrano = false;
  std::string polje;        // what was written
  std::string old_codepro;  // `trazi2`: the line the grid returns to
  // Where the caller puts the focus: the column of the settings grid
  // ("konto9"), "OK" for the order and contract windows, empty otherwise.
  std::string fokus;
};

// The universal picker `trazi2uni`.
using birac = app::picker;

// `trazi2` for the field code `m.kod`. The posting
// answers are written through the mirror as a typed cell ("Greška 4." when
// the shared line is missing, "Greška 5." when the shared file is). A unit
// or account picked gets its name from the register. Without a picker
// (an empty function) nothing is chosen.
platform::result<ishod_izbora> trazi2(app::workspace& ws, const mjesto_izbora& m, const birac& b);

// `trazi2b`: the pupils' service settings and the pupils' contract partner.
// With the field code 0 no list is filled and no picker opens.
platform::result<ishod_izbora> trazi2b(app::workspace& ws, const mjesto_izbora& m, const birac& b);

// The partner search of a contract (`trazi2` of the voucher program, codes
// 9998 and 9999): the list `artrazi` of every partner (name, collated name,
// code) in Croatian name order, the picker `trazi2kom` over it, and the
// answer in the working `skom` and `komitent` (the register's own name).
struct red_trazenja {
  std::string komitent, kljuc, skom;
};
std::vector<red_trazenja> artrazi(const app::workspace& ws);
using birac_komitenta = std::function<std::optional<app::pick_answer>(
    app::workspace&, const std::vector<red_trazenja>&)>;
platform::result<ishod_izbora> trazi2_ugovora(app::workspace& ws,
                                              std::map<std::string, std::string>& varijable,
                                              const birac_komitenta& b);

}  // namespace ledger
