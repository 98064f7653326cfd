/*
 * Shows the item lines of one invoice in an editable grid and keeps them in a table. The free
 * functions work on an invoice code and a table name; the window `prozor_stavaka` calls them with
 * its own and sends their failures to failed(). A typed cell goes through upisi_celiju, which
 * finds the field by column, to upisi_celiju_stavke, which recomputes the line's amounts and
 * writes them. The grid's rows are a list of record numbers, read again by show_rows() after lines
 * are added, removed or loaded. The grid has to be set up with postavi_grid before otvori fills
 * it.
 */
#include "invoices/entry/ui/prozor_stavaka.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/report_output.h"
#include "app/texts.h"
#include "app/ui/entry_grid.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/stopu.h"
#include "app/workspace.h"
#include "invoices/books/stavke_fakture.h"
#include "invoices/entry/ui/fakture.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/env.h"
#include "platform/outside_file.h"
#include "platform/text.h"

namespace invoices::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using app::ui::s;
using platform::decimal;
using platform::status;

namespace {

// The number is the count of decimals shown; -1 marks a text column. The field names are the ones
// upisi_celiju_stavke compares with, so a change here needs the same change there.
constexpr stupac_grida stupci[] = {
    {"naziv", "naziv", -1},         {"j.mj.", "jmj", -1}, {"količina", "kol", 3},
    {"bez poreza", "cijenabp", 5},  {"%PDV", "porez", 0}, {"cijena", "cijena", 5},
    {"za naplatu", "zanaplatu", 2},
};

}  // namespace

// Appends the field names to `polja` in column order. Later a column number is used as an index
// into that list, so it must be empty when this is called.
std::vector<app::ui::grid_column> stupci_grida(std::span<const stupac_grida> stupci,
                                               std::vector<std::string>& polja) {
  std::vector<app::ui::grid_column> cols;
  for (const stupac_grida& c : stupci) {
    app::ui::grid_column g;
    g.header = QString::fromUtf8(c.naslov);
    g.field = c.polje;
    g.editable = true;
    if (c.mjesta >= 0) {
      g.align = Qt::AlignRight | Qt::AlignVCenter;
      g.amount = true;
      // The name is copied into the function, which lives on in the model after the column
      // descriptions passed in are gone.
      const std::string polje = c.polje;
      const int mjesta = c.mjesta;
      g.text = [polje, mjesta](const dbf::record_view& v) {
        // A table without this field shows an empty cell.
        const int f = v.fields().find(polje);
        std::string t = f < 0 ? std::string() : v.number(f).to_string(mjesta);
        // The decimal point is shown as a comma: "12.50" becomes "12,50".
        for (char& ch : t)
          if (ch == '.') ch = ',';
        return q(t);
      };
    }
    polja.push_back(c.polje);
    cols.push_back(std::move(g));
  }
  return cols;
}

app::ui::record_grid_model* postavi_grid(
    QObject* parent, app::ui::entry_grid* grid,
    const platform::result<std::shared_ptr<platform::dbf::table>>& t,
    std::vector<app::ui::grid_column> cols, int sirina,
    std::function<platform::status(uint32_t recno, int column, const QString& text)> edit,
    std::function<void(const platform::status&)> failed) {
  // Counted now, because `cols` is moved into the model below.
  const int stupaca = static_cast<int>(cols.size());
  app::ui::record_grid_model* model = nullptr;
  // If the table did not open, the grid stays without a model and the result is null, which
  // callers have to check.
  if (t) {
    model = new app::ui::record_grid_model(*t, std::move(cols), parent);
    model->set_editor(std::move(edit));
    model->on_error = std::move(failed);
    grid->setModel(model);
  }
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::DoubleClicked);
  grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c < stupaca; ++c) grid->setColumnWidth(c, sirina);
  return model;
}

app::ui::record_grid_model* postavi_grid_stavaka(
    QObject* parent, app::ui::entry_grid* grid,
    const platform::result<std::shared_ptr<platform::dbf::table>>& t, bool pdv,
    std::vector<std::string>& polja,
    std::function<platform::status(uint32_t recno, int column, const QString& text)> edit,
    std::function<void(const platform::status&)> failed) {
  std::vector<stupac_grida> shown;
  // Without `pdv` two columns are left out and the later ones move up: column 3 is "cijenabp" with
  // it and "cijena" without. Code that needs a field must therefore go through `polja` and not
  // through a fixed column number.
  for (const stupac_grida& c : stupci)
    if (pdv || (std::string_view(c.polje) != "cijenabp" && std::string_view(c.polje) != "porez"))
      shown.push_back(c);
  return postavi_grid(parent, grid, t, stupci_grida(shown, polja), 100, std::move(edit),
                      std::move(failed));
}

