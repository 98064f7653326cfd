/*
 * Shows the register's records of one kind in a grid and runs the buttons, options and search
 * around it. The constructor computes the sums once and builds columns that look them up by record
 * code while drawing; the rows themselves come from reload, first called when the window is
 * activated. novi, promjeni and brisi load the record into m_, let a replaceable callback do the
 * talking, then reload and place the cursor. Cursor changes reach moved, which writes the activity
 * log. Without the table, model_ and grid_ stay null, which is why the methods test them.
 */
#include "invoices/contracts/ui/prozor_registra.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/grid.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/stopu.h"
#include "ledger/ui/register.h"
#include "ledger/ui/trazi2tem.h"
#include "ledger/ui/trazitem.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace invoices::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using app::ui::s;
using platform::decimal;
using platform::status;

namespace {

// An amount of the list: blank when zero.
QString iznos(const decimal& d) { return d.is_zero() ? QString() : q(app::zarez(d)); }

constexpr Qt::Alignment desno = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

prozor_registra::prozor_registra(app::workspace& ws, vrsta_ugovora v, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), v_(v) {
  const bool ugovor = v_ == vrsta_ugovora::ugovor;
  setWindowTitle(QString::fromUtf8(ugovor ? "ugovori" : "narudžbenice"));
  setModal(true);
  // A failure is reported and the window still opens, with zbrojevi_ as default-constructed.
  if (auto z = zbrojevi_ugovora::izracunaj(ws_))
    zbrojevi_ = std::move(*z);
  else
    failed(z.error());

  auto t = ws_.tables.get("ugo");
  // Field positions are looked up once and captured by value, because the column functions live on
  // in the model after the constructor returns. A position of -1, for a missing table or field,
  // gives an empty text or a zero amount, and zero is drawn blank.
  const int f_kod = t ? t->fields().find("codeugo") : -1;
  const int f_iznos = t ? t->fields().find("iznos") : -1;
  const int f_dan = t ? t->fields().find("datumtem") : -1;
  auto kod = [f_kod](const dbf::record_view& r) {
    return f_kod < 0 ? std::string() : std::string(r.text(f_kod));
  };
  auto iznos_zapisa = [f_iznos](const dbf::record_view& r) {
    return f_iznos < 0 ? decimal() : r.number(f_iznos);
  };
  std::vector<app::ui::grid_column> cols;
  cols.push_back({.header = "broj", .field = "brojufa", .editable = true});
  cols.push_back({.header = "datum", .text = [f_dan](const dbf::record_view& r) {
                    return f_dan < 0 ? QString() : q(r.day(f_dan).to_string());
                  }});
  // One column with two places: third for contracts, last for orders, under a different heading
  // but with the same field.
  const app::ui::grid_column opis{
      .header = ugovor ? "opis" : "napomena", .field = "imetem", .editable = true};
  if (ugovor) cols.push_back(opis);
  cols.push_back({.header = QString::fromUtf8("dobavljač"), .field = "komitent"});
  cols.push_back(
      {.header = ugovor ? "ugovoreno" : QString::fromUtf8("naručeno"),
       .field = "iznos",
       .text = [iznos_zapisa](const dbf::record_view& r) { return iznos(iznos_zapisa(r)); },
       .editable = true,
       .align = desno,
       .amount = true});
  if (ugovor) {
    cols.push_back({.header = "fakturirano",
                    .text =
                        [this, kod](const dbf::record_view& r) {
                          // The settings are read while drawing, so a change of the VAT option
                          // shows at the next refresh without computing the sums again.
                          return iznos(zbrojevi_.fakturirano(kod(r), ws_.settings));
                        },
                    .align = desno});
    cols.push_back(
        {.header = QString::fromUtf8("naplaćeno"),
         .text = [this,
                  kod](const dbf::record_view& r) { return iznos(zbrojevi_.priznos(kod(r))); },
         .align = desno});
  } else {
    cols.push_back(
        {.header = "ostvareno",
         .text = [this,
                  kod](const dbf::record_view& r) { return iznos(zbrojevi_.priznos(kod(r))); },
         .align = desno});
    cols.push_back({.header = "razlika",
                    .text =
                        [this, kod, iznos_zapisa](const dbf::record_view& r) {
                          return iznos(zbrojevi_.stanje(kod(r), iznos_zapisa(r), ws_.settings));
                        },
                    .align = desno});
    cols.push_back(opis);
  }
  // Runs parallel to cols, with an empty name where typing is not allowed; for orders it is
  // brojufa, "", "", iznos, "", "", imetem. It has to be built before cols is moved into the
  // model.
  std::vector<std::string> fields;
  for (const auto& c : cols) fields.push_back(c.editable ? c.field : std::string());

  auto* layout = new QVBoxLayout(this);
  if (t) {
    model_ = new app::ui::record_grid_model(t, std::move(cols), this);
    model_->set_editor([this, fields](uint32_t recno, int column, const QString& text) -> status {
      // A column that cannot be edited is passed over with an ok status, so no message appears.
      if (column < 0 || column >= static_cast<int>(fields.size()) || fields[column].empty())
        return {};
      app::breadcrumb mrvica(ws_,
                             v_ == vrsta_ugovora::ugovor ? "UGO.grid.valid." : "NAR.grid.valid.");
      return upisi_celiju_zapisa(ws_, recno, fields[column], s(text));
    });
    model_->on_error = [this](const status& st) { failed(st); };
    grid_ = app::ui::make_grid(this, model_);
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::DoubleClicked);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    app::ui::share_width_always(grid_);
    // The selection model belongs to the grid's current model, so this connection has to follow
    // make_grid.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) { moved(now.row()); });
    layout->addWidget(grid_, 1);
  } else {
    // get gave no table, so require is called just for the error to show.
    failed(ws_.tables.require("ugo").error());
  }

