/*
 * Shows the unpaid invoices of one book in a grid, lets the user tick them and change the amounts,
 * and writes the result into the voucher open in the posting window. `otvori` gathers the
 * document, date and current line from that window, obtains the work table and runs the dialog.
 * One class serves both books, with `izlazna()` choosing field names, order setting, print window
 * and writing function. Ticks and amounts live in the work table `radna_`, while `shown_` holds
 * its record numbers in grid order and must match the rows of the model. On closing, `done` sends
 * the posting window back to the line in `vrati_na_`.
 */
#include "invoices/paying/ui/ktraziufa1.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/texts.h"
#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/grid.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/tick_model.h"
#include "app/workspace.h"
#include "invoices/paying/placanje_ufa.h"
#include "ledger/ispis_temeljnice.h"
#include "ledger/tem.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace invoices::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using app::ui::s;
using platform::status;

namespace {

// Positions in the column list built by the constructor, so both must keep the same order:
// `c_placeno` decides which edit is taken and where the cursor goes after a tick.
enum stupci { c_dali, c_broj, c_tip, c_skom, c_komitent, c_valuta, c_brojufa, c_saldo, c_placeno };

}  // namespace

// --- kotvkur -------------------------------------------------------------------

kotvkur::kotvkur(app::workspace& ws, dbf::table& radna, std::vector<uint32_t> redovi,
                 app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::ispis_liste(
          ws, ws.settings.korpr_kotvkur,
          [&ws, &radna, redovi = std::move(redovi)] {
            // The row numbers belong to this function object, so later reordering in the caller
            // does not touch them. The workspace and the table are held by reference and must
            // outlive the window.
            return ispis_neplacenih_ufa(ws, radna, redovi);
          },
          messages, viewer, parent) {}

kotvkir::kotvkir(app::workspace& ws, dbf::table& radna, std::vector<uint32_t> redovi,
                 app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::ispis_liste(
          ws, ws.settings.korpr_kotvkir,
          [&ws, &radna, redovi = std::move(redovi)] {
            return ispis_neplacenih_ifa(ws, radna, redovi);
          },
          messages, viewer, parent) {}

// --- ktraziufa1 ----------------------------------------------------------------

ktraziufa1::ktraziufa1(app::workspace& ws, std::shared_ptr<dbf::table> radna, ulaz_ktraziufa1 u,
                       app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : ledger::ui::prozor_trazenja(ws, std::move(radna), messages, viewer, parent),
      u_(std::move(u)),
      vrati_na_(u_.codepro) {
  // `vrati_na_` is copied from `u_` and not from the parameter, which has been moved from by then;
  // this needs `u_` to be declared before it in the class.
  setWindowTitle(
      QString::fromUtf8(izlazna() ? "neplaćeni izlazni računi" : "neplaćeni ulazni računi"));
  auto* layout = new QVBoxLayout(this);

  auto* top = red_dokumenta(u_.naziv, u_.datum);
  dodaj_poredak(top, izlazna() ? arporkir1() : arporkur1());
  layout->addLayout(top);

  const int mark = radna_->fields().find("dali");
  const auto marked = oznaceni(mark);
  const auto amount = iznos;
  // These makers keep just the pointer to the field name, which is a string literal and so
  // outlives the constructor. The position is looked up in each record as it is drawn.
  auto day = [](const char* field) {
    return
        [field](const dbf::record_view& r) { return q(r.day(r.fields().find(field)).to_string()); };
  };
  auto whole = [](const char* field) {
    return [field](const dbf::record_view& r) {
      return QString::number(r.whole(r.fields().find(field)));
    };
  };
  const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter,
                      right = Qt::AlignRight | Qt::AlignVCenter;
  // The two work tables name the book number, the book type and the invoice number differently;
  // the other columns share their names.
  const char* broj = izlazna() ? "brojkir" : "brojkur";
  const char* vrsta = izlazna() ? "vrstakir" : "vrstakur";
  std::vector<app::ui::grid_column> columns = {
      {" ?", "dali", {}, true, Qt::AlignCenter, 3, marked},
      {izlazna() ? "broj ifa" : "broj ufa", broj, whole(broj), false, right, 0, marked},
      {"tip", vrsta, whole(vrsta), false, right, 0, marked},
      {"", "skom", {}, false, left, 0, marked},
      {"komitent", "komitent", {}, false, left, 30, marked},
      {"valuta", "valuta", day("valuta"), false, left, 0, marked},
      {QString::fromUtf8("broj računa"),
       izlazna() ? "brojifa" : "brojufa",
       {},
       false,
       left,
       0,
       marked},
      {"saldo", "saldo", amount("saldo"), false, right, 12, marked},
      {QString::fromUtf8("plaćeno"), "placeno", amount("placeno"), true, right, 12, marked, true},
  };
  postavi_mrezu(
      layout, std::move(columns), mark,
      [this](uint32_t recno, int, bool on) {
        // The tick goes to the table first. If that fails, the error is returned with the grid not
        // refreshed and the cursor not moved.
        auto st = oznaci_ufa(*radna_, recno, on);
        if (!st.ok()) return st;
        model_->refresh();
        // On to the amount, which the user may lower to a part.
        if (on)
          QMetaObject::invokeMethod(
              this,
              [this, recno] {
                // Runs later from the event loop, when the grid is done with the click. The row is
                // searched by record number at that moment because its place in `shown_` may have
                // changed; if it is gone, the cursor stays.
                for (size_t i = 0; i < shown_.size(); ++i)
                  if (shown_[i] == recno)
                    grid_->setCurrentIndex(model_->index(static_cast<int>(i), c_placeno));
              },
              Qt::QueuedConnection);
        return st;
      },
      [this](uint32_t recno, int column, const QString& text) -> status {
        // An edit in another column is answered with success and changes nothing.
        if (column != c_placeno) return {};
        return promijeni_placeno_ufa(*radna_, recno, s(text));
      },
      "makni oznake");

  // `activated` fires on the user's choice and not on `setCurrentIndex`, so setting the initial
  // entry below does not start a reorder. Entry 0 is stored as 1 and entry 1 as 2.
  connect(order_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    redoslijed() = platform::decimal(i + 1);
    reorder();
    grid_->setFocus();
  });
  const int order = static_cast<int>(platform::whole_part(redoslijed()));
  // The reverse of the handler above: a stored 2 selects the second entry, and any other value,
  // such as 0 or 5, shows the first without changing the setting.
  order_->setCurrentIndex(order == 2 ? 1 : 0);
  resize(1100, 640);
}

ktraziufa1::~ktraziufa1() = default;

// Returns a reference into the workspace settings, so the combo box handler writes the setting
// itself and the choice outlasts this window. Each book has its own.
platform::decimal& ktraziufa1::redoslijed() const {
  return izlazna() ? ws_.settings.korporkir1 : ws_.settings.korporkur1;
}

// `accept` in `upisi` also ends here, so `vrati_na_` must be settled before that call. An empty
// key means there is no line to return to.
void ktraziufa1::done(int r) {
  // By "upiši" or by "X": back to the line the posting window stood on.
  if (u_.kontekst.vrati_na && !vrati_na_.empty()) u_.kontekst.vrati_na(vrati_na_);
  app::ui::dialog::done(r);
}

void ktraziufa1::reorder() {
  auto rows = poredak_ufa(*radna_, platform::whole_part(redoslijed()));
  // On failure the old rows stay in both `shown_` and the model. Otherwise the two change
  // together, since the tick handler takes an index in `shown_` as the row in the model.
  if (!rows) return failed(rows.error());
  shown_ = std::move(*rows);
  model_->set_rows(shown_);
  if (!shown_.empty()) grid_->setCurrentIndex(model_->index(0, c_dali));
}

void ktraziufa1::mark_all(bool on) {
  oznaceno_sve(oznaci_sve_ufa(*radna_, shown_, on), shown_.empty());
}

void ktraziufa1::print() {
  if (izlazna()) {
    // `exec` returns when the print window is closed, so a local object is enough and its
    // reference to the work table stays valid throughout.
    kotvkir window(ws_, *radna_, shown_, messages_, viewer_, this);
    window.exec();
  } else {
    kotvkur window(ws_, *radna_, shown_, messages_, viewer_, this);
    window.exec();
  }
  // Active again: the order anew, from the first row.
  reorder();
  grid_->setFocus();
}

bool ktraziufa1::upisi() {
  // No amount can be edited while the rows are being written. The grid is enabled again before the
  // result is tested, because after a failure the window stays open for another try.
  grid_->setEnabled(false);
  const ledger::otvorena_temeljnica& t = u_.kontekst.temeljnica;
  upis_ufa w;
  // The old key goes first and `codedok` is used only when it is empty; the search for the line
  // further down uses the same key.
  w.codedok = t.old_codedok.empty() ? t.codedok : t.old_codedok;
  w.datum = u_.datum;
  w.naziv = u_.naziv;
  w.erbe = u_.erbe;
  // The whole list goes along in grid order, without a filter on the ticks here.
  w.redovi = shown_;
  auto written = izlazna() ? upisi_ifa(ws_, *radna_, w) : upisi_ufa(ws_, *radna_, w);
  grid_->setEnabled(true);
  if (!written) {
    failed(written.error());
    return false;
  }
  app::ui::show_all(messages_, {}, written->poruke);
  // The line stood on may have been an empty one the tidy removed.
  if (!vrati_na_.empty()) {
    // Keys are compared without trailing blanks and tabs, the way `otvori` took the key from the
    // record; a padded field would otherwise not match.
    auto lines = ledger::voucher_lines(ws_, w.codedok);
    bool still = false;
    if (lines) {
      auto p = ws_.tables.require("promet");
      for (uint32_t recno : *lines) {
        if (!p) break;
        auto r = (*p)->peek(recno);
        if (r && platform::trimmed_right(r->text(r->fields().find("codepro")),
                                         platform::spaces_and_tabs) == vrati_na_)
          still = true;
      }
    }
    // `still` is also false when the lines or the table could not be read, and the target then
    // becomes `zadnji_codepro` as well.
    if (!still) vrati_na_ = written->zadnji_codepro;
  }
  accept();
  return true;
}

namespace {

void otvori(QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k,
            app::startup_ui& messages, app::opener& viewer, knjiga_racuna knjiga) {
  const ledger::otvorena_temeljnica& t = k.temeljnica;
  ulaz_ktraziufa1 u;
  // Checked before anything else, so a refusal creates no work table. The value of `u.erbe` passed
  // here is replaced below when the context has a `sljedeci_erbe` callback.
  if (!ledger::ui::moze_upis(ws, k, messages, u.erbe)) return;
  u.kontekst = k;
  u.knjiga = knjiga;
  if (k.sljedeci_erbe) {
    auto erbe = k.sljedeci_erbe();
    if (!erbe) return app::ui::show_failure(ws, messages, erbe.error());
    u.erbe = *erbe;
  }
  // The payment's document and date are those of the line being entered:
  // its document, else the one the last line left carried, else the
  // voucher's; its date, else the last date a line had, else the voucher's.
  u.datum = !t.prethodna.datum_ponavljanja.empty() ? t.prethodna.datum_ponavljanja : t.datumold;
  u.naziv = !platform::trimmed(t.prethodna.naziv_old, platform::spaces_and_tabs).empty()
                ? t.prethodna.naziv_old
                : t.nazivold;
  // Record number 0 means no current line. Then, as when the record cannot be read, the defaults
  // above stand and `codepro` stays empty, so closing the window calls nothing back.
  if (k.tekuci != 0)
    if (auto p = ws.tables.require("promet"))
      if (auto r = (*p)->peek(k.tekuci)) {
        u.codepro = platform::trimmed_right(r->text(r->fields().find("codepro")),
                                            platform::spaces_and_tabs);
        // Document and date are taken over independently: a line with a date but a blank document
        // gives its own date and leaves the default document.
        const int naziv = r->fields().find("naziv"), datum = r->fields().find("datum");
        if (naziv >= 0) {
          std::string n = platform::trimmed_right(r->text(naziv), platform::spaces_and_tabs);
          if (!platform::trimmed(n, platform::spaces_and_tabs).empty()) u.naziv = std::move(n);
        }
        if (datum >= 0)
          if (const platform::date d = r->day(datum); !d.empty()) u.datum = d;
      }
  auto radna = knjiga == knjiga_racuna::izlazna ? invoices::traziifa1(ws) : invoices::traziufa1(ws);
  if (!radna) return app::ui::show_failure(ws, messages, radna.error());
  ktraziufa1 window(ws, *radna, std::move(u), messages, viewer, parent);
  window.exec();
}

}  // namespace

// The dialog is modal, so the end mark follows its closing; it is also left when entry was refused
// or the work table could not be made.
void traziufa1(QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k,
               app::startup_ui& messages, app::opener& viewer) {
  app::breadcrumb mrvica(ws, "PROMET.traziufa1.start.");
  otvori(parent, ws, k, messages, viewer, knjiga_racuna::ulazna);
  mrvica.ostavi("PROMET.traziufa1.end.");
}

void traziifa1(QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k,
               app::startup_ui& messages, app::opener& viewer) {
  app::breadcrumb mrvica(ws, "PROMET.traziifa1.start.");
  otvori(parent, ws, k, messages, viewer, knjiga_racuna::izlazna);
  mrvica.ostavi("PROMET.traziifa1.end.");
}

}  // namespace invoices::ui
