/*
 * Lets the user work through open items and post them into an open voucher. traziotv() checks that
 * the voucher may be written to, runs the open-items engine and opens ktraziotv over the table it
 * made. There a change of class, order or filter goes through refilter(), whose result in shown_
 * is the one list of rows that the grid, the marking, the print and the posting share. Ticks and
 * edits go to the work table, and upisi() passes the shown rows on for posting and closes the
 * window when that succeeds.
 */
#include "ledger/ui/ktraziotv.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/texts.h"
#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/grid.h"
#include "app/ui/keys.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/tick_model.h"
#include "app/workspace.h"
#include "ledger/ispis_temeljnice.h"
#include "ledger/kotv.h"
#include "ledger/otv.h"
#include "ledger/tem.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using app::ui::s;
using platform::status;

namespace {

// The position filter keeps its text from one opening to the next.
std::string& trazi_pozicija() {
  // The filter box is bound to this string by reference, so the string must outlive the window; a
  // local static lasts until the program ends.
  static std::string s;
  return s;
}

// The values are column positions, so their order must match the list of grid columns in the
// constructor; polje_stupca() and the current cell set in refilter() rely on it.
enum stupci {
  c_oznaka,
  c_konto,
  c_ufa,
  c_ifa,
  c_skom,
  c_komitent,
  c_datum,
  c_duguje,
  c_potrazuje,
  c_knjiga,
  c_broj,
  c_jedinica,
  c_pozicija,
  c_napomena
};

// Maps a grid column to the field an edit writes. Columns without a case, such as the partner name
// or the date, give nullopt, and the edit handler then writes nothing.
std::optional<polje_otv> polje_stupca(int column) {
  switch (column) {
    case c_konto:
      return polje_otv::racun;
    case c_ifa:
      return polje_otv::ifaufa;
    case c_duguje:
      return polje_otv::dugotv;
    case c_potrazuje:
      return polje_otv::pototv;
    case c_knjiga:
      return polje_otv::vrstakur;
    case c_broj:
      return polje_otv::brfakture;
    case c_jedinica:
      return polje_otv::soje;
    case c_pozicija:
      return polje_otv::pozicija;
    default:
      return std::nullopt;
  }
}

}  // namespace

// --- kotv ----------------------------------------------------------------------