// Keeps a reference to `stored`, which must live as long as the connection between `box` and
// `context`.
void spremi_pri_izlasku(QObject* context, QLineEdit* box, std::string& stored,
                        std::function<void(const std::string&)> upisi) {
  QObject::connect(box, &QLineEdit::editingFinished, context,
                   [box, &stored, upisi = std::move(upisi)] {
                     const std::string v = s(box->text());
                     // editingFinished comes on Enter and again when the box loses the focus; the
                     // comparison keeps the same text from being written twice.
                     if (v == stored) return;
                     stored = v;
                     upisi(v);
                   });
}

// Needs a model that is not null. When the lines cannot be read the grid keeps its present rows
// and the result is empty. Otherwise row `i` of the grid is element `i` of the returned lines.
std::optional<std::vector<linija_fakture>> prikazi_stavke(
    const app::workspace& ws, std::string_view codekir, std::string_view tablica,
    app::ui::record_grid_model* model, const std::function<void(const status&)>& failed) {
  auto linije = linije_racuna(ws, codekir, tablica);
  if (!linije) {
    failed(linije.error());
    return std::nullopt;
  }
  std::vector<uint32_t> recnos;
  for (const linija_fakture& l : *linije) recnos.push_back(l.recno);
  model->set_rows(std::move(recnos));
  model->refresh();
  return std::move(*linije);
}

void na_vrh(app::ui::entry_grid* grid, app::ui::record_grid_model* model) {
  // With no model or no lines only the focus moves.
  if (model && !model->rows().empty()) grid->setCurrentIndex(model->index(0, 0));
  grid->setFocus();
}

void na_dno(const app::workspace& ws, std::string_view codekir, std::string_view tablica,
            app::ui::entry_grid* grid, app::ui::record_grid_model* model) {
  if (model && !model->rows().empty()) {
    const int last = static_cast<int>(model->rows().size()) - 1;
    grid->setCurrentIndex(model->index(last, 0));
    auto linije = linije_racuna(ws, codekir, tablica);
    // Going to the last line also makes its name the remembered one, which dopuni_tekucu passes on
    // when it completes a line. If the read fails, the remembered name stays as it was.
    if (linije && !linije->empty()) zapamceni_naziv() = linije->back().stavka.naziv;
  }
  grid->setFocus();
}

// True only when amounts were written, so the caller knows that totals may have changed. A text
// field, an unchanged value or a line no longer on the invoice gives false.
platform::result<bool> upisi_celiju_stavke(app::workspace& ws, std::string_view codekir,
                                           std::string_view tablica, uint32_t recno,
                                           const std::string& polje, const std::string& typed,
                                           bool pdv, const char* procedura) {
  // The line is read from the table again, so the calculation starts from the stored amounts and
  // not from the text in the grid.
  auto linije = linije_racuna(ws, codekir, tablica);
  if (!linije) return linije.error();
  const linija_fakture* l = nullptr;
  for (const linija_fakture& x : *linije)
    if (x.recno == recno) l = &x;
  if (!l) return false;
  if (polje == "naziv" || polje == "jmj") {
    if (auto st = upisi_tekst_linije(ws, recno, polje, typed, tablica); !st.ok()) return st;
    // Leaving the unit of a named line makes that name the remembered one.
    if (polje == "jmj" && !platform::trim(l->stavka.naziv, platform::field_padding).empty())
      zapamceni_naziv() = l->stavka.naziv;
    return false;
  }
  // A cleared cell counts as 0.
  auto v = decimal::parse(typed.empty() ? std::string("0") : typed);
  if (!v) return v.error();
  // A copy: `cell` points into it, and the table is untouched until all the amounts are
  // recomputed.
  iznosi_stavke i = l->stavka.iznosi;
  app::breadcrumb::postavi(ws, procedura);
  polje_stavke p = polje_stavke::kol;
  decimal* cell = nullptr;
  // `p` tells the calculation which amount was typed, and `cell` is where it goes. A new numeric
  // column needs its own line here, since an unlisted name would leave `cell` null.
  if (polje == "kol") p = polje_stavke::kol, cell = &i.kol;
  if (polje == "cijenabp") p = polje_stavke::cijenabp, cell = &i.cijenabp;
  if (polje == "cijena") p = polje_stavke::cijena, cell = &i.cijena;
  if (polje == "zanaplatu") p = polje_stavke::zanaplatu, cell = &i.zanaplatu;
  if (polje == "porez") {
    // A value that gives no whole number becomes -1 and is refused by the range check. The
    // comparison with `v` refuses one whose fraction was dropped, so a rate of 25 and a half does
    // not pass as 25.
    const int64_t rate = v->to_int64().value_or(-1);
    if (rate < 0 || rate > 99 || *v != decimal(rate))
      return status(platform::error_kind::invalid_input, "Stopa PDV-a je cijeli broj od 0 do 99.",
                    "porez");
    if (rate == i.porez) return false;
    i.porez = rate;
    p = polje_stavke::porez;
  } else {
    // Leaving a cell with the value it had recomputes nothing, so the line's other amounts stay as
    // stored.
    if (*cell == *v) return false;
    *cell = *v;
  }
  // 25 is used when the setting cannot be given as an integer.
  preracunaj_stavku(i, p, pdv, ws.settings.korpostopdv.to_int64().value_or(25));
  if (auto st = upisi_iznose_linije(ws, recno, i, tablica); !st.ok()) return st;
  return true;
}

