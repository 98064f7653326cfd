// The payer and payee book `plati`: a small address book of the parties of
// payment orders, in the data folder, shared by every user of the data set.
// Entry "1" is the own firm; the start-up makes it again from the settings
// whenever no live entry has that code.
//
// Codes are unique among the live entries, compared without the blanks
// around them. Deleted entries stay in the table, stamped with `datdel`,
// and nothing restores them; their codes are free again. Nothing else in
// the program refers to the codes.
//
// Besides keeping the entries, the book copies one onto the orders of the
// open batch that the orders window shows and that are marked for
// printing, as their payer or as their payee.
//
// Refusals come back as statuses whose message the window shows as it is
// (invalid_input, duplicate_key, not_found); other kinds go to the error
// handler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/confirm.h"
#include "app/workspace.h"
#include "data/as_read.h"
#include "platform/status.h"

namespace payments {

// One entry as the dialogs edit it; texts without the blanks that pad them.
struct platitelj {
  std::string splat;                      // "šifra:"
  std::string nalnaz1, nalnaz2, nalnaz3;  // "naziv:" and two more lines
  std::string naliban;                    // "IBAN:"
  // The record as procitaj_platitelja read it: an edit is saved only over that.
  data::as_read procitan;
};

inline constexpr const char* prazna_sifra = "Prazna šifra.";
inline constexpr const char* sifra_postoji_platitelja = "Šifra već postoji.";
inline constexpr const char* ime_ispisa_platitelja = "platitelji.html";

// The live entries in code order (the codes right-aligned: 2 before 10),
// as record numbers.
platform::result<std::vector<uint32_t>> platitelji(const app::workspace& ws);

// The live entry at record `recno`; not_found for a deleted one.
platform::result<platitelj> procitaj_platitelja(const app::workspace& ws, uint32_t recno);

// The log line of an entry after its action text: the code, the three
// lines and the IBAN, each trimmed, after a blank.
std::string za_dnevnik(const platitelj& p);

// "novi": the proposed code, the highest numeric value of the live entries'
// codes plus one (a code's value is that of its leading digits, 0 when it
// has none); appends "VIRMAN.PLATITELJI.NOVI". The dialog starts with this
// code and empty lines.
platform::result<std::string> predlozi_platitelja(const app::workspace& ws);

// "OK" of `noviplat`: appends the entry with its code trimmed, logging
// "VIRMAN.PLATITELJI.NOVI" with its data. Refused, with nothing written: an
// empty code (invalid_input, empty message: the dialog just stays); a code
// a live entry has (duplicate_key `sifra_postoji_platitelja`); a text the
// table cannot hold. Returns the new record's number.
platform::result<uint32_t> dodaj_platitelja(const app::workspace& ws, const platitelj& p);

// "OK" of `editplat`: writes `p` (code trimmed) into the live entry at
// `recno`, whose code was `stari`, and logs "VIRMAN.PLATITELJI.SPREMI" with
// the new data. Refused, with nothing written: an empty code (invalid_input
// `prazna_sifra`); a changed code that another live entry has
// (duplicate_key); the entry deleted or recoded meanwhile (not_found).
platform::status spremi_platitelja(const app::workspace& ws, uint32_t recno, std::string_view stari,
                                   const platitelj& p);

// The grid's "naziv" typed in place: written at once, not logged.
platform::status uredi_naziv_platitelja(const app::workspace& ws, uint32_t recno,
                                        std::string_view nalnaz1);

// The question of "briši": "Zaista želite poništiti " + the name + " ?".
std::string pitanje_brisanja_platitelja(const platitelj& p);

// "briši": after "Da", stamps `datdel` today, logs "VIRMAN.BRIŠI" with the
// entry's data and marks it deleted. Returns whether it was deleted.
platform::result<bool> brisi_platitelja(const app::workspace& ws, app::confirmer& c,
                                        uint32_t recno);

enum class strana_naloga { platitelj, primatelj };

// "promjeni platitelja na virmanima" / "promjeni primatelja na virmanima":
// logs the action with the entry's data, then writes the entry's name
// lines and IBAN into the payer (`nalnaz1`..`nalnaz3`, `naliban`) or the
// payee (`primaoc1`..`primaoc3`, `par_iban`) of every marked order of the
// orders window's view: batch `tip`, only its marked orders when
// `samo_oznaceni`. No other field changes. Returns the number of orders
// written.
platform::result<size_t> prepisi_na_naloge(const app::workspace& ws, uint32_t recno,
                                           strana_naloga s, std::string_view tip,
                                           bool samo_oznaceni);

// "ispiši" of `kplat`: saves the settings, then writes "platitelji.html"
// into the program folder (every live entry in code order, the rules
// `korcrte`) and puts its name into `korexcel`. Returns the page's path.
platform::result<std::string> ispis_platitelja(app::workspace& ws);

}  // namespace payments