  auto* options = new QHBoxLayout;
  QButtonGroup* order =
      app::ui::option_group(this, options, QString(),
                            {"poredaj po broju", QString::fromUtf8("poredaj po broju naopačke"),
                             "poredaj po datumu", QString::fromUtf8("poredaj po datumu naopačke")},
                            ws_.settings.korredtem, 2);
  QButtonGroup* vat = app::ui::option_group(
      this, options, QString(), {"iznosi su sa PDV-om", "iznosi su bez PDV-a"}, pdv_opcija(), 1);
  // option_clicked reads the settings, not the button number, so the chosen value must already be
  // in them when it runs.
  for (QButtonGroup* g : {order, vat})
    connect(g, &QButtonGroup::idClicked, this, [this](int) { option_clicked(); });
  options->addStretch(1);
  layout->addLayout(options);
  buttons_ = new QHBoxLayout;
  layout->addLayout(buttons_);

  // pitaj and trazi get their defaults here, while dijalog and ispis stay empty. Those must be set
  // before novi, promjeni or pisi runs, because calling an empty std::function throws.
  pitaj = [this](const std::string& question) { return app::ui::stopu(this, question); };
  trazi = [this]() -> std::optional<uint32_t> {
    app::ui::message_ui m(this);
    std::vector<pogodak_zapisa> hits;
    // The search callback fills hits while the dialog is open and returns their number; hits is
    // declared before the dialog because the callback holds a reference to it.
    ledger::ui::trazitem d(
        ws_, ledger::ui::zadnja_pretraga(), m,
        [this, &hits](const ledger::pretraga& p) -> platform::result<size_t> {
          app::breadcrumb mrvica(ws_, v_ == vrsta_ugovora::ugovor ? "UGO.isci." : "NAR.isci.");
          auto h = trazi_zapise(ws_, v_, p.trazi03, p.trazi04);
          if (!h) return h.error();
          hits = std::move(*h);
          return hits.size();
        },
        this);
    d.set_naslov_poruke(v_ == vrsta_ugovora::ugovor ? "ugovori" : "narudžbenice");
    if (d.exec() != QDialog::Accepted || hits.empty()) return std::nullopt;
    // A single hit needs no choice. With more, the choice counts from 1: of three hits, answer 2
    // returns hits[1], and a number outside 1 to 3 counts as no answer.
    if (hits.size() == 1) return hits.front().recno;
    ledger::ui::trazi2tem choice(ledger::ui::tekstovi(hits), 1, this);
    if (choice.exec() != QDialog::Accepted) return std::nullopt;
    const int i = choice.i();
    if (i < 1 || i > static_cast<int>(hits.size())) return std::nullopt;
    return hits[static_cast<size_t>(i - 1)].recno;
  };
  resize(1000, 600);
}

prozor_registra::~prozor_registra() = default;

// Returns the setting itself, not a copy, so the option buttons and opcija_pdv work on the stored
// value of this window's kind.
decimal& prozor_registra::pdv_opcija() {
  return v_ == vrsta_ugovora::ugovor ? ws_.settings.korugopdv : ws_.settings.kornarpdv;
}

QPushButton* prozor_registra::add(QHBoxLayout* row, const QString& caption,
                                  std::function<void()> run) {
  QPushButton* b = app::ui::add_button(this, row, caption, std::move(run));
  all_buttons_.push_back(b);
  return b;
}

// Compares the full caption and returns the first match, or null when no button has it.
QPushButton* prozor_registra::button(const QString& caption) const {
  for (QPushButton* b : all_buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

void prozor_registra::failed(const status& st) {
  if (st.ok()) return;
  app::ui::message_ui m(this);
  app::ui::show_failure(ws_, m, st);
}

bool prozor_registra::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    // A cell being typed in keeps its editor.
    QWidget* f = focusWidget();
    // Focus on a widget inside the grid, but not on the grid itself, means a cell editor is open;
    // replacing the rows now would take it away from under the typing.
    if (!(f && grid_ && f != grid_ && grid_->isAncestorOf(f))) reload();
  }
  return app::ui::dialog::event(e);
}

uint32_t prozor_registra::tekuci() const {
  if (!model_ || !grid_ || model_->rows().empty()) return 0;
  const QModelIndex at = grid_->currentIndex();
  // With rows but no current cell, the first row counts as the current one.
  return model_->recno_at(at.isValid() ? at.row() : 0);
}

