// An OPZ-STAT-1 report as the tax authority's e-form `ObrazacOPZ` 1.0 (the
// frame: tax/eobrazac.h): "opzstat1" + the report's `d4` as yyyymmdd +
// ".xml".
//
// `Zaglavlje`: the period `d3` to `d4`; the taxpayer (`koroib`, `korime1`,
// the address `kormjesto`, `korime2` and the house number `korime2b`, "15"
// when that is empty, and `kormail`); who compiled the report, from the
// head of accounting `korkontakt` (sastavljac_opz), with the telephone and
// fax (telefon_opz) and `kormail`; `NaDan` the report's `d1` and
// `NisuNaplaceniDo` its `d2`. The optional telephone, fax and e-mail
// elements are left out when they are empty: the schema takes no empty one.
// `Tijelo`: one `Kupac` per customer of the ticked rows, in the order of
// the customers' codes as texts, numbered from 1 (`K1`), with the
// partner's OIB and name, its sums `K5` to `K9` and its invoices `Racun`
// in the order of the rows; then the form's totals and two fixed zeros.
// Rows without a customer are not written. `R5` counts the days from the
// due date to `d2`; an invoice not yet due then is 0 days late (the schema
// takes no negative count).
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "settings_record/record.h"
#include "tax/eobrazac.h"
#include "tax/opzstat.h"
#include "tax/opzstat_redovi.h"

namespace tax {

// "opzstat120190331.xml".
std::string ime_datoteke_opz(platform::date d4);

// The head of accounting `korkontakt` split at its first blank: the first
// name before it, the surname after it (the whole text when there is no
// blank), each trimmed; an empty first name is "abc", an empty surname
// "123".
struct sastavljac {
  std::string ime, prezime;
};
sastavljac sastavljac_opz(std::string_view korkontakt);

// A telephone or fax number as the form writes it: a number without
// "+385" becomes "+385" and the trimmed number without its first
// character (the leading 0), without "-", "/" and blanks; one with "+385"
// stays as typed but for its blanks. Empty for an empty number.
std::string telefon_opz(std::string_view broj);
// `korfax` so, or the telephone when it is empty.
std::string fax_opz(const settings::record& k);

// Days late on `d2` of an invoice due on `r4`: 0 when not yet due or
// either date is empty.
int64_t dana_kasnjenja(platform::date r4, platform::date d2);

struct kupac_opz {
  std::string skom, oib, naziv;  // trimmed; empty for a partner not found
  std::vector<redak_opz> racuni;
  platform::decimal k5, k6, k8;
  platform::decimal k7() const { return k5 + k6; }
  platform::decimal k9() const { return k5 + k6 - k8; }
};

struct obrazac_opz {
  izvjesce_opz izvjesce;
  std::vector<kupac_opz> kupci;
  platform::decimal r6, r7, r9;  // the form's totals
};

// The customers and sums of report `o` from its ticked rows.
platform::result<obrazac_opz> sastavi_obrazac_opz(const app::workspace& ws, const izvjesce_opz& o);

// The form's bytes.
std::string datoteka_opz(const obrazac_opz& o, const settings::record& k, const metapodaci& m);

// One Croatian sentence for each value the authority's schema would refuse:
// the header's (provjera_zaglavlja.h), a form without a customer, and per
// invoice an invoice number shorter than two characters, a missing date or
// due date, a negative amount, a customer without a name, and a customer's
// OIB that is not eleven digits (K2 names the number an OIB) or fails its
// check digits, named with the customer's code and name.
std::vector<std::string> nedostaci_opz(const obrazac_opz& o, const settings::record& k);

struct ishod_opz {
  std::string put;  // the file in the program folder
  std::vector<std::string> nedostaci;
};

// "snimi datoteku": saves the settings when `korime1` is set, then writes
// the form of report `o` into the program folder.
platform::result<ishod_opz> pisi_datoteku_opz(const app::workspace& ws, const izvjesce_opz& o);

}  // namespace tax
