/*
 * Shows a card, the rows held by a kartica::stroj, in an editable grid with labels, and fits its
 * widgets to the kind of card. User actions become events for step(), which runs the machine,
 * tells its messages and has show_state() repaint. Cursor moves are queued until the grid has
 * finished them; quiet_ drops moves made by the repaint, and closing_ drops those that arrive
 * while the card closes. The constructor itself sends the opening event, so machine, labels, model
 * and grid must all be in place by then. Search and printing read their rows from the machine, not
 * from the grid.
 */
#include "ledger/ui/promet1.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QButtonGroup>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/ui/amount_input.h"
#include "app/ui/button_row.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/entry_grid.h"
#include "app/ui/failure.h"
#include "app/ui/grid.h"
#include "app/ui/keys.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "ledger/columns.h"
#include "ledger/ui/kpromet.h"
#include "ledger/ui/kpromet1.h"
#include "ledger/ui/okolina.h"
#include "ledger/ui/trazipromet.h"
#include "platform/decimal.h"

namespace ledger::ui {

using app::ui::q;
using app::ui::s;
using kartica::kolona;

// The card's rows as the grid shows them; a typed cell goes to the machine.
class kartica_model : public QAbstractTableModel {
 public:
  // Keeps no rows of its own: each cell is asked of the machine when painted, so the model has
  // only to be told when to read again.
  kartica_model(kartica::stroj& m, QObject* parent) : QAbstractTableModel(parent), m_(m) {}

  // Gets the typed text without its cell; the machine applies it to its own current cell. While
  // this is empty setData() refuses edits.
  std::function<void(const QString&)> on_edit;

  // For when the number or order of rows may have changed. A reset also loses the view's current
  // cell, which show_state() then sets again.
  void reset() {
    beginResetModel();
    endResetModel();
  }
  // Repaints the texts and keeps the current cell. An empty card is skipped, since its last row
  // would be -1 and give no valid index.
  void changed() {
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }

  int rowCount(const QModelIndex& p = {}) const override {
    return p.isValid() ? 0 : m_.broj_redaka();
  }
  int columnCount(const QModelIndex& p = {}) const override {
    return p.isValid() ? 0 : kartica::broj_kolona;
  }
  QVariant data(const QModelIndex& i, int role) const override {
    if (!i.isValid() || i.row() >= rowCount()) return {};
    // Model columns and kolona values share the same numbering, so the cast needs no table.
    const kolona k = static_cast<kolona>(i.column());
    if (role == Qt::TextAlignmentRole) {
      const bool number = k == kolona::duguje || k == kolona::potrazuje || k == kolona::ufaifa ||
                          k == kolona::ifaufa || k == kolona::vrstakur;
      return static_cast<int>((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // Tints the machine's current row, except on a card of kind jedinica, where no row is marked.
    if (role == Qt::BackgroundRole && m_.kind() != kartica::vrsta::jedinica && i.row() == m_.red())
      return QBrush(QColor(222, 255, 222));
    // Display and edit give the same text, so an editor opens with what the cell shows.
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return q(m_.tekst(i.row(), k));
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < kartica::broj_kolona)
      return QString::fromUtf8(kartica::kolone()[static_cast<size_t>(section)].naslov);
    return {};
  }
  // Whether a cell can be edited depends on its column alone, as set in kartica::kolone().
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    if (i.isValid() && kartica::kolone()[static_cast<size_t>(i.column())].uredljiv)
      f |= Qt::ItemIsEditable;
    return f;
  }
  bool setData(const QModelIndex& i, const QVariant& v, int role) override {
    if (role != Qt::EditRole || !i.isValid() || !on_edit) return false;
    // The result is true whatever the machine makes of the text; step() repaints from the machine,
    // so a value it didn't take disappears from the cell.
    on_edit(v.toString());
    return true;
  }

 private:
  kartica::stroj& m_;
};

promet1::promet1(app::workspace& ws, kartica::otvaranje o, okolina_kartice e, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), env_(std::move(e)) {
  setWindowTitle("promet");
  setModal(true);
  // The card closes by "X" alone, as its close box would.
  setWindowFlags((windowFlags() | Qt::WindowMinMaxButtonsHint) & ~Qt::WindowContextHelpButtonHint);
  // Asks the confirmer that izlaz_ holds at the time of the question, so one set later is used
  // too. The machine in turn calls through da_ne_, which lets set_da_ne() replace the answer after
  // construction.
  da_ne_ = [this](const std::string& question) { return izlaz_.confirmer->da_ne(question); };
  // Copied now because o is moved into the machine below, while the layout still needs the kind.
  const kartica::vrsta kind = o.v;

  kartica::stroj::okolina m;
  m.da_ne = [this](const std::string& question) { return da_ne_(question); };
  m.potvrda = [this] { return izlaz_.confirmer; };
  m.izbornik = env_.izbornik;
  // Makes a callback from a pointer to a member of env_. The function is looked up at the call,
  // and if env_ has none, nothing opens.
  auto opener = [this](auto member) {
    return [this, member](const std::string& code) {
      if (env_.*member) (env_.*member)(this, ws_, code);
    };
  };
  m.novi_racun = opener(&okolina_kartice::novi_racun);
  m.novi_komitent = opener(&okolina_kartice::novi_komitent);
  m.nova_jedinica = opener(&okolina_kartice::nova_jedinica);
  machine_ = std::make_unique<kartica::stroj>(ws_, std::move(o), std::move(m));

  auto* layout = new QVBoxLayout(this);
  auto* head = new QGridLayout;
  // The names are keys: show_state() fills the labels by the same strings.
  auto label = [&](const char* name, int row, int column, bool right = false) {
    return labels_.add(this, head, name, row, column, right, "-");
  };
  label("labelimedok", 0, 0);
  label("labelimetem", 0, 1);
  label("labelkonto", 1, 0);
  if (kind == kartica::vrsta::komitent) label("labeloje", 1, 1);
  if (kind != kartica::vrsta::jedinica) label("labelpozicija", 1, 2);
  head->addWidget(new QLabel("ukupno:", this), 2, 0, Qt::AlignRight);
  label("labelduguje", 2, 1, true);
  label("labelpotrazuje", 2, 2, true);
  label("labelsaldo", 2, 3, true);
  // This text stands until show_state() finds a current row and writes label5 over it.
  if (kind == kartica::vrsta::racun) label("label5", 3, 2, true)->setText("saldo");
  label("labelsaldo1", 3, 3, true);
  labels_.monospace("labelimedok");
  layout->addLayout(head);

  model_ = new kartica_model(*machine_, this);
  model_->on_edit = [this](const QString& text) { step(kartica::upis{s(text)}); };
  grid_ = new app::ui::entry_grid(this);
  grid_->setModel(model_);
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->setWordWrap(false);
  for (kolona k : {kolona::duguje, kolona::potrazuje})
    app::ui::amount_column(grid_, static_cast<int>(k));
  grid_->on_moved = [this](int row, int column) {
    // Tested here and not in the queued call: show_state() clears quiet_ before the event loop
    // runs the timer, so a later test would let its own moves through.
    if (quiet_) return;
    // The checks may ask and tell: after the view has finished the move.
    QTimer::singleShot(0, this, [this, row, column] { moved(row, column); });
  };
  layout->addWidget(grid_, 1);

  auto* row = new QHBoxLayout;
  if (kind == kartica::vrsta::racun) {
    partners_ = new QComboBox(this);
    partners_->setMinimumContentsLength(30);
    // Comes from the user's choice and not when fill_partners() selects an entry, so refilling the
    // list sends no event.
    connect(partners_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
      step(kartica::komitent_okvira{s(partners_->itemText(i))});
      grid_->setFocus();
    });
    row->addWidget(partners_);
    by_code_ = new QRadioButton(QString::fromUtf8("složi komitente po šifri"), this);
    by_name_ = new QRadioButton(QString::fromUtf8("složi komitente po abecedi"), this);
    auto* group = new QButtonGroup(this);
    // The ids 1 and 2 are the numbers the event carries, and 2 is the setting's value for ordering
    // by name. Any other stored value checks the ordering by code.
    group->addButton(by_code_, 1);
    group->addButton(by_name_, 2);
    (platform::whole_part(ws_.settings.korporkkom) == 2 ? by_name_ : by_code_)->setChecked(true);
    // The list is filled again after the event, because its entries now come in another order.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
      step(kartica::slozi_komitente{id});
      fill_partners();
    });
    row->addWidget(by_code_);
    row->addWidget(by_name_);
  }
  if (kind != kartica::vrsta::jedinica) {
    order_ = new QComboBox(this);
    for (const auto& t : arporedak()) order_->addItem(q(t));
    const int64_t k = platform::whole_part(ws_.settings.kortagpromet);
    // Setting 1 selects index 0 and 12 index 11; a value outside 1 to 12 leaves nothing selected.
    // The handler below adds the one back.
    order_->setCurrentIndex(k >= 1 && k <= 12 ? static_cast<int>(k) - 1 : -1);
    connect(order_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
      step(kartica::poredak{i + 1});
      grid_->setFocus();
    });
    row->addWidget(order_);
  }
  auto add = [&](const QString& caption, std::function<void()> run) {
    return app::ui::add_button(this, row, buttons_, caption, std::move(run));
  };
  add(QString::fromUtf8("piši"), [this] { pisi(); });
  add("vrh", [this] { vrh(); });
  add("dno", [this] { dno(); });
  add("izbor", [this] { izbor(); });
  add("X", [this] { reject(); })->setToolTip("Kraj");
  layout->addLayout(row);

  // F5 is bound and does nothing: a card adds no lines.
  app::ui::bind_keys(this, {{Qt::Key_F3, [this] { isci(); }},
                            {Qt::Key_F5, [] {}},
                            {Qt::Key_F7, [this] { brisi(); }},
                            {Qt::Key_F11, [this] { printaj(); }}});
  resize(1150, 620);
  // Last among the building steps, because step() repaints through the labels, the model and the
  // grid. fill_partners() comes after it to list what the machine has once opened.
  step(kartica::otvori{});
  fill_partners();
  app::ui::fit_when_shown(grid_);
  grid_->setFocus();
}

