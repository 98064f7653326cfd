// What the line grids of the plans and budgets share: the funding-source
// names and tick columns, the amount cells, the legend and totals under a
// grid and the account picker over the rows offered.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/pick_lists.h"
#include "app/ui/grid.h"
#include "app/workspace.h"
#include "plan/proracun_redovi.h"
#include "platform/decimal.h"
#include "platform/status.h"

class QBoxLayout;
class QGridLayout;
class QLabel;
class QString;
class QWidget;

namespace plan::ui {

// The name of funding source k (1..12), the setting `korfpl01` ...
const std::string& ime_izvora(const app::workspace& ws, int k);
// An amount as the line grids show it: "1.234,56", zero blank.
QString iznos_celije(const platform::decimal& d);

// The column of funding-source tick k ("01" ... "12"): "X" where the row's
// field `kvacica(k)` is set, typed in place.
app::ui::grid_column stupac_kvacice(int k);
// An amount column of field `polje` under `header`, typed in place.
app::ui::grid_column stupac_iznosa(const QString& header, const char* polje);
// The column "naziv": the chart's name of the row's account `racun`.
app::ui::grid_column stupac_naziva(const app::workspace& ws, int width);
// Whether the text typed into a tick cell sets the tick.
bool kvacica_upisana(const QString& text);
// The amount typed into a cell, refused with a Croatian message when it has
// more than `znamenke` digits before the comma.
platform::result<platform::decimal> upisani_iznos(const QString& text, int znamenke);

// A total under the grid, "0" until set, added to `row`.
QLabel* zbroj(QWidget* parent, QBoxLayout* row);
// The legend "01 - name" ... "12 - name" of the funding sources, four to a
// row of `into`; `napisi_legendu` sets its texts again.
std::array<QLabel*, 12> legenda_izvora(QWidget* parent, QGridLayout* into,
                                       const app::workspace& ws);
void napisi_legendu(const std::array<QLabel*, 12>& legenda, const app::workspace& ws);

// The accounts `ponude` as the picker list `arkpl`, then the universal
// picker of `kind`: the account chosen, trimmed, or empty for none.
std::string odaberi_racun(QWidget* parent, app::workspace& ws, const std::vector<ponuda>& ponude,
                          int kind);
// The picker of `kind` over `lista` (one empty row when it is empty): the
// code chosen, trimmed, or empty for none.
std::string odaberi(QWidget* parent, app::workspace& ws, app::pick_list& lista, int kind,
                    const std::string& pozicija = {});

}  // namespace plan::ui
