/*
 * Edits, marks, prints and exports the orders of one payment batch, with a grid of orders above a
 * form for the current one. current_ is the record number of that order, 0 for none, and shown_
 * holds its values as typed, which the form's boxes are tied to. A move in the grid loads another
 * record into shown_; saving, adding and deleting hand shown_ to the payments functions and then
 * read the rows again. pogled_ decides whether the whole batch or only its marked orders are
 * listed and totalled.
 */
#include "payments/ui/virmann.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/ui/amount_input.h"
#include "app/ui/bound_controls.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/grid.h"
#include "app/ui/keys.h"
#include "app/ui/later.h"
#include "app/ui/lent_windows.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "payments/ui/difov.h"
#include "payments/ui/ispis_naloga.h"
#include "payments/ui/plati.h"
#include "payments/ui/sepa.h"
#include "platform/text.h"

namespace payments::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using platform::status;

namespace {

// The universal picker as the program declares it; nothing without one.
std::optional<app::pick_answer> izaberi_partnera(QWidget* parent, app::workspace& ws,
                                                 const app::pick_request& r) {
  const auto* open = ws.windows.find(app::ui::picker_window_name);
  // An undeclared picker gives the same empty answer as a choice given up, so izbor_komitenta then
  // changes nothing.
  if (!open) return std::nullopt;
  return (*open)(parent, ws, r);
}

// What "redni broj SEPA datoteke:" shows of the setting.
QString sepa_text(const platform::decimal& n) { return q(n.to_string(0)); }

}  // namespace