void prozor_registra::idi_na(uint32_t recno) {
  if (model_ && grid_) app::ui::go_to_record(grid_, model_, recno);
}

void prozor_registra::reload(uint32_t recno) {
  if (!model_) return;
  // The record must be noted before set_rows replaces the rows, since tekuci reads it from the
  // model. The order setting is a decimal: 2.00 becomes 2, and a value that does not convert falls
  // back to 1.
  const uint32_t keep = recno ? recno : tekuci();
  auto rows = redovi_registra(ws_, v_, ws_.settings.korredtem.truncated(0).to_int64().value_or(1));
  if (!rows) return failed(rows.error());
  model_->set_rows(std::move(*rows));
  model_->refresh();
  // The position is looked up by record, so the cursor follows a record that a new order has
  // moved. One no longer listed, such as a deleted one, gives way to the first row.
  if (keep && model_->row_of(keep) >= 0)
    idi_na(keep);
  else if (!model_->rows().empty())
    grid_->setCurrentIndex(model_->index(0, 0));
}

void prozor_registra::moved(int row) {
  // last_row_ keeps a reload that puts the cursor back on the same row from logging that row
  // again.
  if (!model_ || row < 0 || row >= static_cast<int>(model_->rows().size()) || row == last_row_)
    return;
  last_row_ = row;
  status st;
  if (v_ == vrsta_ugovora::ugovor) {
    auto z = procitaj_ugovor(ws_, model_->recno_at(row));
    if (!z) return;
    st = zabiljezi_redak(ws_, v_, *z);
  } else {
    st = zabiljezi_redak(ws_, v_, m_);
  }
  failed(st);
}

void prozor_registra::option_clicked() {
  // Settings are saved only under a non-blank user name; without one the option still applies to
  // the open window.
  if (!platform::trim(ws_.settings.korime1, platform::field_padding).empty())
    failed(ws_.save_settings());
  reload(0);
  // reload stays on the current record, so going to the top after a change of option has to be
  // done afterwards.
  if (model_ && !model_->rows().empty()) grid_->setCurrentIndex(model_->index(0, 0));
  if (grid_) grid_->setFocus();
}

void prozor_registra::poredak(int korredtem) {
  ws_.settings.korredtem = decimal(korredtem);
  option_clicked();
}

void prozor_registra::opcija_pdv(int opcija) {
  pdv_opcija() = decimal(opcija);
  option_clicked();
}

void prozor_registra::novi() {
  app::breadcrumb mrvica(ws_, v_ == vrsta_ugovora::ugovor ? "UGO.novi." : "NAR.noviprimka.");
  auto z = novi_ugovor(ws_, v_);
  if (!z) return failed(z.error());
  m_ = std::move(*z);
  if (model_ && !model_->rows().empty()) grid_->setCurrentIndex(model_->index(0, 0));
  // m_ goes to the dialog by reference, so whatever the dialog leaves in it is what radni returns
  // afterwards.
  dijalog(m_, true);
  reload();
}

void prozor_registra::promjeni() {
  const uint32_t recno = tekuci();
  if (!recno) return;
  auto z = procitaj_ugovor(ws_, recno);
  if (!z) return failed(z.error());
  m_ = std::move(*z);
  dijalog(m_, false);
  // The number is passed on explicitly so that the cursor returns to the edited record even if the
  // edit moved it in the list.
  reload(recno);
}

void prozor_registra::brisi() {
  const uint32_t recno = tekuci();
  if (!recno) return;
  auto z = procitaj_ugovor(ws_, recno);
  if (!z) return failed(z.error());
  m_ = *z;
  app::breadcrumb mrvica(ws_, v_ == vrsta_ugovora::ugovor ? "UGO.brisi." : "NAR.brisi.");
  if (pitaj(pitanje_brisanja_zapisa(m_)) != "Da") return;
  // Taken after the question, because closing it activates this window again and event may have
  // read the rows anew; taken before the deletion, because the record has no row afterwards.
  const int row = model_->row_of(recno);
  failed(brisi_ugovor(ws_, v_, recno));
  reload();
  if (model_ && !model_->rows().empty()) {
    // Stays at the same position, which now holds the following record. Deleting row 1 of five
    // gives 1; deleting row 4 leaves four records and gives min(4, 3) = 3, the new last one. A row
    // of -1 becomes 0.
    const int next = std::min<int>(std::max(row, 0), static_cast<int>(model_->rows().size()) - 1);
    grid_->setCurrentIndex(model_->index(next, 0));
  }
  if (grid_) grid_->setFocus();
}

void prozor_registra::pisi() {
  failed(app::log_action(ws_, v_ == vrsta_ugovora::ugovor ? "UGO.PIŠI" : "NAR.PIŠI"));
  ispis();
  reload();
  // Overrides the position reload kept, so the list stands at the top after printing.
  if (model_ && !model_->rows().empty()) grid_->setCurrentIndex(model_->index(0, 0));
}

void prozor_registra::isci() {
  const auto recno = trazi();
  // A search closed without a result leaves the cursor where it was.
  if (recno) idi_na(*recno);
}

}  // namespace invoices::ui