kotv::kotv(app::workspace& ws, dbf::table& radna, std::vector<uint32_t> redovi,
           app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::ispis_liste(
          ws, ws.settings.korpr_kotv,
          [&ws, &radna, redovi = std::move(redovi)] { return ispis_otvorenih(ws, radna, redovi); },
          messages, viewer, parent) {}

// --- ktraziotv -----------------------------------------------------------------

ktraziotv::ktraziotv(app::workspace& ws, std::shared_ptr<dbf::table> radna, ulaz_ktraziotv u,
                     app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : prozor_trazenja(ws, std::move(radna), messages, viewer, parent),
      u_(std::move(u)),
      imena_(ws) {
  setWindowTitle("otvorene stavke");
  auto* layout = new QVBoxLayout(this);

  auto* top = red_dokumenta(u_.nazivold, u_.datumold);
  auto* class_row = new QHBoxLayout;
  classes_ = app::ui::option_group(this, class_row, "", {"1", "2", "9", "sve"},
                                   ws_.settings.korfilterotv, 4);
  top->addLayout(class_row);
  dodaj_poredak(top, arporotv());
  layout->addLayout(top);

  auto* filters = new QHBoxLayout;
  // Unlike the position filter, this one starts empty at each opening: the static string outlives
  // the box bound to it and is cleared before the box is made.
  static std::string trazi_c;
  trazi_c.clear();
  filters->addWidget(new QLabel("filter:", this));
  partner_ = new app::ui::text_box(trazi_c, 60, this);
  filters->addWidget(partner_, 2);
  filters->addWidget(new QLabel("filter:", this));
  position_ = new app::ui::text_box(trazi_pozicija(), 20, this);
  filters->addWidget(position_, 1);
  filters->addWidget(app::ui::tick(this, "kod upisa IFA ne upisuju se knjiženja 9 i 6 već samo 1",
                                   ws_.settings.korne96negosamo1));
  layout->addLayout(filters);

  const dbf::layout& l = radna_->fields();
  const int mark = l.find("printaj1");
  const auto marked = oznaceni(mark);
  const auto amount = iznos;
  // Builds a formatter for a number field that leaves the cell empty for 0 and shows 152 as 152.
  // The inner lambda keeps only the pointer to the field name, so the name must be a string
  // literal or live as long as the grid.
  auto link = [](const char* field) {
    return [field](const dbf::record_view& r) {
      const int64_t v = r.whole(r.fields().find(field));
      return v == 0 ? QString() : QString::number(v);
    };
  };
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  std::vector<app::ui::grid_column> columns = {
      {" ?", "printaj1", {}, true, Qt::AlignCenter, 3, marked},
      {"konto", "racun", {}, true, Qt::AlignLeft | Qt::AlignVCenter, 0, marked},
      {"ufa", "ufaifa", link("ufaifa"), false, right, 0, marked},
      {"ifa", "ifaufa", link("ifaufa"), true, right, 0, marked},
      {"", "skom", {}, false, Qt::AlignLeft | Qt::AlignVCenter, 0, marked},
      {"komitent", "",
       [this](const dbf::record_view& r) {
         return q(imena_.komitent(r.text(r.fields().find("skom"))));
       },
       false, Qt::AlignLeft | Qt::AlignVCenter, 24, marked},
      {"datum", "datum",
       [](const dbf::record_view& r) { return q(r.day(r.fields().find("datum")).to_string()); },
       false, Qt::AlignLeft | Qt::AlignVCenter, 0, marked},
      {"duguje", "dugotv", amount("dugotv"), true, right, 12, marked, true},
      {QString::fromUtf8("potražuje"), "pototv", amount("pototv"), true, right, 12, marked, true},
      {"knjiga", "vrstakur", {}, true, right, 0, marked},
      {QString::fromUtf8("broj računa"),
       "brfakture",
       {},
       true,
       Qt::AlignLeft | Qt::AlignVCenter,
       0,
       marked},
      {"jedinica", "soje", {}, true, Qt::AlignLeft | Qt::AlignVCenter, 0, marked},
      {"pozicija", "pozicija", {}, true, Qt::AlignLeft | Qt::AlignVCenter, 0, marked},
      {"napomena", "napomena", {}, false, Qt::AlignLeft | Qt::AlignVCenter, 0, marked},
  };
  postavi_mrezu(
      layout, std::move(columns), mark,
      [this](uint32_t recno, int, bool on) {
        auto st = oznaci_otvorenu(*radna_, recno, on);
        if (st.ok()) model_->refresh();
        return st;
      },
      [this](uint32_t recno, int column, const QString& text) -> status {
        auto polje = polje_stupca(column);
        if (!polje) return {};
        return promijeni_otvorenu(ws_, *radna_, recno, *polje, s(text));
      },
      QString::fromUtf8("odznači sve"));

  connect(classes_, &QButtonGroup::idClicked, this, [this](int) { refilter(okidac_otv::klasa); });
  connect(order_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    // The combo box counts from 0 and the setting from 1, so the third entry is stored as 3. It is
    // stored first because refilter() reads the order from the setting and not from the box.
    ws_.settings.korporotv = platform::decimal(i + 1);
    refilter(okidac_otv::poredak);
    grid_->setFocus();
  });
  connect(partner_, &QLineEdit::textEdited, this, [this] { refilter(okidac_otv::komitent); });
  connect(position_, &QLineEdit::textEdited, this, [this] { refilter(okidac_otv::pozicija); });

  // A setting outside 1 to 7 selects the first entry. setCurrentIndex() does not emit activated,
  // so restoring the choice starts no refilter.
  const int order = static_cast<int>(platform::whole_part(ws_.settings.korporotv));
  order_->setCurrentIndex(order >= 1 && order <= 7 ? order - 1 : 0);
  resize(1240, 700);
}

ktraziotv::~ktraziotv() = default;

void ktraziotv::mouseDoubleClickEvent(QMouseEvent*) {
  messages_.info(platform::trimmed(radna_->path(), platform::spaces_and_tabs), "");
  messages_.info("promet", "");
}

// Rebuilds the list of rows from the settings and the filter boxes. The trigger and the order of
// the previous list go along to prikaz_otvorenih(); on failure the old list and the grid's rows
// stay as they were.
void ktraziotv::refilter(okidac_otv o) {
  filter_otv f;
  f.klasa = platform::whole_part(ws_.settings.korfilterotv);
  f.poredak = platform::whole_part(ws_.settings.korporotv);
  f.komitent = s(partner_->text());
  f.pozicija = s(position_->text());
  auto shown = prikaz_otvorenih(radna_, f, o, shown_.poredak);
  if (!shown) return failed(shown.error());
  shown_ = std::move(*shown);
  model_->set_rows(shown_.redovi);
  if (!shown_.redovi.empty()) grid_->setCurrentIndex(model_->index(0, c_oznaka));
}

void ktraziotv::mark_all(bool on) {
  // The call gets the rows now shown, not the whole work table, and is told apart from an empty
  // list by the second argument.
  oznaceno_sve(oznaci_sve_otvorene(*radna_, shown_.redovi, on), shown_.redovi.empty());
}

void ktraziotv::print() {
  kotv window(ws_, *radna_, shown_.redovi, messages_, viewer_, this);
  window.exec();
  // Active again: every row of the class, whatever the filter boxes hold.
  refilter(okidac_otv::aktivacija);
}

bool ktraziotv::upisi() {
  // The grid is disabled while the posting runs and enabled again before the result is looked at,
  // so a failure leaves it usable for another try.
  grid_->setEnabled(false);
  const otvorena_temeljnica& t = u_.kontekst.temeljnica;
  upis_otvorenih w;
  // old_codedok wins when it is filled; otherwise codedok is used.
  w.codedok = t.old_codedok.empty() ? t.codedok : t.old_codedok;
  w.brojtem = t.brojtem;
  w.imetem = t.imetem;
  w.datumold = u_.datumold;
  w.nazivold = u_.nazivold;
  w.erbe = u_.erbe;
  w.redovi = shown_.redovi;
  auto done = upisi_otvorene(ws_, *radna_, w);
  grid_->setEnabled(true);
  if (!done) {
    failed(done.error());
    return false;
  }
  app::ui::show_all(messages_, {}, done->poruke);
  // The callback is optional, so it is tested before the call, and it runs only when the posting
  // gave back a code.
  if (!done->zadnji_codepro.empty() && u_.kontekst.vrati_na)
    u_.kontekst.vrati_na(done->zadnji_codepro);
  accept();
  return true;
}

void traziotv(QWidget* parent, app::workspace& ws, const kontekst_prometa& k,
              app::startup_ui& messages, app::opener& viewer) {
  app::breadcrumb mrvica(ws, "PROMET.traziotv.start.");
  const otvorena_temeljnica& t = k.temeljnica;
  ulaz_ktraziotv u;
  if (!moze_upis(ws, k, messages, u.erbe)) {
    if (t.lokot) mrvica.ostavi("PROMET.traziotv.end.");
    return;
  }
  u.kontekst = k;
  // otv_iz_postavki() builds the engine's input from the settings, so the partner is cleared and
  // the end date set to today before that call. This function does not put the earlier values
  // back.
  ws.settings.korsamojedanskom.clear();
  ws.settings.kordatdo = ws.env().now().day;
  // The repeat date is used only if korpondatum is on and such a date exists; otherwise the
  // voucher's own datumold stands.
  u.datumold = ws.settings.korpondatum && !t.prethodna.datum_ponavljanja.empty()
                   ? t.prethodna.datum_ponavljanja
                   : t.datumold;
  u.nazivold = t.nazivold;
  auto run = otv(ws, otv_iz_postavki(ws));
  if (!run) return app::ui::show_failure(ws, messages, run.error());
  for (const std::string& p : run->poruke) messages.info(p, "");
  if (run->stavke.empty()) {
    messages.info("Nema otvorenih stavki.", "");
  } else {
    ktraziotv window(ws, run->tablica, std::move(u), messages, viewer, parent);
    window.exec();
  }
  mrvica.ostavi("PROMET.traziotv.end.");
}

}  // namespace ledger::ui