// shown_ is filled before the body runs, because the boxes made there keep references to its
// members. Messages, questions and the viewer start as the window's own objects and can be
// replaced by the setters.
virmann::virmann(app::workspace& ws, otvorena_serija s, QWidget* parent)
    : app::ui::dialog(parent),
      ws_(ws),
      serija_(std::move(s.serija)),
      arrazred_(std::move(s.arrazred)),
      kop_(s.kop),
      current_(s.prvi),
      shown_(std::move(s.prikaz)),
      boxes_(std::make_unique<app::ui::message_ui>(this)),
      questions_(std::make_unique<app::ui::dialog_confirmer>(this, ws)),
      desktop_(std::make_unique<app::ui::desktop_opener>(this)),
      messages_(boxes_.get()),
      confirmer_(questions_.get()),
      viewer_(desktop_.get()),
      picker_(izaberi_partnera),
      notice_([this](std::string_view text) {
        app::ui::passing_message(this, QMessageBox::Information, q(text));
      }) {
  setWindowTitle(QString::fromUtf8("nalozi za plaćanje"));
  auto table = ws_.tables.get("virman");
  const auto& l = table->fields();
  // The column texts are called long after the constructor ends, so each closure keeps the field's
  // index by value and not the reference to the field list.
  auto text = [&l](const char* name) {
    const int f = l.find(name);
    return [f](const dbf::record_view& r) { return q(platform::trim_right(r.text(f))); };
  };
  const int f_datum1 = l.find("datum1"), f_iznos = l.find("iznos");
  std::vector<app::ui::grid_column> columns = {
      {.header = "ispis", .width = 5},
      {.header = "platitelj", .text = text("nalnaz1"), .width = 24},
      {.header = "primatelj", .text = text("primaoc1"), .width = 24},
      {.header = QString::fromUtf8("opis plaćanja"), .text = text("svrha1"), .width = 30},
      {.header = "rok",
       .text = [f_datum1](const dbf::record_view& r) { return q(r.day(f_datum1).to_string()); },
       .width = 11},
      {.header = "iznos",
       .text = [f_iznos](const dbf::record_view& r) { return q(app::zarez(r.number(f_iznos))); },
       .align = Qt::AlignRight | Qt::AlignVCenter,
       .width = 14},
  };
  // A tick in the first column goes through tick_order, which writes the mark to the record and
  // keeps the form in step when the order ticked is the current one.
  model_ = new app::ui::tick_model(
      table, std::move(columns), {{c_ispis, l.find("printaj")}},
      [this](uint32_t recno, int, bool on) { return tick_order(recno, on); }, this);
  model_->on_error = [this](const status& st) { failed(st); };

  auto* layout = new QVBoxLayout(this);
  grid_ = app::ui::make_grid(this, model_);
  // The names and the description get room before the amount.
  for (auto [c, w] : {std::pair{c_ispis, 45},
                      {c_platitelj, 260},
                      {c_primatelj, 260},
                      {c_opis, 330},
                      {c_rok, 90},
                      {c_iznos, 110}})
    grid_->setColumnWidth(c, w);
  layout->addWidget(grid_, 1);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now) {
            // selecting_ is set while the code itself changes the rows or the selection. Without
            // this test a reload would count as a move and replace the values being typed.
            if (selecting_ || !now.isValid()) return;
            moved(model_->recno_at(now.row()));
          });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int) { first_of_view(); });

  auto* under = new QHBoxLayout;
  check_ = new QLabel(this);
  check_->setObjectName("provjera");
  check_->setWordWrap(true);
  check_->setStyleSheet("color: #b00000;");
  total_ = new QLabel(this);
  total_->setObjectName("ukupno");
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  under->addWidget(check_, 1);
  under->addWidget(total_);
  layout->addLayout(under);

  // The fields of the current order.
  auto* form = new QGridLayout;
  int row = 0;
  auto caption = [&](const QString& c, int r, int col) {
    auto* label = new QLabel(c, this);
    form->addWidget(label, r, col);
    return label;
  };
  // Lays three boxes under one title and moves row on by three: started at row 0, it fills rows 0
  // to 2 and leaves row at 3 for the next caption.
  auto lines = [&](const QString& title, std::string& a, std::string& b, std::string& c,
                   const char* na, const char* nb, const char* nc) {
    caption(title, row, 0);
    form->addWidget(box(na, a, 60, 60), row++, 1, 1, 3);
    form->addWidget(box(nb, b, 60, 60), row++, 1, 1, 3);
    form->addWidget(box(nc, c, 60, 60), row++, 1, 1, 3);
  };
  auto reference = [&](const QString& title, std::string& model, std::string& poziv, const char* nm,
                       const char* np) {
    caption(title, row, 0);
    auto* pair = new QHBoxLayout;
    pair->addWidget(new QLabel("model:", this));
    pair->addWidget(box(nm, model, 2, 2));
    pair->addWidget(box(np, poziv, 22, 22));
    pair->addStretch(1);
    form->addLayout(pair, row++, 1, 1, 3);
  };
  lines(QString::fromUtf8("P L A T I T E LJ"), shown_.nalnaz1, shown_.nalnaz2, shown_.nalnaz3,
        "nalnaz1", "nalnaz2", "nalnaz3");
  caption("IBAN platitelja:", row, 0);
  form->addWidget(box("naliban", shown_.naliban, 30, 30), row++, 1, 1, 2);
  reference("poziv na broj platitelja:", shown_.pnbz1, shown_.pnbz2, "pnbz1", "pnbz2");
  lines(QString::fromUtf8("P R I M A T E LJ"), shown_.primaoc1, shown_.primaoc2, shown_.primaoc3,
        "primaoc1", "primaoc2", "primaoc3");
  caption("IBAN primatelja:", row, 0);
  form->addWidget(box("par_iban", shown_.par_iban, 30, 30), row++, 1, 1, 2);
  reference("poziv na broj primatelja:", shown_.pnbo1, shown_.pnbo2, "pnbo1", "pnbo2");
  caption(QString::fromUtf8("opis plaćanja:"), row, 0);
  form->addWidget(box("svrha1", shown_.svrha1, 80, 120), row++, 1, 1, 3);

  auto* amounts = new QHBoxLayout;
  amounts->addWidget(new QLabel("iznos:", this));
  iznos_ = new app::ui::entry_box(this);
  iznos_->setObjectName("iznos");
  iznos_->setAlignment(Qt::AlignRight);
  iznos_->setMaxLength(14);
  iznos_->setFixedWidth(iznos_->fontMetrics().averageCharWidth() * 16);
  // The filter is what lets eventFilter see the box gain focus and swap the asterisk form for the
  // plain amount.
  iznos_->installEventFilter(this);
  connect(iznos_, &QLineEdit::editingFinished, this, [this] { take_amount(); });
  amounts->addWidget(iznos_);
  karensi_ = new app::ui::entry_box(this);
  karensi_->setObjectName("karensi");
  karensi_->setMaxLength(3);
  karensi_->setFixedWidth(karensi_->fontMetrics().averageCharWidth() * 6);
  connect(karensi_, &QLineEdit::editingFinished, this, [this] { valuta_left(); });
  amounts->addWidget(karensi_);
  amounts->addSpacing(20);
  amounts->addWidget(new QLabel(QString::fromUtf8("datum izvršenja:"), this));
  // The date boxes are built on the members of shown_, so load assigns into shown_ in place and
  // show_values only asks them to show their date again.
  datum_ = new app::ui::date_box(shown_.datum, this);
  datum_->setObjectName("datum");
  datum_->setFixedWidth(datum_->fontMetrics().averageCharWidth() * 13);
  amounts->addWidget(datum_);
  amounts->addWidget(new QLabel(QString::fromUtf8("dat. podnošenja:"), this));
  datum1_ = new app::ui::date_box(shown_.datum1, this);
  datum1_->setObjectName("datum1");
  datum1_->setFixedWidth(datum1_->fontMetrics().averageCharWidth() * 13);
  amounts->addWidget(datum1_);
  printaj_ = new QCheckBox(QString::fromUtf8("označen za ispis"), this);
  // Only a click by the user gets here, as show_mark blocks the signal. The mark changes in shown_
  // alone and reaches the record with the next save.
  connect(printaj_, &QCheckBox::toggled, this, [this](bool on) { shown_.printaj = on; });
  amounts->addWidget(printaj_);
  amounts->addStretch(1);
  form->addLayout(amounts, row++, 0, 1, 4);

  // The payment codes stay with the order but are not shown.
  auto* codes = new QHBoxLayout;
  auto* s_caption = new QLabel(QString::fromUtf8("šif.op. plać."), this);
  auto* st_caption = new QLabel(QString::fromUtf8("statističko obilježje:"), this);
  codes->addWidget(s_caption);
  codes->addWidget(box("s1", shown_.s1, 2, 2));
  codes->addWidget(st_caption);
  codes->addWidget(box("s2", shown_.s2, 2, 2));
  codes->addWidget(box("s3", shown_.s3, 2, 2));
  // field finds these boxes because box has already entered them in fields_, so they must be made
  // before this loop.
  for (auto* w : {static_cast<QWidget*>(s_caption), static_cast<QWidget*>(st_caption),
                  static_cast<QWidget*>(field("s1")), static_cast<QWidget*>(field("s2")),
                  static_cast<QWidget*>(field("s3"))})
    w->hide();
  form->addLayout(codes, row++, 0, 1, 4);
  layout->addLayout(form);

  // Settings of the prints and of the SEPA file, and the class chooser.
  auto* options = new QHBoxLayout;
  options->addWidget(new QLabel("redni broj SEPA datoteke:", this));
  sepa_ = new app::ui::entry_box(this);
  sepa_->setObjectName("korsepadatotekabroj");
  sepa_->setFixedWidth(sepa_->fontMetrics().averageCharWidth() * 8);
  sepa_->setValidator(app::ui::amount_validator(sepa_));
  // textEdited comes from typing and not from setText, so showing the number again does not write
  // it back. Text that does not parse leaves the setting at its last value.
  connect(sepa_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (auto n = platform::decimal::parse(t.trimmed().toStdString()))
      ws_.settings.korsepadatotekabroj = *n;
  });
  options->addWidget(sepa_);
  using postavka = std::pair<const char*, bool*>;
  for (auto [c, setting] :
       std::initializer_list<postavka>{{"ispis barkoda", &ws_.settings.korbarcode},
                                       {"potpis: fakturirao-la", &ws_.settings.korpotpisfakturirao},
                                       {"potpis: odgovorna osoba", &ws_.settings.korpotpisoo}}) {
    QCheckBox* t = app::ui::tick(this, QString::fromUtf8(c), *setting);
    options->addWidget(t);
    ticks_.push_back(t);
  }
  razredi_ = new QComboBox(this);
  razredi_->setObjectName("razred");
  for (const auto& r : arrazred_) razredi_->addItem(q(r));
  razredi_->setMinimumContentsLength(16);
  // activated comes only from the user's choice, and also when the entry already shown is picked
  // again, so a class can be marked twice in a row. Filling the list does not trigger it.
  connect(razredi_, &QComboBox::activated, this, [this](int i) { razred_chosen(i); });
  options->addWidget(razredi_);
  options->addStretch(1);
  layout->addLayout(options);

  // The buttons; each line of the activity log goes before its action.
  auto* buttons = new QGridLayout;
  int b = 0;
  auto add = [&](const QString& c, const char* log, std::function<void()> action) {
    auto* button = new QPushButton(c, this);
    // In a dialog Enter presses an auto-default button; without this, Enter in a field could start
    // one of these actions.
    button->setAutoDefault(false);
    // The line is copied into a string that the click handler owns. An empty one means that the
    // click is not logged here.
    const std::string line = log ? log : "";
    connect(button, &QPushButton::clicked, this, [this, line, action] {
      if (!line.empty()) (void)app::log_action(ws_, line);
      action();
    });
    // Eight buttons make a row: the button with b = 10 lands in row 1, column 2.
    buttons->addWidget(button, b / 8, b % 8);
    ++b;
    buttons_.push_back(button);
    return button;
  };
  auto u = [](const char* s) { return QString::fromUtf8(s); };
  add("spremi", nullptr, [this] { spremi(); });
  add("novi", nullptr, [this] { novi(); });
  add("kopija", nullptr, [this] { kopija(); });
  add(u("briši"), nullptr, [this] { brisi(); });
  add("izbor komitenta", "VIRMANN.Izbor komitenta", [this] { izbor_komitenta(); });
  add("svi", nullptr, [this] { svi(); });
  add("samo za ispis", nullptr, [this] { samo_za_ispis(); });
  add(u("označi sve"), nullptr, [this] { oznaci_sve(); });
  add(u("odznači sve"), nullptr, [this] { odznaci_sve(); });
  add(u("pojedinačni ispis"), "VIRMANN.Pojedinačni ispis", [this] { pojedinacni(); });
  add(u("zajednički ispis"), "VIRMANN.Zajednički ispis", [this] { zajednicki(); });
  add("ispis zbrojnog naloga", "VIRMANN.Ispis zbrojnog naloga", [this] { zbrojni_nalog(); });
  add(u("račun (suc) v.1"), "VIRMANN.Račun SUC v.1", [this] { racun_suc(); });
  add(u("račun (suc) v.2"), "VIRMANN.Račun SUC v.2", [this] { racun_suc(); });
  add("postavke", "VIRMANN.Postavke", [this] { postavke(this, ws_, messages_); });
  add("platitelji / primatelji", "VIRMANN.Platitelji / primatelji", [this] {
    // The view is put together at the click, so the book works on the view shown at that moment,
    // and a copy onto the orders brings the window back to its first order.
    platitelji_primatelji(this, ws_, {serija_.tip, pogled_ == pogled::samo_za_ispis},
                          [this] { first_of_view(); }, {messages_, confirmer_, viewer_});
  });
  add("prilog 1", nullptr, [this] {
    prilog_1(this, ws_, {serija_.tip, pogled_ == pogled::samo_za_ispis},
             {messages_, confirmer_, viewer_});
  });
  add("datoteka", "VIRMANN.SEPA", [this] { sepa(false); });
  add("snimanje na CD", "VIRMANN.SEPA", [this] { sepa(true); });
  layout->addLayout(buttons);

  // The keys call the methods directly and pass by the click handler, so F5, F6 and F8 write none
  // of the log lines given to their buttons. F4 saves without running the check, unlike the button
  // "spremi".
  app::ui::bind_keys(this, {{Qt::Key_F2, [this] { novi(); }},
                            {Qt::Key_F3, [this] { kopija(); }},
                            {Qt::Key_F4, [this] { spremi_bez(); }},
                            {Qt::Key_F5, [this] { pojedinacni(); }},
                            {Qt::Key_F6, [this] { zajednicki(); }},
                            {Qt::Key_F7, [this] { brisi(); }},
                            {Qt::Key_F8, [this] { izbor_komitenta(); }}});

  resize(1180, 860);
  // The values of the first order came with the batch, so they are shown without load. The rows
  // must be in the model before select_row can find the order among them.
  reload_rows();
  select_row(current_);
  show_values();
  refresh_total();
  run_check();
  sepa_->setText(sepa_text(ws_.settings.korsepadatotekabroj));
  grid_->setFocus();
}