std::optional<std::string> ime_predloska_za_spremanje(QWidget* parent,
                                                      const std::string& predlozeno) {
  QFileDialog d(parent, QString::fromUtf8("Snimi kao predložak:"));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setOptions(QFileDialog::DontUseNativeDialog);
  d.setNameFilter(QString::fromUtf8("predlošci (*.pred)"));
  // Added to a name typed without an extension: "ponuda" becomes "ponuda.pred".
  d.setDefaultSuffix("pred");
  d.selectFile(q(predlozeno));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return s(d.selectedFiles().front());
}

std::optional<std::string> ime_predloska_za_ucitavanje(QWidget* parent) {
  QFileDialog d(parent, QString::fromUtf8("učitaj predložak:"));
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setOptions(QFileDialog::DontUseNativeDialog);
  d.setNameFilter(QString::fromUtf8("predlošci (*.pred)"));
  d.setLabelText(QFileDialog::Accept, QString::fromUtf8("učitaj"));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return s(d.selectedFiles().front());
}

// The template is written to a scratch file first and the name is asked for afterwards. A failure
// to write it is thus told before the user chooses, and an existing template is replaced only once
// the new one is complete.
void spremi_predlozak_stavaka(
    app::workspace& ws, std::string_view codekir, std::string_view tablica,
    const std::string& kupac,
    const std::function<std::optional<std::string>(const std::string&)>& ime_za_spremanje,
    const std::function<void(const status&)>& failed) {
  auto tmp = app::scratch_folder(ws.env(), "predlozak");
  if (!tmp) return failed(tmp.error());
  const std::string proba = platform::join_path(*tmp, "proba.pred");
  if (auto st = invoices::spremi_predlozak(ws, codekir, proba, tablica); !st.ok())
    return failed(st);
  auto chosen = ime_za_spremanje(app::folder(kupac) + ".pred");
  if (chosen) {
    const QString to = q(ime_predloska(*chosen));
    // QFile::copy does not overwrite, so a file of that name has to go first.
    QFile::remove(to);
    if (!QFile::copy(q(proba), to))
      failed(status(platform::error_kind::io, "Predložak nije snimljen: " + s(to), s(to)));
  }
  // Runs after a cancelled choice and a failed copy too. The scratch file is deleted outright
  // where it cannot be moved to the trash.
  if (!QFile::moveToTrash(q(proba))) QFile::remove(q(proba));
}

std::optional<uint32_t> ucitaj_predlozak_stavaka(app::workspace& ws, std::string_view codekir,
                                                 std::string_view tablica,
                                                 const std::string& datoteka, uint32_t current,
                                                 const std::function<void(const status&)>& failed) {
  // The whole file is read before any line is touched, so an unreadable file leaves the invoice as
  // it was.
  auto bytes = platform::read_outside_file(ws.env(), datoteka);
  if (!bytes) {
    failed(bytes.error());
    return std::nullopt;
  }
  auto n = invoices::ucitaj_predlozak(ws, codekir, *bytes, tablica);
  if (!n) {
    failed(n.error());
    return std::nullopt;
  }
  auto linije = linije_racuna(ws, codekir, tablica);
  if (!linije) {
    failed(linije.error());
    return std::nullopt;
  }
  uint32_t keep = linije->empty() ? 0 : linije->front().recno;
  for (const linija_fakture& l : *linije)
    if (l.recno == current) keep = current;
  return keep;
}

