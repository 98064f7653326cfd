/*
 * Edits the rows of one report in a grid and runs the actions that work on the whole report or on
 * the current row. The report is a copy taken at opening, and its date `d1` is what selects the
 * rows and is handed to most row operations. Typed cells and ticks go through uredi_redak_opz one
 * field at a time, while the buttons call the matching tax function and then reload(). Messages go
 * through poruke() and files through viewer(), which fall back to the window's own dialogs when
 * the caller gave none.
 */
#include "tax/ui/opzstat1.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/pick_lists.h"
#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/lent_windows.h"
#include "app/ui/qt_text.h"
#include "ledger/grid.h"
#include "platform/text.h"
#include "registers/kom.h"
#include "registers/picker.h"
#include "tax/datoteka_opz.h"
#include "tax/eobrazac.h"
#include "tax/opzstat_redovi.h"
#include "tax/popuna_opz.h"
#include "tax/provjera_zaglavlja.h"
#include "tax/ui/kopzstat1.h"
#include "tax/ui/opzstat.h"

namespace tax::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using app::ui::s;
using platform::decimal;

namespace {

constexpr Qt::Alignment desno = Qt::AlignRight | Qt::AlignVCenter;

// The row's values as the columns read them.
redak_opz redak(const dbf::record_view& r) {
  // Only the tick and the three amounts are loaded, which is what the colours, the amount columns
  // and the computed columns use. A column that needs another field of redak_opz has to have it
  // loaded here first.
  const dbf::layout& l = r.fields();
  redak_opz o;
  o.dali = r.flag(l.find("dali"));
  o.r6 = r.number(l.find("r6"));
  o.r7 = r.number(l.find("r7"));
  o.r9 = r.number(l.find("r9"));
  return o;
}

QString datum(const dbf::record_view& r, const char* polje) {
  const int f = r.fields().find(polje);
  return f < 0 ? QString() : q(r.day(f).to_string());
}

// With `prazno_za_nulu` a zero gives an empty cell, as in the paid and unpaid columns; the amount
// without VAT, the VAT and the total show their zero as a formatted amount.
QString iznos(const decimal& d, bool prazno_za_nulu = false) {
  if (prazno_za_nulu && d.sign() == 0) return {};
  return q(ledger::iznos(d));
}

}  // namespace