virmann::~virmann() = default;

// Null puts the window's own object back, so messages_, confirmer_ and viewer_ are never null
// after these setters. An object passed in is not owned and must outlive its use here.
void virmann::set_messages(app::startup_ui* m) { messages_ = m ? m : boxes_.get(); }
void virmann::set_confirmer(app::confirmer* c) { confirmer_ = c ? c : questions_.get(); }
void virmann::set_viewer(app::opener* v) { viewer_ = v ? v : desktop_.get(); }
void virmann::set_picker(picker p) { picker_ = p ? std::move(p) : picker(izaberi_partnera); }
void virmann::set_notice(obavijest n) { notice_ = std::move(n); }

QPushButton* virmann::button(const QString& caption) const {
  for (auto* b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

// Boxes made by box are found in fields_; the amount, the days, the two dates and the SEPA number
// are made separately and are matched by name. An unknown name gives null.
QLineEdit* virmann::field(const char* name) const {
  for (const auto& [n, box] : fields_)
    if (n == name) return box;
  if (std::string_view(name) == "iznos") return iznos_;
  if (std::string_view(name) == "karensi") return karensi_;
  if (std::string_view(name) == "datum") return datum_;
  if (std::string_view(name) == "datum1") return datum1_;
  if (std::string_view(name) == "korsepadatotekabroj") return sepa_;
  return nullptr;
}

QCheckBox* virmann::tick(const QString& caption) const {
  if (caption == printaj_->text()) return printaj_;
  for (auto* t : ticks_)
    if (t->text() == caption) return t;
  return nullptr;
}

// target is written by the box for as long as the box lives, so it must be a member that stays in
// place, such as those of shown_. The width is in average characters, with two added for the
// frame: 60 gives room for 62.
QLineEdit* virmann::box(const char* name, std::string& target, int width, int max_length) {
  auto* b = new app::ui::text_box(target, max_length, this);
  b->setObjectName(name);
  b->setFixedWidth(b->fontMetrics().averageCharWidth() * (width + 2));
  fields_.emplace_back(name, b);
  return b;
}

bool virmann::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    // A file number of 0 is raised to 1 each time the window becomes active, and the box is set
    // along with it.
    if (ws_.settings.korsepadatotekabroj == platform::decimal(0)) {
      ws_.settings.korsepadatotekabroj = platform::decimal(1);
      sepa_->setText(sepa_text(ws_.settings.korsepadatotekabroj));
    }
    // Another window may have changed the orders; the shown values stay.
    reload_rows();
    // If the current order has left the view, the first one is loaded in its place. Otherwise only
    // the selection is restored, so values typed and not yet saved survive a switch between
    // windows. With an empty view the current order and its values stay, but no row is selected.
    if (model_->row_of(current_) < 0 && model_->rowCount() > 0) {
      load(model_->recno_at(0));
    } else {
      select_row(current_);
    }
    run_check();
    refresh_total();
  }
  return app::ui::dialog::event(e);
}