// These window flags give a title bar without a close button; the "X" of gornji_red closes the
// window instead. The question and the two file choices are function members, so others can be set
// in their place.
prozor_stavaka::prozor_stavaka(app::workspace& ws, std::string codekir, std::string_view tablica,
                               const char* ime, const QString& naslov, QWidget* parent)
    : app::ui::dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ws_(ws),
      kod_(std::move(codekir)),
      tablica_(tablica),
      ime_(ime),
      pdv_(ws.settings.korobveznikpdv) {
  setWindowTitle(naslov);
  setModal(true);
  pitaj = [this](const std::string& question) { return app::ui::stopu(this, question); };
  ime_za_spremanje = [this](const std::string& predlozeno) {
    return ime_predloska_za_spremanje(this, predlozeno);
  };
  ime_za_ucitavanje = [this] { return ime_predloska_za_ucitavanje(this); };
}

prozor_stavaka::~prozor_stavaka() = default;

void prozor_stavaka::gornji_red(QVBoxLayout* layout, const std::string& imedok, bool uz_zbroj) {
  auto* top = new QHBoxLayout;
  title_ = new QLabel(q(imedok), this);
  title_->setStyleSheet("font-weight: bold;");
  top->addWidget(title_, 1);
  if (uz_zbroj) top->addWidget(zbroj());
  auto* close = new QPushButton("X", this);
  close->setToolTip("Kraj");
  close->setAutoDefault(false);
  close->setFixedWidth(32);
  connect(close, &QPushButton::clicked, this, [this] { reject(); });
  top->addWidget(close);
  layout->addLayout(top);
}

// Creates the label at the first call and returns the same one afterwards, so it can be placed by
// gornji_red or elsewhere in the window.
QLabel* prozor_stavaka::zbroj() {
  if (total_) return total_;
  total_ = new QLabel(this);
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  total_->setMinimumWidth(140);
  total_->setFrameShape(QFrame::Panel);
  total_->setFrameShadow(QFrame::Sunken);
  return total_;
}

void prozor_stavaka::postavi_grid(QVBoxLayout* layout) {
  auto t = ws_.tables.require(tablica_);
  // A failure is kept in `opened_` and told by otvori.
  if (!t) opened_ = t.error();
  grid_ = new app::ui::entry_grid(this);
  model_ = postavi_grid_stavaka(
      this, grid_, t, pdv_, fields_,
      [this](uint32_t recno, int column, const QString& text) { return edit(recno, column, text); },
      [this](const status& st) { failed(st); });
  grid_->on_moved = [this](int row, int column) { moved(row, column); };
  grid_->on_down_from_last = [this] {
    // The cell being typed is stored first, while its line is still the current one; the reload
    // then moves to the new line.
    grid_->finish_edit();
    auto added = prazna_linija(ws_, kod_, tablica_);
    if (!added) return failed(added.error());
    reload(*added);
  };
  layout->addWidget(grid_, 1);
}

void prozor_stavaka::otvori(int sirina, int visina) {
  failed(opened_);
  auto linije = otvori_linije(ws_, kod_, tablica_);
  if (!linije) failed(linije.error());
  // Record numbers start at 1, so 0 stands for no line and leaves the grid without a new current
  // row.
  reload(linije && !linije->empty() ? linije->front().recno : 0);
  resize(sirina, visina);
  // The lines are typed first: the window opens in the grid, not on "X".
  grid_->setFocus(Qt::OtherFocusReason);
}

std::vector<uint32_t> prozor_stavaka::rows() const {
  return model_ ? model_->rows() : std::vector<uint32_t>{};
}

std::optional<std::vector<linija_fakture>> prozor_stavaka::show_rows() {
  return prikazi_stavke(ws_, kod_, tablica_, model_, [this](const status& st) { failed(st); });
}

