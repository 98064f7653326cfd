// What the orders window "nalozi za plaćanje" computes and writes over the
// orders of its batch, without the window: the view, the total, the marks,
// the class chooser, the currency over the view, the payee from a partner,
// the log line of a move in the grid and the summary order.
//
// The window shows every order of the batch ("svi") or only the marked
// ones ("samo za ispis"). The view is the window's own: every other reader
// of `virman` sees the whole batch. The total, the marks, the currency and
// the summary work on the orders of the view.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "payments/virman.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace payments {

enum class pogled { svi, samo_za_ispis };

// The first entry of the class chooser: choosing it leaves every order
// unmarked.
inline constexpr const char* izaberite_razred = "izaberite razred";

// The orders of the view of batch `tip`, in table order.
platform::result<std::vector<uint32_t>> nalozi_pogleda(const app::workspace& ws,
                                                       std::string_view tip, pogled p);

// The sum of `iznos` over the orders of the view.
platform::result<platform::decimal> zbroj_pogleda(const app::workspace& ws, std::string_view tip,
                                                  pogled p);

// "označi sve" (`on`) and "odznači sve": every order of the view marked or
// unmarked.
platform::status oznaci_pogled(const app::workspace& ws, std::string_view tip, pogled p, bool on);

// The class chooser: every order of the view unmarked, then those whose
// `razred` is `razred` marked ("" the orders without a class, the one
// entry of a batch without classes). "izaberite razred" marks none.
platform::status oznaci_razred(const app::workspace& ws, std::string_view tip, pogled p,
                               std::string_view razred);

// The grid's tick: the mark of order `recno` stored at once.
platform::status oznaci_nalog(const app::workspace& ws, uint32_t recno, bool on);

// The currency field left with `karensi`: when it differs from the stored
// currency of order `tekuci`, it is written into every order of the view.
// Returns whether anything was written.
platform::result<bool> promijeni_valutu(const app::workspace& ws, std::string_view tip, pogled p,
                                        uint32_t tekuci, std::string_view karensi);

// The partner choice's list: every partner, its code as the register holds
// it, a blank, the first 28 characters of the name, a blank and the IBAN,
// in the picker's order (`kortrazi2uni`: the code's value or the name).
platform::result<app::pick_list> partneri_za_izbor(const app::workspace& ws);

// The payee of the shown order from partner `skom`: the four payee fields
// emptied, then filled from the partner's name, address, place and IBAN
// when it is found. Returns whether it was. Nothing is stored.
platform::result<bool> primatelj_partnera(const app::workspace& ws, std::string_view skom,
                                          virman& shown);

// "iznos:" as the window shows it: eight places before the decimal comma
// and two after it, the unused leading places as asterisks (123.45 is
// "*****123,45", a minus stands before the digits). An amount too large
// for eight places is shown whole.
std::string iznos_zvjezdice(const platform::decimal& iznos);

// What is typed into "iznos:" as an amount: the asterisks ignored, then
// as every amount box reads it (blank is 0); invalid_input with the
// message the user reads for a text that is no amount or one of more than
// eight places before the comma.
platform::result<platform::decimal> iznos_iz_teksta(std::string_view text);

// The log line of a move to order `recno` in the grid: "VIRMANN.Grid"
// and the order as stored, as the save line names it.
platform::status zabiljezi_pomak(const app::workspace& ws, uint32_t recno);

// --- The summary order ---------------------------------------------------

inline constexpr const char* ime_zbrojnog_naloga = "zbrojni_nalog.html";
// Rows of the list on one page.
inline constexpr int redova_zbrojnog = 14;

// A model as the summary writes it: "99" when the reference number is
// empty, else "00" when the model is, else the model as stored.
std::string model_zbrojnog(std::string_view model, std::string_view poziv);

// "ispis zbrojnog naloga": the summary of the orders of the view (marked
// or not) of batch `s`, written into the program folder as
// "zbrojni_nalog.html" (the previous one stays when the page cannot be
// finished). `datum_predaje` is the execution date shown in the window;
// the message identifier is that of the SEPA file "datoteka" would write
// for it (sepa.h). Returns the page's path.
platform::result<std::string> zbrojni_nalog(const app::workspace& ws, const serija_naloga& s,
                                            pogled p, platform::date datum_predaje);

}  // namespace payments