void virmann::failed(const status& st) { app::ui::show_failure(ws_, *messages_, st); }

void virmann::later(const QString& caption) {
  messages_->info(app::ui::dolazi_kasnije("\"" + caption.toStdString() + "\""),
                  "nalozi za plaćanje");
}

// Reads the orders of the view again without touching current_ or shown_; callers select or load
// afterwards. On an error the old rows stay in the grid.
void virmann::reload_rows() {
  auto rows = nalozi_pogleda(ws_, serija_.tip, pogled_);
  if (!rows) return failed(rows.error());
  selecting_ = true;
  model_->set_rows(std::move(*rows));
  selecting_ = false;
}

void virmann::select_row(uint32_t recno) {
  const int row = model_->row_of(recno);
  selecting_ = true;
  if (row >= 0) {
    // The column the user was in is kept. Without a current cell the column is -1, which becomes
    // 0.
    const int column = std::max(grid_->currentIndex().column(), 0);
    grid_->setCurrentIndex(model_->index(row, column));
    grid_->scrollTo(model_->index(row, column));
  } else {
    // An order outside the view clears the grid's selection, while current_ still names it, so it
    // can go on being edited and saved.
    grid_->setCurrentIndex({});
  }
  selecting_ = false;
  model_->refresh();
}

// Makes recno the current order and replaces shown_ with its stored values, dropping anything
// typed and not saved. With 0, or when the record cannot be read, the form is emptied and current_
// is 0, which makes saving, copying, deleting and the single print do nothing.
void virmann::load(uint32_t recno) {
  current_ = recno;
  shown_ = {};
  if (recno != 0) {
    auto v = procitaj_virman(*ws_.tables.get("virman"), recno);
    if (v)
      shown_ = std::move(*v);
    else
      current_ = 0;
  }
  select_row(current_);
  show_values();
}