// `confirmer_` is settled here to the caller's or the window's own, so it is never null later.
// `messages_` and `viewer_` stay null when not given, because snimi_datoteku() has to know whether
// it may use a passing message.
opzstat1::opzstat1(app::workspace& ws, const izvjesce_opz& o, QWidget* parent,
                   app::confirmer* confirmer, app::startup_ui* messages, app::opener* viewer)
    : app::ui::dialog(parent),
      ws_(ws),
      o_(o),
      confirmer_(confirmer ? confirmer : &dialogs_),
      messages_(messages),
      viewer_(viewer) {
  setWindowTitle(naslov_opz(ws_));
  setObjectName("opzstat1");
  app::ui::set_background(this, ws_.boje.boja1);
  // Each column carries this same background, which is how the whole row gets its colour; a column
  // added without it would break the stripe.
  auto pozadina = [](const dbf::record_view& r) {
    return redak(r).dali ? QColor(Qt::white) : QColor(175, 175, 175);
  };
  auto tekst = [](const char* polje) {
    return [polje](const dbf::record_view& r) {
      const int f = r.fields().find(polje);
      return f < 0 ? QString() : q(platform::trimmed(r.text(f)));
    };
  };
  // The order here has to agree with the `c_` constants of the header and with `polja` in the
  // editor below. Customer name, total and unpaid amount are worked out from other fields, so they
  // are not editable.
  std::vector<app::ui::grid_column> columns = {
      {.header = " ?", .width = 3, .background = pozadina},
      {.header = QString::fromUtf8("šifra "),
       .text = tekst("skom"),
       .editable = true,
       .width = 8,
       .background = pozadina},
      {.header = "kupac",
       .text =
           [this](const dbf::record_view& r) {
             const int f = r.fields().find("skom");
             return q(platform::trimmed(registers::kojikomitent(ws_, r.text(f))));
           },
       .width = 30,
       .background = pozadina},
      {.header = "rb",
       .text =
           [](const dbf::record_view& r) {
             return QString::number(static_cast<long long>(r.whole(r.fields().find("r1"))));
           },
       .editable = true,
       .align = desno,
       .width = 4,
       .background = pozadina},
      {.header = QString::fromUtf8("broj računa"),
       .text = tekst("r2"),
       .editable = true,
       .width = 12,
       .background = pozadina},
      {.header = QString::fromUtf8("datum računa"),
       .text = [](const dbf::record_view& r) { return datum(r, "r3"); },
       .editable = true,
       .width = 10,
       .background = pozadina},
      {.header = "valuta",
       .text = [](const dbf::record_view& r) { return datum(r, "r4"); },
       .editable = true,
       .width = 10,
       .background = pozadina},
      {.header = "bez PDV",
       .text = [](const dbf::record_view& r) { return iznos(redak(r).r6); },
       .editable = true,
       .align = desno,
       .width = 12,
       .background = pozadina,
       .amount = true},
      {.header = "PDV",
       .text = [](const dbf::record_view& r) { return iznos(redak(r).r7); },
       .editable = true,
       .align = desno,
       .width = 12,
       .background = pozadina,
       .amount = true},
      {.header = "ukupno",
       .text = [](const dbf::record_view& r) { return iznos(redak(r).ukupno()); },
       .align = desno,
       .width = 12,
       .background = pozadina},
      {.header = QString::fromUtf8("plaćeno"),
       .text = [](const dbf::record_view& r) { return iznos(redak(r).r9, true); },
       .editable = true,
       .align = desno,
       .width = 12,
       .background = pozadina,
       .amount = true},
      {.header = QString::fromUtf8("neplaćeno"),
       .text = [](const dbf::record_view& r) { return iznos(redak(r).neplaceno(), true); },
       .align = desno,
       .width = 12,
       .background = pozadina},
  };
  auto t = ws_.tables.get("opzstat1");
  // The tick column does not use the text editor: a click comes to this callback, which writes "T"
  // or "F". The status is returned to the model, and a refused write causes no refresh.
  model_ = new app::ui::tick_model(
      t, std::move(columns), {{c_dali, t->fields().find("dali")}},
      [this](uint32_t recno, int, bool on) {
        auto st = uredi_redak_opz(ws_, recno, "dali", on ? "T" : "F");
        // The row's colour follows its tick.
        if (st.ok()) model_->refresh();
        return st;
      },
      this);
  model_->set_editor([this](uint32_t recno, int column, const QString& text) {
    // Indexed by column, with an empty name for the three computed columns, 2, 9 and 11. For
    // example, text typed in column 7, `c_r6`, is written to field r6.
    static const char* polja[] = {"dali", "skom", "",   "r1", "r2", "r3",
                                  "r4",   "r6",   "r7", "",   "r9", ""};
    return uredi_redak_opz(ws_, recno, polja[column], s(text));
  });
  model_->on_error = [this](const platform::status& st) { failed(st); };

  auto* layout = new QVBoxLayout(this);
  grid_ = app::ui::make_grid(this, model_);
  layout->addWidget(grid_, 1);
  auto* red1 = new QHBoxLayout;
  auto* red2 = new QHBoxLayout;
  app::ui::add_button(this, red1, gumbi_, QString::fromUtf8("označi sve"),
                      [this] { oznaci_sve(true); });
  app::ui::add_button(this, red1, gumbi_, "makni oznake", [this] { oznaci_sve(false); });
  app::ui::add_button(this, red1, gumbi_, "novi red", [this] { novi_red(); });
  app::ui::add_button(this, red1, gumbi_, "kopiraj red", [this] { kopiraj_red(); });
  app::ui::add_button(this, red1, gumbi_, QString::fromUtf8("briši red"), [this] { brisi_red(); });
  app::ui::add_button(this, red1, gumbi_, QString::fromUtf8("briši sve"), [this] { brisi_sve(); });
  app::ui::add_button(this, red1, gumbi_, "izbor kupca", [this] { izbor_kupca(); });
  red1->addStretch(1);
  app::ui::add_button(this, red2, gumbi_, QString::fromUtf8("upiši sve"), [this] { upisi_sve(); });
  app::ui::add_button(this, red2, gumbi_, "vrh", [this] { vrh(); });
  app::ui::add_button(this, red2, gumbi_, "dno", [this] { dno(); });
  app::ui::add_button(this, red2, gumbi_, QString::fromUtf8("piši"), [this] { pisi(); });
  app::ui::add_button(this, red2, gumbi_, "snimi datoteku", [this] { snimi_datoteku(); });
  red2->addStretch(1);
  QPushButton* x = app::ui::add_button(this, red2, gumbi_, "X", [this] { reject(); });
  x->setToolTip("Kraj");
  layout->addLayout(red1);
  layout->addLayout(red2);
  resize(1180, 560);
  app::ui::centre_on_screen(this);
  reload();
  app::ui::fit_when_shown(grid_);
}