void prozor_stavaka::reload(uint32_t current) {
  if (!model_) return;
  auto linije = show_rows();
  if (!linije) return;
  // Summed from the lines just read, so the total matches the rows on the screen.
  if (zbroj_uz_prikaz_) show_total(zbroj_za_naplatu(*linije));
  const int row = model_->row_of(current);
  if (row >= 0) {
    // The column stays the same across a reload; with no current cell it is the first.
    const int col = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0;
    grid_->setCurrentIndex(model_->index(row, col));
    // Setting an index that is already current raises no change, so the row's handling is called
    // directly.
    moved(row, col);
  }
}

// Completes the line in `row` with the remembered name and returns its record with all the lines.
// The result is empty for a row outside the grid, with no model, or after a failure, which has
// then been told.
std::optional<prozor_stavaka::tekuca_linija> prozor_stavaka::dopuni_tekucu(int row) {
  if (!model_ || row < 0 || row >= static_cast<int>(model_->rows().size())) return std::nullopt;
  korak("grid1.afterrowcolchange.");
  tekuca_linija out;
  out.recno = model_->recno_at(row);
  if (auto st = dopuni_liniju(ws_, out.recno, kod_, zapamceni_naziv(), tablica_); !st.ok()) {
    failed(st);
    return std::nullopt;
  }
  model_->refresh();
  // Read after the line was completed, so the caller gets the values now in the table.
  auto linije = linije_racuna(ws_, kod_, tablica_);
  if (!linije) {
    failed(linije.error());
    return std::nullopt;
  }
  out.linije = std::move(*linije);
  return out;
}

platform::result<bool> prozor_stavaka::upisi_celiju(uint32_t recno, int column, const QString& text,
                                                    const char* procedura) {
  // A column outside the grid writes nothing and counts as no change.
  if (column < 0 || column >= static_cast<int>(fields_.size())) return false;
  const std::string& polje = fields_[static_cast<size_t>(column)];
  return upisi_celiju_stavke(ws_, kod_, tablica_, recno, polje, s(text), pdv_, procedura);
}

std::optional<std::vector<linija_fakture>> prozor_stavaka::poslije_brisanja(int row, int column) {
  auto rest = show_rows();
  if (!rest) return std::nullopt;
  if (!rest->empty()) {
    // `row` is the position before the deletion, and the line above it becomes current: row 3 of 5
    // leaves 4 lines and goes to 2, row 0 stays at 0. The upper bound matters when more lines are
    // gone: row 5 with 2 left goes to 1.
    const int next = row > 0 ? std::min<int>(row - 1, static_cast<int>(rest->size()) - 1) : 0;
    grid_->setCurrentIndex(model_->index(next, column));
  }
  return rest;
}

void prozor_stavaka::korak(const char* k) {
  app::breadcrumb::postavi(ws_, std::string(ime_) + "." + k);
}

// zbroj() must have been called before, since it creates the label; this also holds for a window
// that sets `zbroj_uz_prikaz_`.
void prozor_stavaka::show_total(const decimal& sum) { total_->setText(q(app::zarez(sum))); }

void prozor_stavaka::failed(const status& st) {
  // A successful status shows nothing, so otvori can pass `opened_` without looking at it.
  if (st.ok()) return;
  app::ui::message_ui m(this);
  app::ui::show_failure(ws_, m, st);
}

void prozor_stavaka::vrh() { na_vrh(grid_, model_); }

void prozor_stavaka::dno() { na_dno(ws_, kod_, tablica_, grid_, model_); }

void prozor_stavaka::spremi_predlozak() {
  // Stores the cell still being typed, so that the template includes it.
  grid_->finish_edit();
  spremi_predlozak_stavaka(ws_, kod_, tablica_, kupac_predloska(), ime_za_spremanje,
                           [this](const status& st) { failed(st); });
}

void prozor_stavaka::ucitaj_predlozak() {
  grid_->finish_edit();
  auto chosen = ime_za_ucitavanje();
  if (!chosen) return;
  const QModelIndex at = grid_->currentIndex();
  // Taken before the load changes the lines; 0, when no cell is current, makes the first line the
  // current one afterwards.
  const uint32_t current = at.isValid() && model_ ? model_->recno_at(at.row()) : 0;
  auto keep = ucitaj_predlozak_stavaka(ws_, kod_, tablica_, *chosen, current,
                                       [this](const status& st) { failed(st); });
  if (!keep) return;
  reload(*keep);
  grid_->setFocus();
}

}  // namespace invoices::ui