void virmann::show_values() {
  // The boxes write what they show back into the same values.
  const virman values = shown_;
  auto set = [this](const char* name, const std::string& v) {
    if (QLineEdit* b = field(name)) b->setText(q(v));
  };
  set("nalnaz1", values.nalnaz1);
  set("nalnaz2", values.nalnaz2);
  set("nalnaz3", values.nalnaz3);
  set("naliban", values.naliban);
  set("pnbz1", values.pnbz1);
  set("pnbz2", values.pnbz2);
  set("primaoc1", values.primaoc1);
  set("primaoc2", values.primaoc2);
  set("primaoc3", values.primaoc3);
  set("par_iban", values.par_iban);
  set("pnbo1", values.pnbo1);
  set("pnbo2", values.pnbo2);
  set("svrha1", values.svrha1);
  set("s1", values.s1);
  set("s2", values.s2);
  set("s3", values.s3);
  // Filling the boxes has written their texts back into shown_, and a box with a length limit may
  // hold less than the record does. Assigning the copy brings back the values as they were read.
  shown_ = values;
  // With the cursor at the start, a long text shows its beginning and not its end.
  for (const auto& [name, b] : fields_) b->setCursorPosition(0);
  iznos_->setText(q(iznos_zvjezdice(shown_.iznos)));
  karensi_->setText(q(shown_.karensi));
  datum_->show_date();
  datum1_->show_date();
  show_mark(shown_.printaj);
}

