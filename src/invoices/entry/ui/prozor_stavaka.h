// What the lines windows of an invoice and of an offer share: the grid's
// columns (the net price and rate columns for a VAT payer only) and its
// settings, showing the lines of one document again, "vrh" and "dno", the
// two template file dialogs and the two template steps. `tablica` names the
// lines' table.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/grid.h"
#include "app/workspace.h"
#include "invoices/books/fakture.h"

class QObject;
class QString;
class QWidget;

namespace app::ui {
class entry_grid;
class record_grid_model;
}  // namespace app::ui

namespace invoices::ui {

// The lines grid `grid` on the lines table `t`: its columns, one cell at a
// time, typing edits it, the name taking the room left; `polja` gets each
// shown column's field. The model (owned by `parent`; none when the table
// did not open) writes a typed cell through `edit` and gives its errors to
// `failed`.
app::ui::record_grid_model* postavi_grid_stavaka(
    QObject* parent, app::ui::entry_grid* grid,
    const platform::result<std::shared_ptr<platform::dbf::table>>& t, bool pdv,
    std::vector<std::string>& polja,
    std::function<platform::status(uint32_t recno, int column, const QString& text)> edit,
    std::function<void(const platform::status&)> failed);

// Shows the lines of `codekir` again; none after an error (given to `failed`).
std::optional<std::vector<linija_fakture>> prikazi_stavke(
    const app::workspace& ws, std::string_view codekir, std::string_view tablica,
    app::ui::record_grid_model* model, const std::function<void(const platform::status&)>& failed);

// "vrh": the first line; "dno": the last, whose name becomes the remembered one.
void na_vrh(app::ui::entry_grid* grid, app::ui::record_grid_model* model);
void na_dno(const app::workspace& ws, std::string_view codekir, std::string_view tablica,
            app::ui::entry_grid* grid, app::ui::record_grid_model* model);

// Cell `polje` of line `recno` of `codekir` typed as `typed`: the name and
// the unit as typed (leaving the unit of a named line makes that name the
// remembered one); an amount (blank: zero; a point or a comma before the
// decimals) works the line out again, a rate is a whole number from 0 to
// 99. `procedura` is the step an amount is written in. True: the amounts
// changed and were written.
platform::result<bool> upisi_celiju_stavke(app::workspace& ws, std::string_view codekir,
                                           std::string_view tablica, uint32_t recno,
                                           const std::string& polje, const std::string& typed,
                                           bool pdv, const char* procedura);

// The file dialogs of "spremi kao predložak" and "učitaj iz predloška"
// (none: cancelled).
std::optional<std::string> ime_predloska_za_spremanje(QWidget* parent,
                                                      const std::string& predlozeno);
std::optional<std::string> ime_predloska_za_ucitavanje(QWidget* parent);

// "spremi kao predložak": the lines go to a scratch file first, then to the
// file `ime_za_spremanje` gives (offered as `kupac`.pred); the scratch file
// goes either way.
void spremi_predlozak_stavaka(
    app::workspace& ws, std::string_view codekir, std::string_view tablica,
    const std::string& kupac,
    const std::function<std::optional<std::string>(const std::string&)>& ime_za_spremanje,
    const std::function<void(const platform::status&)>& failed);

// "učitaj iz predloška" from file `datoteka`: the line to stand on after it,
// `current` if it is still there, else the first (0: none); nothing after
// an error (given to `failed`).
std::optional<uint32_t> ucitaj_predlozak_stavaka(
    app::workspace& ws, std::string_view codekir, std::string_view tablica,
    const std::string& datoteka, uint32_t current,
    const std::function<void(const platform::status&)>& failed);

}  // namespace invoices::ui
