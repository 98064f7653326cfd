// The register of contracts ("ugovori") and purchase orders
// ("narudžbenice"), one table `ugo` for both: the last two letters of a
// record's key `codedok` ("ug" or "na") tell its kind, and each list window
// shows one kind. Here are the records as the windows and dialogs edit them,
// the rows of a list, the number a new record is proposed, the writes of the
// dialogs and of cells typed over, the deletion and the search.
//
// Numbers are free text and not unique: a new record is proposed the
// highest number of its kind plus one, counting by the number a text begins
// with (invoices/offers/ponude.h, `brojcana_vrijednost`); an order's number is
// followed by a blank and the suffix `korsufnar`, which never counts.
// Deleted records are hidden everywhere and nothing here restores them; the
// invoices linked to a deleted record and an order's lines stay as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "data/as_read.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

enum class vrsta_ugovora { ugovor, narudzbenica };

// "ug" or "na".
std::string_view nastavak(vrsta_ugovora v);

// A record of `ugo` as the dialogs and windows work on it (`m.<field>`).
struct zapis_ugovora {
  uint32_t recno = 0;
  std::string codeugo, codedok, brojufa;
  int64_t brojtem = 0;
  platform::date datumtem;
  std::string imetem, skom, komitent, istek, napomena;
  platform::decimal iznos;
  std::string inicirao, odobrio;
  std::string codeugo1, brojnar, naponar;
  platform::date datumnar;
  // The record as it was read, for the save of an edit.
  data::as_read procitan;
};

// The record `recno` of `ugo`; not_found when it is deleted or gone.
platform::result<zapis_ugovora> procitaj_ugovor(const app::workspace& ws, uint32_t recno);

// The live records of kind `v` in the lists' order `korredtem`: 1 by number
// (the number a text begins with, then the text), 2 the same backwards, 3 by
// date, 4 by date backwards; records that sort alike stay in stored order.
platform::result<std::vector<uint32_t>> redovi_registra(const app::workspace& ws, vrsta_ugovora v,
                                                        int64_t korredtem);

// The number a new record of kind `v` is proposed: the highest over the live
// records of the kind plus one; an order's is followed by a blank and
// `korsufnar`.
platform::result<std::string> sljedeci_broj_zapisa(const app::workspace& ws, vrsta_ugovora v);

// "novi" (`noviprimka` for an order): the working values of a new record: the
// proposed number, a new key (eight characters of a new unique name and the
// kind's two letters) in `codeugo` and `codedok`, today, `korkontakt` as
// initiator and `kordisa` as approver, everything else empty.
platform::result<zapis_ugovora> novi_ugovor(const app::workspace& ws, vrsta_ugovora v);

// The values of the activity-log lines: key, number, date, description,
// two blanks, partner name and amount, the texts trimmed.
std::string dnevnik_zapisa(const zapis_ugovora& z);

// "OK" of "novi ugovor" ("nova narudžbenica"): logs "UGO.NOVI" ("NAR.Novi")
// whatever comes next; with an empty number stores nothing and returns 0,
// else inserts the record (the partner code trimmed) and returns it.
platform::result<uint32_t> upisi_novi_zapis(const app::workspace& ws, vrsta_ugovora v,
                                            const zapis_ugovora& z);

// "OK" of "ugovor" ("narudžbenica"): false with an empty number (nothing
// written, the dialog stays open). Otherwise, under the record's lock,
// writes the dialog's fields and logs "UGO.SPREMI" ("NAR.Spremi"), an
// order without `istek`. not_found when the record was deleted meanwhile,
// locked when another user changed it since it was read (nothing written
// either way).
platform::result<bool> upisi_izmjenu_zapisa(const app::workspace& ws, vrsta_ugovora v,
                                            const zapis_ugovora& z);

// The question of "briši": "Zaista želite poništiti 12 ?".
std::string pitanje_brisanja_zapisa(const zapis_ugovora& z);
// "briši" answered "Da": logs "UGO.BRIŠI" ("UGO.NAR" for an order) and
// marks the record deleted; nothing else changes.
platform::status brisi_ugovor(const app::workspace& ws, vrsta_ugovora v, uint32_t recno);

// A cell of the list typed over: "brojufa" and "imetem" as typed, "iznos"
// an amount (blank is zero; a point or a comma before the decimals). No log
// line. invalid_input for an amount that is not one.
platform::status upisi_celiju_zapisa(const app::workspace& ws, uint32_t recno,
                                     std::string_view polje, std::string_view tekst);

// The line the list logs when its cursor reaches a row: "UGO.Grid" with the
// row's values for the contracts; for the orders "NAR.Spremi" with `z`, the
// order a button of the window handled last.
platform::status zabiljezi_redak(const app::workspace& ws, vrsta_ugovora v, const zapis_ugovora& z);

// F3: among the live records of kind `v`, those whose number holds the
// digits of `broj` when it is not 0, else those dated `datum` when it is
// set, else every order and the contracts whose number counts as 0; by
// number. Each hit's text: the number, a blank and the date.
struct pogodak_zapisa {
  std::string tekst;
  uint32_t recno = 0;
};
platform::result<std::vector<pogodak_zapisa>> trazi_zapise(const app::workspace& ws,
                                                           vrsta_ugovora v, int64_t broj,
                                                           const platform::date& datum);

}  // namespace invoices