bool virmann::eventFilter(QObject* watched, QEvent* e) {
  // The amount is typed without its asterisks and shown with them.
  if (watched == iznos_ && e->type() == QEvent::FocusIn)
    iznos_->setText(q(app::zarez(shown_.iznos)));
  return app::ui::dialog::eventFilter(watched, e);
}

// Changes only the check box: with signals blocked the toggled handler does not run, so callers
// set shown_.printaj themselves.
void virmann::show_mark(bool on) {
  printaj_->blockSignals(true);
  printaj_->setChecked(on);
  printaj_->blockSignals(false);
}

// Reads the typed amount into shown_. The actions call it first because a function key leaves the
// focus in the box, so editingFinished has not come yet. Text that cannot be read is reported and
// the previous amount kept.
void virmann::take_amount() {
  auto v = iznos_iz_teksta(iznos_->text().toStdString());
  if (v)
    shown_.iznos = *v;
  else
    failed(v.error());
  // While the box has the focus its text is left alone so that typing can go on; otherwise the
  // amount is shown again with its asterisks, after bad input the last good one.
  if (!iznos_->hasFocus()) iznos_->setText(q(iznos_zvjezdice(shown_.iznos)));
}

// The sum is taken from the stored orders of the view, so an amount typed in the form counts only
// after a save. On an error the old total stays on screen.
void virmann::refresh_total() {
  auto sum = zbroj_pogleda(ws_, serija_.tip, pogled_);
  if (!sum) return failed(sum.error());
  total_->setText(q(app::zarez(*sum)));
}

void virmann::run_check() {
  auto line = provjera(ws_, serija_.tip, pogled_ == pogled::samo_za_ispis);
  if (!line) return failed(line.error());
  check_->setText(q(*line));
}

// Handles the user's move to another row. The total is refreshed even when the order stays the
// same, as when only the column changes, but the form is loaded only for a different order, so
// moving along the row keeps what was typed.
void virmann::moved(uint32_t recno) {
  refresh_total();
  if (recno == current_) return;
  if (auto st = zabiljezi_pomak(ws_, recno); !st.ok()) failed(st);
  load(recno);
}

// Loading 0 for an empty view clears the form, so no order outside the view stays open for
// editing.
void virmann::first_of_view() {
  reload_rows();
  load(model_->rowCount() > 0 ? model_->recno_at(0) : 0);
}