promet1::~promet1() = default;

void promet1::set_messages(app::startup_ui* ui) { izlaz_.set_messages(ui); }
void promet1::set_confirmer(app::confirmer* c) { izlaz_.set_confirmer(c); }
void promet1::set_viewer(app::opener* v) { izlaz_.set_viewer(v); }
// Replaces the yes/no questions alone; questions the machine asks through potvrda still go to the
// confirmer.
void promet1::set_da_ne(std::function<bool(const std::string&)> f) { da_ne_ = std::move(f); }
void promet1::set_trazenje(std::function<bool(trazenje_prometa&)> f) { trazenje_ = std::move(f); }

QString promet1::oznaka(const char* name) const { return labels_.text(name); }

QPushButton* promet1::button(const QString& caption) const {
  return app::ui::button_of(buttons_, caption);
}

// Does nothing on kinds of card without the list. Selects the partner stored in korskom by exact
// text, else the first entry, and none (-1) when the list is empty.
void promet1::fill_partners() {
  if (!partners_) return;
  partners_->clear();
  for (const auto& t : machine_->stavke_okvira()) partners_->addItem(q(t));
  const int at = partners_->findText(q(ws_.settings.korskom));
  partners_->setCurrentIndex(at >= 0 ? at : (partners_->count() > 0 ? 0 : -1));
}

// Runs one event and shows its outcome. After a failure the rows are read again in full, since
// nothing tells which of them changed.
void promet1::step(const kartica::dogadjaj& d) {
  auto out = machine_->korak(d);
  if (!out) {
    app::ui::show_failure(ws_, *izlaz_.messages, out.error());
    show_state(true);
    return;
  }
  for (const auto& m : out->poruke) {
    if (m.kind == kartica::poruka::vrsta::obavijest)
      izlaz_.messages->info(m.tekst, m.naslov);
    else
      izlaz_.messages->stop(m.tekst, m.naslov);
  }
  // A full reset is needed when the answer reports changed rows or natrag; otherwise repainting
  // the texts is enough.
  show_state(out->retci || out->natrag);
}