QPushButton* opzstat1::gumb(const QString& natpis) const {
  return app::ui::button_of(gumbi_, natpis);
}

// Gives 0 when no row is current, which callers take as "nothing to act on"; novi_red() alone
// passes the 0 on.
uint32_t opzstat1::trenutni() const {
  const QModelIndex i = grid_->currentIndex();
  return i.isValid() ? model_->recno_at(i.row()) : 0;
}

void opzstat1::failed(const platform::status& st) {
  app::ui::show_failure(ws_, poruke(), st, s(windowTitle()));
}

// Unlike the list of reports, this does not return to the current row by itself: without `keep`,
// or when that record is no longer listed, the cursor goes to the first row's customer code. When
// reading fails, the rows shown stay as they were.
void opzstat1::reload(uint32_t keep) {
  auto rows = redovi_opz(ws_, o_.d1);
  if (!rows) return failed(rows.error());
  model_->set_rows(std::move(*rows));
  // The columns fit what they show now: a report's dates or a fill's rows
  // that were not there when the window opened.
  if (grid_->isVisible()) app::ui::fit_columns(grid_);
  if (model_->rows().empty()) return;
  if (keep == 0 || model_->row_of(keep) < 0)
    grid_->setCurrentIndex(model_->index(0, c_skom));
  else
    app::ui::go_to_record(grid_, model_, keep);
}

// Takes the user to the customer code of a new or copied row, ready for typing. The row is looked
// up only after the reload, since its place is not known before, and the focus is set because the
// clicked button may hold it.
void opzstat1::na_sifru(uint32_t recno) {
  reload(recno);
  const int row = model_->row_of(recno);
  if (row >= 0) grid_->setCurrentIndex(model_->index(row, c_skom));
  grid_->setFocus();
}

void opzstat1::oznaci_sve(bool dali) {
  if (auto st = oznaci_sve_opz(ws_, o_.d1, dali); !st.ok()) return failed(st);
  reload();
}

void opzstat1::novi_red() {
  // The current record goes along with the request, and it is 0 in an empty report.
  auto n = novi_redak_opz(ws_, o_.d1, trenutni());
  if (!n) return failed(n.error());
  na_sifru(*n);
}

void opzstat1::kopiraj_red() {
  const uint32_t n = trenutni();
  if (!n) return;
  auto k = kopiraj_redak_opz(ws_, o_.d1, n);
  if (!k) return failed(k.error());
  na_sifru(*k);
}

