/*
 * Builds the columns, cell texts, legend and account picker that line grids are put together from.
 * Column builders return descriptions whose lambdas read a record when a cell's text is asked for,
 * while two parsers turn typed text back into a tick or a checked amount. Source names come from
 * the workspace settings, and the picker helpers pass their rows to a window looked up in the
 * workspace's registry.
 */
#include "plan/ui/stavke_mreze.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

#include <cstdio>

#include "app/texts.h"
#include "app/ui/lent_windows.h"
#include "app/ui/qt_text.h"
#include "ledger/grid.h"
#include "platform/text.h"
#include "registers/kpl.h"

namespace plan::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using platform::decimal;

// `k` must be 1 to 12, as it is not checked before indexing. The reference points into the
// workspace's settings, so it follows later changes to them.
const std::string& ime_izvora(const app::workspace& ws, int k) {
  const std::string* imena[] = {
      &ws.settings.korfpl01, &ws.settings.korfpl02, &ws.settings.korfpl03, &ws.settings.korfpl04,
      &ws.settings.korfpl05, &ws.settings.korfpl06, &ws.settings.korfpl07, &ws.settings.korfpl08,
      &ws.settings.korfpl09, &ws.settings.korfpl10, &ws.settings.korfpl11, &ws.settings.korfpl12};
  return *imena[k - 1];
}

QString iznos_celije(const decimal& d) { return d.is_zero() ? QString() : q(app::zarez(d)); }

app::ui::grid_column stupac_kvacice(int k) {
  char h[4];
  std::snprintf(h, sizeof h, "%02d", k);
  // Captured by value below, so the column keeps its own copy of the field name.
  const std::string polje = kvacica(k);
  return {.header = h,
          .text =
              [polje](const dbf::record_view& r) {
                // A negative index means the record has no such field; the cell then stays blank.
                const int f = r.fields().find(polje);
                return f >= 0 && r.flag(f) ? QString("X") : QString();
              },
          .editable = true,
          .align = Qt::AlignCenter,
          .width = 2};
}

// The lambda keeps the pointer `polje`, not its text, so pass a string literal or one that
// outlives the column.
app::ui::grid_column stupac_iznosa(const QString& header, const char* polje) {
  return {.header = header,
          .text =
              [polje](const dbf::record_view& r) {
                const int f = r.fields().find(polje);
                return f < 0 ? QString() : iznos_celije(r.number(f));
              },
          .editable = true,
          .align = Qt::AlignRight | Qt::AlignVCenter,
          .width = 15,
          .amount = true};
}

// The column refers to `ws`, which must outlive it.
app::ui::grid_column stupac_naziva(const app::workspace& ws, int width) {
  return {
      .header = "naziv",
      .text =
          [&ws](const dbf::record_view& r) {
            return q(platform::trim(registers::kojiracun(ws, r.text(r.fields().find("racun")))));
          },
      .width = width};
}

// Anything but blank, "F", "f" or "0" counts as a tick, so "x", "1" and even "n" set it.
bool kvacica_upisana(const QString& text) {
  const QString t = text.trimmed();
  return !t.isEmpty() && t != "F" && t != "f" && t != "0";
}

platform::result<decimal> upisani_iznos(const QString& text, int znamenke) {
  auto d = ledger::iznos_iz_teksta(app::ui::s(text));
  if (!d) return d.error();
  // An exclusive bound on both signs: with 8, 99.999.999,99 passes and 100.000.000 is refused. Any
  // value other than 8 means nine digits.
  const decimal granica(znamenke == 8 ? 100000000 : 1000000000);
  if (!(*d < granica) || !(*d > -granica))
    return platform::status(platform::error_kind::invalid_input,
                            std::string("Iznos smije imati najviše ") +
                                (znamenke == 8 ? "osam" : "devet") + " znamenki prije zareza.");
  return *d;
}

QLabel* zbroj(QWidget* parent, QBoxLayout* row) {
  auto* z = new QLabel("0", parent);
  z->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  z->setMinimumWidth(130);
  row->addWidget(z);
  return z;
}

std::array<QLabel*, 12> legenda_izvora(QWidget* parent, QGridLayout* into,
                                       const app::workspace& ws) {
  std::array<QLabel*, 12> legenda{};
  for (int k = 1; k <= 12; ++k) {
    legenda[static_cast<size_t>(k - 1)] = new QLabel(parent);
    // Source 5 lands in row 1, column 0.
    into->addWidget(legenda[static_cast<size_t>(k - 1)], (k - 1) / 4, (k - 1) % 4);
  }
  napisi_legendu(legenda, ws);
  return legenda;
}

void napisi_legendu(const std::array<QLabel*, 12>& legenda, const app::workspace& ws) {
  for (int k = 1; k <= 12; ++k) {
    char h[8];
    std::snprintf(h, sizeof h, "%02d - ", k);
    legenda[static_cast<size_t>(k - 1)]->setText(q(h + platform::trimmed(ime_izvora(ws, k))));
  }
}

std::string odaberi_racun(QWidget* parent, app::workspace& ws, const std::vector<ponuda>& ponude,
                          int kind) {
  // The list is the workspace's own, so each call replaces its previous rows.
  ws.arkpl.clear();
  for (const auto& p : ponude) {
    std::string code = p.racun;
    // Padding to ten characters aligns the names after the codes; a longer code is cut.
    code.resize(10, ' ');
    ws.arkpl.push_back({code + p.imerac, code});
  }
  return odaberi(parent, ws, ws.arkpl, kind);
}

std::string odaberi(QWidget* parent, app::workspace& ws, app::pick_list& lista, int kind,
                    const std::string& pozicija) {
  // The blank row stays in the caller's list. Choosing it gives the same empty answer as
  // cancelling or finding no picker window.
  if (lista.empty()) lista.push_back({std::string(), std::string()});
  const auto* open = ws.windows.find(app::ui::picker_window_name);
  if (!open) return {};
  auto answer = (*open)(parent, ws, {.kind = kind, .pozicija = pozicija});
  if (!answer) return {};
  return platform::trimmed(answer->code);
}

}  // namespace plan::ui