void promet1::show_state(bool rows) {
  quiet_ = true;
  if (rows)
    model_->reset();
  else
    model_->changed();
  const int row = machine_->red();
  if (row >= 0) {
    const QModelIndex want = model_->index(row, static_cast<int>(machine_->stupac()));
    // After a reset the view has no current cell, so this puts it back; when the cell is already
    // right, nothing is set.
    if (grid_->currentIndex() != want) grid_->setCurrentIndex(want);
  }
  quiet_ = false;
  const kartica::oznake& o = machine_->pogled();
  auto set = [&](const char* name, const std::string& text) { labels_.set(name, q(text)); };
  set("labelimedok", o.imedok);
  // Labels of the current row keep their last text when there is none; the totals below are
  // written either way.
  if (row >= 0) {
    set("labelimetem", o.imetem);
    set("labelkonto", o.konto);
    set("labeloje", o.oje);
    set("labelpozicija", o.pozicija);
    set("labelsaldo1", ledger::amount12(o.saldo1));
    set("label5", o.label5);
  }
  set("labelduguje", ledger::amount12(o.ukupno.duguje));
  set("labelpotrazuje", ledger::amount12(o.ukupno.potrazuje));
  set("labelsaldo", ledger::amount12(o.ukupno.saldo()));
}

void promet1::moved(int row, int column) {
  // A queued move can arrive after reject() has begun, and must not reach a machine that is
  // closing.
  if (closing_) return;
  step(kartica::na_celiju{row, static_cast<kolona>(column)});
}

void promet1::vrh() {
  // Closing the editor first gives the typed text to the cell it belongs to, before the event
  // changes the current one. The other actions begin the same way.
  grid_->finish_edit();
  step(kartica::vrh{});
  grid_->setFocus();
}

void promet1::dno() {
  grid_->finish_edit();
  step(kartica::dno{});
  grid_->setFocus();
}

void promet1::izbor() {
  grid_->finish_edit();
  step(kartica::izbor{});
  grid_->setFocus();
}

// Reached by F7; the card has no button for it.
void promet1::brisi() {
  grid_->finish_edit();
  step(kartica::brisi{});
  grid_->setFocus();
}

void promet1::isci() {
  grid_->finish_edit();
  // Works on a copy of the last search, so the question starts from it, and giving up leaves the
  // stored one unchanged.
  trazenje_prometa t = zadnje_;
  if (!pitaj_trazenje(this, trazenje_, t)) return;
  zadnje_ = t;
  // Looks through the machine's rows by way of a function, with the current row given as the place
  // to search from. A negative result means no match.
  const int hit = kartica::trazi(
      machine_->broj_redaka(),
      [this](int i) -> const ledger::promet& { return machine_->stavka(i); }, machine_->red(),
      t.trazi01, t.trazi02);
  if (hit < 0) {
    izlaz_.messages->info(nema_pronadjenih_stavki, "");
    return;
  }
  // Moves to the row found and stays in the same column.
  step(kartica::na_celiju{hit, machine_->stupac()});
  grid_->setFocus();
}

// Prints the rows in the machine's order; the open edit is finished first, so its value is in the
// machine before the record numbers are taken.
void promet1::printaj() {
  grid_->finish_edit();
  const std::vector<uint32_t> rows = machine_->recnos();
  kpromet dialog(ws_, rows, zaglavlje_ispisa{machine_->pogled().imedok, 0, {}}, *izlaz_.messages,
                 *izlaz_.viewer, this);
  dialog.exec();
}

// The result of writing the log is dropped, so a failure there doesn't stop the printing. On a
// card of kind racun kork3 is set to 4 before the dialog is made, so the dialog finds it in the
// settings.
void promet1::pisi() {
  grid_->finish_edit();
  (void)app::log_action(ws_, std::string(kartica::ime(machine_->kind())) + ".PIŠI");
  if (machine_->kind() == kartica::vrsta::racun) ws_.settings.kork3 = platform::decimal(4);
  const std::vector<uint32_t> rows = machine_->recnos();
  kpromet1 dialog(ws_, rows, machine_->pogled().imedok, *izlaz_.messages, *izlaz_.viewer, this);
  dialog.exec();
}

// Closes once: a second call, for instance while the closing event asks something, returns at
// once. finish_edit() comes before closing_ is set, so the last value is handed over while the
// card is still open. The card closes even if the closing event fails, as step() has shown the
// failure by then.
void promet1::reject() {
  if (closing_) return;
  grid_->finish_edit();
  closing_ = true;
  step(kartica::zatvori{});
  app::ui::dialog::reject();
}

// Runs the card as a modal window and returns when it is closed.
void otvori_karticu(QWidget* parent, app::workspace& ws, kartica::otvaranje o) {
  promet1 w(ws, std::move(o), okolina_kartice_prozora(ws), parent);
  w.exec();
}

}  // namespace ledger::ui