status virmann::tick_order(uint32_t recno, bool on) {
  auto st = oznaci_nalog(ws_, recno, on);
  // After the record is marked, shown_ has to follow if this is the current order, or the next
  // save would be given the old mark. On failure the form stays as it was and the model gets the
  // status.
  if (st.ok() && recno == current_) {
    shown_.printaj = on;
    show_mark(on);
  }
  return st;
}

void virmann::spremi_bez() {
  // The amount and the days are taken from their boxes here, because F4 can be pressed while one
  // of them still has the focus. This happens even without a current order, when nothing is then
  // saved.
  take_amount();
  shown_.karensi = karensi_->text().trimmed().toStdString();
  if (current_ == 0) return;
  if (auto st = payments::spremi(ws_, current_, shown_, serija_, notice_); !st.ok()) failed(st);
  // The rows are read again because a save can change what the grid lists; the current order is
  // then looked up anew, as its row number may differ.
  reload_rows();
  select_row(current_);
  refresh_total();
}

// The check of the batch runs after the save, so that it sees the values just stored.
void virmann::spremi() {
  spremi_bez();
  run_check();
}

// Works without a current order too, so the first order can be added to an empty batch; kopija
// needs an order to copy.
void virmann::novi() {
  take_amount();
  auto added = payments::novi(ws_, shown_, serija_);
  if (!added) return failed(added.error());
  show_added(*added);
}

void virmann::kopija() {
  if (current_ == 0) return;
  auto added = payments::kopija(ws_, current_, shown_, notice_);
  if (!added) return failed(added.error());
  show_added(*added);
}

// Takes the new record as the current one but does not load it: the boxes show shown_ as the call
// that added the order left it.
void virmann::show_added(uint32_t recno) {
  current_ = recno;
  reload_rows();
  select_row(current_);
  show_values();
  refresh_total();
}

void virmann::brisi() {
  if (current_ == 0) return;
  // The row is looked up before the deletion, since afterwards the order is no longer among the
  // rows.
  const int row = model_->row_of(current_);
  auto deleted = payments::brisi(ws_, *confirmer_, current_, shown_, notice_);
  if (!deleted) return failed(deleted.error());
  // False means that nothing was deleted, so the window stays as it is.
  if (!*deleted) return;
  reload_rows();
  // The order above the deleted one becomes current: after row 5 of ten, nine rows remain and
  // clamp(4, 0, 8) gives row 4. After row 0, clamp(-1, 0, 8) gives 0, the new first row. An empty
  // view skips the clamp, whose upper bound would be -1, and loads 0.
  uint32_t next = 0;
  if (model_->rowCount() > 0)
    next = model_->recno_at(std::clamp(row - 1, 0, model_->rowCount() - 1));
  load(next);
  refresh_total();
  run_check();
}

void virmann::izbor_komitenta() {
  auto list = partneri_za_izbor(ws_);
  if (!list) return failed(list.error());
  // The list goes into the workspace before the picker opens, because the request itself carries
  // no rows.
  ws_.ardob = std::move(*list);
  // A choice closed without a partner keeps the payee shown. The partner
  // rows end with the IBAN.
  const auto answer = picker_(this, ws_, {.kind = 4, .komizboroibiban = 2});
  if (!answer) return;
  // The partner's data goes into shown_ and not to a record number, so the order in the table
  // waits for a save.
  if (auto found = primatelj_partnera(ws_, answer->code, shown_); !found) failed(found.error());
  show_values();
}

// The view is switched first, because the rows, the total and the check that follow all read
// pogled_. The first order of the new view replaces the one being edited.
void virmann::svi() {
  pogled_ = pogled::svi;
  first_of_view();
  refresh_total();
  run_check();
}

void virmann::samo_za_ispis() {
  pogled_ = pogled::samo_za_ispis;
  first_of_view();
  refresh_total();
  run_check();
}

void virmann::oznaci_sve() {
  if (auto st = oznaci_pogled(ws_, serija_.tip, pogled_, true); !st.ok()) failed(st);
  // The mark is set by hand instead of loading the record again, which would drop the other values
  // typed in the form.
  shown_.printaj = true;
  show_mark(true);
  reload_rows();
  select_row(current_);
}

void virmann::odznaci_sve() {
  if (auto st = oznaci_pogled(ws_, serija_.tip, pogled_, false); !st.ok()) failed(st);
  shown_.printaj = false;
  show_mark(false);
  // In the view of marked orders the rows can drop out once unmarked. select_row then clears the
  // selection, while the current order and its values stay in the form.
  reload_rows();
  select_row(current_);
}