void opzstat1::brisi_red() {
  const uint32_t n = trenutni();
  if (!n) return;
  auto t = ws_.tables.get("opzstat1");
  // The row is read before the question only for its number, which the question names; nothing is
  // deleted unless the answer is `pot_da`.
  auto r = t->peek(n);
  if (!r) return failed(r.error());
  const int64_t r1 = r->whole(r->fields().find("r1"));
  if (confirmer_->stopu(pitanje_brisanja_retka(r1)) != app::pot_da) return;
  if (auto st = brisi_redak_opz(ws_, o_.d1, n); !st.ok()) return failed(st);
  reload();
}

void opzstat1::brisi_sve() {
  if (confirmer_->stopu(pitanje_brisanja_svih) != app::pot_da) return;
  auto n = brisi_sve_opz(ws_, o_.d1);
  if (!n) return failed(n.error());
  reload();
}

void opzstat1::izbor_kupca() {
  // The record number is kept from before the picker opens, so the chosen code goes to this row
  // and the cursor returns to it.
  const uint32_t n = trenutni();
  if (!n) return;
  auto popis = registers::popis_izbora(ws_, 401, "");
  if (!popis) return failed(popis.error());
  // A single entry without a code stands for an empty list, and its text is replaced to say so.
  // Choosing it changes nothing, since an answer with an empty code is dropped below.
  if (popis->size() == 1 && popis->front().code.empty())
    popis->front().text = "nema upisanih komitenata.";
  // The list is put into the workspace before the picker is opened. The picker itself is found by
  // name among the registered windows, and without one the method ends quietly.
  ws_.ardob = std::move(*popis);
  const auto* open = ws_.windows.find(app::ui::picker_window_name);
  if (!open) return;
  auto answer = (*open)(this, ws_, {.kind = 401});
  if (!answer || answer->code.empty()) return;
  if (auto st = uredi_redak_opz(ws_, n, "skom", answer->code); !st.ok()) return failed(st);
  reload(n);
}

void opzstat1::upisi_sve() {
  // Kept because the fill can move this setting; the two dates are compared at the end, and the
  // user is told only if they differ.
  const platform::date bio = ws_.settings.kordatdo;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto n = upisi_sve_opz(ws_, o_);
  // Restored before a failure or notice can be shown, so no message box appears under the wait
  // cursor.
  QApplication::restoreOverrideCursor();
  // A failure does not end the method: the rows are still read again and a moved date is still
  // announced.
  if (!n) failed(n.error());
  reload();
  // The fill leaves the VAT return's period end on the report's end.
  if (ws_.settings.kordatdo != bio)
    poruke().info(pomaknut_kordatdo(bio, ws_.settings.kordatdo), s(windowTitle()));
}

void opzstat1::vrh() {
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, c_skom));
}

void opzstat1::dno() {
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, c_skom));
}

void opzstat1::pisi() {
  kopzstat1 d(ws_, o_, poruke(), viewer(), this);
  d.exec();
  vrh();
}

void opzstat1::snimi_datoteku() {
  auto r = pisi_datoteku_opz(ws_, o_);
  if (!r) return failed(r.error());
  // Missing header data is listed one item to a line under the heading, and it does not stop the
  // saving: the file is already written at `r->put` and goes on to the chosen folder.
  if (!r->nedostaci.empty()) {
    std::string t = nedostaci_naslov;
    for (const std::string& n : r->nedostaci) t += "\n" + n;
    poruke().stop(t, "");
  }
  const ishod_spremanja i =
      spremi_eobrazac(ws_, r->put, viewer().choose_folder("", "", ws_.program_dir()));
  // The outcome can hold a failure and a message independently, so both are tested. Only the
  // message of success, and only without a caller's `messages`, is shown as a passing one.
  if (!i.kvar.ok()) app::ui::show_failure(ws_, poruke(), i.kvar, s(windowTitle()));
  if (i.poruka) {
    if (*i.poruka == eobrazac_gotovo && !messages_)
      app::ui::passing_message(this, QMessageBox::Information, q(*i.poruka));
    else
      poruke().info(*i.poruka, "");
  }
  vrh();
}

}  // namespace tax::ui