void virmann::razred_chosen(int index) {
  // The index comes from a list filled from arrazred_ in the same order, so it serves for both;
  // -1, the combo box's value for no entry, is turned away.
  if (index < 0 || index >= static_cast<int>(arrazred_.size())) return;
  if (auto st = oznaci_razred(ws_, serija_.tip, pogled_, arrazred_[index]); !st.ok()) failed(st);
  // The class may or may not cover the current order, so its mark is read back from the record.
  // Only the mark is taken over, and the other values typed in the form stay.
  if (current_ != 0)
    if (auto v = procitaj_virman(*ws_.tables.get("virman"), current_)) shown_.printaj = v->printaj;
  show_mark(shown_.printaj);
  reload_rows();
  select_row(current_);
}

// Runs when the days box loses the focus or Enter is pressed in it, even if the text did not
// change. Without a current order the text is only kept in shown_.
void virmann::valuta_left() {
  const std::string typed = karensi_->text().trimmed().toStdString();
  shown_.karensi = typed;
  if (current_ == 0) return;
  auto changed = promijeni_valutu(ws_, serija_.tip, pogled_, current_, typed);
  if (!changed) return failed(changed.error());
  // The rows stay the same and are only drawn again, so the user's place in the grid is kept.
  model_->refresh();
}

void virmann::zbrojni_nalog() {
  take_amount();
  auto path = payments::zbrojni_nalog(ws_, serija_, pogled_, shown_.datum);
  if (!path) return failed(path.error());
  // The name must be in the settings before hitivanka runs, since the call is given no file name.
  ws_.settings.korexcel = ime_zbrojnog_naloga;
  app::hitivanka(ws_, platform::decimal(1), *viewer_);
  first_of_view();
}

void virmann::sepa(bool cd) {
  // The view is described once for both buttons, with the date now in the form and not the stored
  // one.
  auto p = sepa_pogled_prozora(ws_, serija_, pogled_, shown_.datum);
  if (!p) return failed(p.error());
  if (cd) {
    platform::system_programs programs;
    snimanje_na_cd(this, ws_, *messages_, programs, *p);
  } else {
    // A chooser set in folder_ takes the place of the system's folder dialog.
    datoteka(this, ws_, *messages_, *p, folder_ ? folder_ : izbor_mape(izaberi_mapu));
  }
  // Writing the file may have changed the number in the settings, so the box is filled again
  // whatever the outcome.
  sepa_->setText(sepa_text(ws_.settings.korsepadatotekabroj));
  first_of_view();
}

void virmann::pojedinacni() {
  if (current_ == 0) return;
  // F5 can come while the amount is still being typed, and the print is given shown_, so the
  // amount is read first.
  take_amount();
  pojedinacni_ispis(this, ws_, current_, shown_, kop_, *virpoz_,
                    okolina_ispisa{messages_, confirmer_, {}});
  // One copy stored the shown values first.
  reload_rows();
  select_row(current_);
}

void virmann::zajednicki() {
  // The joint print is given the batch and not the view, so pogled_ plays no part in this call.
  zajednicki_ispis(this, ws_, serija_, kop_, okolina_ispisa{messages_, confirmer_, {}});
  select_row(current_);
}

void virmann::racun_suc() {
  // The orders are read from the table again instead of being taken from the grid, so marks
  // changed elsewhere count in the view.
  auto rows = nalozi_pogleda(ws_, serija_.tip, pogled_);
  if (!rows) return failed(rows.error());
  (void)ui::racun_suc(this, ws_, *rows, okolina_ispisa{messages_, confirmer_, {}});
  select_row(current_);
}

// Runs the window modally and returns when it closes. What the caller lends is set before exec, so
// it is in place for the first message; null for messages, confirmer or viewer leaves the window's
// own.
void otvori_naloge(QWidget* parent, app::workspace& ws, otvorena_serija s,
                   app::startup_ui* messages, app::confirmer* confirmer, app::opener* viewer,
                   int* virpoz) {
  virmann w(ws, std::move(s), parent);
  w.set_virpoz(virpoz);
  w.set_messages(messages);
  w.set_confirmer(confirmer);
  w.set_viewer(viewer);
  w.exec();
}

}  // namespace payments::ui
