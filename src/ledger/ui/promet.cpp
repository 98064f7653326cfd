/*
 * Builds the window around an unos_stavki machine and keeps the two in step. Grid edits, cursor
 * moves, keys and buttons that act on lines reach the machine through send(), which runs one
 * event, tells its messages and lets show_state() repaint grid, labels and panel. syncing_ keeps
 * cursor moves made by that repaint from coming back as new events; refused_ stops the grid from
 * advancing past a refused value. The machine must exist before build(), which reads it, and the
 * opening event waits for the first showEvent(), so the set_ functions still take effect. Other
 * windows open through open_child(), and leaving goes through exit().
 */
#include "ledger/ui/promet.h"

#include "ledger/ui/register3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ui/amount_input.h"
#include "app/ui/confirm.h"
#include "app/ui/entry_grid.h"
#include "app/ui/failure.h"
#include "app/ui/grid.h"
#include "app/ui/keys.h"
#include "app/ui/lent_windows.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "ledger/grid.h"
#include "ledger/tem.h"
#include "ledger/ui/promet_grid.h"
#include "platform/decimal.h"

using app::ui::q;

namespace ledger::ui {

// The callbacks capture this and look up yes_no_, picker_ and the confirmer when called, so
// picker_ may be filled after the machine is made and all three may be replaced later. build()
// follows the machine because the heading and the model read from it.
promet::promet(app::workspace& ws, otvorena_temeljnica t, bool jedna, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), jedna_(jedna) {
  // The machine asks through whatever the window has been given by then.
  unos_stavki::okolina env;
  env.stopu = [this](const std::string& question) { return confirmer().stopu(question); };
  // A function given by set_question() answers the yes/no questions alone; stopu above goes to the
  // confirmer even then.
  env.da_ne = [this](const std::string& question) {
    if (yes_no_) return yes_no_(question);
    return confirmer().da_ne(question);
  };
  env.izbornik = [this](app::workspace& w,
                        const app::pick_request& r) -> std::optional<app::pick_answer> {
    // set_picker() may have stored an empty function, and calling that would throw; no picker
    // counts as nothing picked.
    if (!picker_) return std::nullopt;
    return picker_(w, r);
  };
  // t is moved away here, so from now on the voucher is read through machine_->temeljnica().
  machine_ = std::make_unique<unos_stavki>(ws_, std::move(t), std::move(env), jedna_);
  // The default picker searches the registry at each call, so a window registered after this
  // constructor is still found. Without one the user is told and the machine gets nullopt, as when
  // there is no picker.
  picker_ = [this](app::workspace& w,
                   const app::pick_request& r) -> std::optional<app::pick_answer> {
    if (const auto* open = w.windows.find(app::ui::picker_window_name)) return (*open)(this, w, r);
    messages().info("Prozor za izbor šifri još nije dostupan u programu.", "");
    return std::nullopt;
  };
  build();
  bind();
  // The window fills the screen: its free area, also where no window
  // manager maximises it.
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
}

promet::~promet() = default;

void promet::set_question(std::function<bool(const std::string&)> yes_no) {
  yes_no_ = std::move(yes_no);
}

void promet::set_picker(birac picker) { picker_ = std::move(picker); }

QTableView* promet::grid() const { return grid_; }

// Finds a button by its exact caption and gives nullptr for an unknown one. show_state() and
// build_side() use the result for "URA", "IRA" and "X" directly, so a change of those captions
// must be made in both places.
QPushButton* promet::button(const std::string& caption) const {
  for (const auto& [c, b] : buttons_)
    if (c == caption) return b;
  return nullptr;
}

// A pointer given from outside wins and stays owned by the caller. Otherwise the window's own
// message boxes are made at the first need and kept, since callers hold on to the reference.
app::startup_ui& promet::messages() {
  if (messages_) return *messages_;
  if (!own_messages_) own_messages_ = std::make_unique<app::ui::message_ui>(this);
  return *own_messages_;
}

// Same rule as messages(): the given one first, else one made on first use and owned here.
app::confirmer& promet::confirmer() {
  if (confirmer_) return *confirmer_;
  if (!own_confirmer_) own_confirmer_ = std::make_unique<app::ui::dialog_confirmer>(this, ws_);
  return *own_confirmer_;
}

void promet::build() {
  setWindowTitle("promet");
  // Wide enough for the thirteen columns beside the buttons.
  resize(1240, 700);
  // "X", Esc and the close box all leave through the exit questions.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  heading_ = new QLabel(q(machine_->temeljnica().imedok), this);
  QFont bold = heading_->font();
  bold.setBold(true);
  heading_->setFont(bold);
  account_name_ = new QLabel(this);
  unit_name_ = new QLabel(this);
  position_name_ = new QLabel(this);
  top->addWidget(heading_);
  top->addWidget(account_name_, 2);
  top->addWidget(unit_name_, 1);
  top->addWidget(position_name_, 1);
  layout->addLayout(top);

  // The panel sits between the labels and the grid; build_panel() leaves it hidden, so it takes no
  // room until show_state() shows it.
  build_panel();
  layout->addWidget(panel_);

  auto* middle = new QHBoxLayout;
  model_ = new promet_model(ws_, *machine_, this);
  grid_ = new app::ui::entry_grid(this);
  grid_->setModel(model_);
  // The current cell alone marks the place; selected rows would be a second position the machine
  // knows nothing of.
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->setWordWrap(false);
  grid_->setTabKeyNavigation(true);
  for (stupac s : {stupac::duguje, stupac::potrazuje}) app::ui::amount_column(grid_, indeks(s));
  // Every column in view, sharing the width by what it shows, so that no
  // move along a line scrolls the account out of sight.
  app::ui::share_width_always(grid_);
  middle->addWidget(grid_, 1);
  auto* side = new QWidget(this);
  build_side(side);
  middle->addWidget(side);
  layout->addLayout(middle, 1);

  // Must come after build_side(): the list copies the pointers, and total_ and the balance labels
  // are null before it. statement_ is left out because show_state() sets its visibility itself on
  // each repaint.
  hidden_by_panel_ = {account_name_, unit_name_,       position_name_, heading_,
                      total_,        balance_caption_, balance_};

  // upis carries text without a position and goes to the machine's current cell. If the edit came
  // from another cell, say row 3 while the machine is on row 2, the machine is moved to that cell
  // first.
  model_->on_edit = [this](int row, int column, const QString& text) {
    if (row != machine_->red() || stupac_indeksa(column) != machine_->kolona())
      send(na_celiju{row, stupac_indeksa(column)});
    send(upis{text.toStdString()});
  };
  grid_->on_moved = [this](int row, int column) { moved(row, column); };
  grid_->on_down_from_last = [this] { send(dolje{}); };
  // After a refused value the cursor is held, so the user can correct the cell; the next event
  // that isn't refused releases it.
  grid_->may_advance = [this] { return !refused_; };
  // A click on the skom header does what the "vrh" button does; other headers do nothing.
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (stupac_indeksa(section) == stupac::skom) send(vrh{});
  });
}

// Fills the right-hand column from top to bottom: totals, statement check, order list, ticks and
// buttons. The ticks and buttons are built from tables, so a new one needs a new table row and no
// further wiring.
void promet::build_side(QWidget* side) {
  auto* l = new QVBoxLayout(side);
  const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  total_ = new QLabel(side);
  total_->setFont(mono);
  balance_caption_ = new QLabel(side);
  balance_ = new QLabel(side);
  balance_->setFont(mono);
  l->addWidget(total_);
  l->addWidget(balance_caption_);
  l->addWidget(balance_);

  statement_ = new QWidget(side);
  auto* sl = new QHBoxLayout(statement_);
  sl->setContentsMargins(0, 0, 0, 0);
  statement_debit_ = new QLabel(statement_);
  statement_credit_ = new QLabel(statement_);
  statement_difference_ = new QLabel(statement_);
  for (QLabel* s : {statement_debit_, statement_credit_, statement_difference_}) {
    s->setFont(mono);
    // A label doesn't paint its own background by default; without this the colour that
    // show_state() puts in the palette for the difference would not be seen.
    s->setAutoFillBackground(true);
    sl->addWidget(s);
  }
  l->addWidget(statement_);

  order_ = new QComboBox(side);
  for (const auto& t : arporedak()) order_->addItem(q(t));
  l->addWidget(order_);

  auto* repeat = new QGroupBox("PONAVLJAJ:", side);
  auto* rl = new QGridLayout(repeat);
  // Each row pairs a caption with a pointer to a settings field, so one loop can both read the
  // field and write it back.
  struct tick {
    const char* caption;
    bool settings::record::*value;
  } ticks[] = {
      {"račun", &settings::record::korponracun},
      {"jedinica", &settings::record::korponsoje},
      {"komitent", &settings::record::korponskom},
      {"dokument", &settings::record::korponnaziv},
      {"datum", &settings::record::korpondatum},
      {"napomena", &settings::record::korponnapomena},
      {"pozicija", &settings::record::korponpozicija},
  };
  int i = 0;
  for (const auto& t : ticks) {
    auto* box = new QCheckBox(q(t.caption), repeat);
    // Set before the signal is connected, so showing the stored value doesn't write to the
    // settings.
    box->setChecked(ws_.settings.*(t.value));
    // Copied for the lambda, because ticks is a local array that is gone once this function
    // returns. A toggle changes the settings directly and sends no event.
    auto member = t.value;
    connect(box, &QCheckBox::toggled, this, [this, member](bool on) { ws_.settings.*member = on; });
    // Two boxes to a row: i = 3 lands in row 1, column 1, and the seventh box, i = 6, in row 3,
    // column 0.
    rl->addWidget(box, i / 2, i % 2);
    ++i;
  }
  l->addWidget(repeat);
  struct automatic {
    const char* caption;
    bool settings::record::*value;
  } autos[] = {{"aut.knjiženje 1-9-6", &settings::record::kor169},
               {"aut.knjiženje 4-2", &settings::record::kor42}};
  for (const auto& a : autos) {
    auto* box = new QCheckBox(q(a.caption), side);
    box->setChecked(ws_.settings.*(a.value));
    auto member = a.value;
    connect(box, &QCheckBox::toggled, this, [this, member](bool on) { ws_.settings.*member = on; });
    l->addWidget(box);
  }

  auto* buttons = new QGridLayout;
  struct action {
    const char* caption;
    std::function<void()> run;
  };
  // Entries that call refuse_when_locked() tell the user and open nothing on a locked voucher. For
  // umetni_redak true means below the current line and false above it; for pomakni_redak +1 moves
  // the line down and -1 up.
  const std::vector<action> actions = {
      {"izbor", [this] { send(izbor{}); }},
      {"briši", [this] { send(brisi_redak{}); }},
      {"piši", [this] { open_child("kpromet"); }},
      {"vrh", [this] { send(vrh{}); }},
      {"dno", [this] { send(dno{}); }},
      {"promet", [this] { send(protustavka{}); }},
      {"povratak brisanih",
       [this] {
         if (!refuse_when_locked()) open_child("povratak");
       }},
      {"URA",
       [this] {
         if (!refuse_when_locked()) open_child("ktraziufa1");
       }},
      {"IRA",
       [this] {
         if (!refuse_when_locked()) open_child("ktraziifa1");
       }},
      {"umetni ispod", [this] { send(umetni_redak{true}); }},
      {"umetni iznad", [this] { send(umetni_redak{false}); }},
      {"pomakni dolje", [this] { send(pomakni_redak{+1}); }},
      {"pomakni gore", [this] { send(pomakni_redak{-1}); }},
      {"umetni", [this] { open_child("umetni"); }},
      {"otvorene stavke",
       [this] {
         if (!refuse_when_locked()) open_child("traziotv");
       }},
      {"zbroj po računima", [this] { open_child("zbrojracuni"); }},
      {"X", [this] { exit(); }},
  };
  int n = 0;
  for (const auto& a : actions) {
    auto* b = new QPushButton(q(a.caption), side);
    // Push buttons in a QDialog are auto-default, and Enter pressed in the window could click one;
    // Enter must stay with the grid.
    b->setAutoDefault(false);
    auto run = a.run;
    // The focus goes back to the grid after each action, so typing can go on without a click. run
    // is a copy, as the actions vector ends with this function.
    connect(b, &QPushButton::clicked, this, [this, run] {
      run();
      grid_->setFocus();
    });
    buttons->addWidget(b, n / 2, n % 2);
    buttons_.push_back({a.caption, b});
    ++n;
  }
  // "HUB", the payments of a batch of payment orders, is kept hidden.
  auto* hub = new QPushButton("HUB", side);
  hub->setAutoDefault(false);
  hub->hide();
  connect(hub, &QPushButton::clicked, this, [this] {
    if (!refuse_when_locked()) open_child("trazihub");
    grid_->setFocus();
  });
  // Listed even though hidden, so button("HUB") finds it.
  buttons_.push_back({"HUB", hub});
  button("X")->setToolTip("Kraj");
  l->addLayout(buttons);
  l->addStretch(1);

  // activated comes from the user's choice and not from setCurrentIndex(), so show_state() can set
  // the list without sending an event. Orders count from 1: the first entry, index 0, is sent as
  // 1.
  connect(order_, &QComboBox::activated, this,
          [this](int index) { send(odabir_poretka{index + 1}); });
}

void promet::build_panel() {
  panel_ = new QWidget(this);
  auto* l = new QGridLayout(panel_);
  panel_code_label_ = new QLabel(panel_);
  panel_code_ = new QLineEdit(panel_);
  // The limit also cuts text set by the program, so a code that show_state() puts here is shown
  // with ten characters at most.
  panel_code_->setMaxLength(10);
  auto* name_label = new QLabel("naziv:", panel_);
  panel_name_ = new QLineEdit(panel_);
  panel_name_->setMaxLength(80);
  panel_message_ = new QLabel(panel_);
  panel_add_ = new QPushButton(panel_);
  panel_add_->setAutoDefault(false);
  auto* cancel = new QPushButton("X", panel_);
  cancel->setAutoDefault(false);
  l->addWidget(panel_message_, 0, 0, 1, 4);
  l->addWidget(panel_code_label_, 1, 0);
  l->addWidget(panel_code_, 1, 1);
  l->addWidget(name_label, 1, 2);
  l->addWidget(panel_name_, 1, 3);
  l->addWidget(panel_add_, 2, 0, 1, 2);
  l->addWidget(cancel, 2, 2);
  panel_->hide();
  connect(panel_add_, &QPushButton::clicked, this, [this] { panel_add(); });
  connect(cancel, &QPushButton::clicked, this, [this] { panel_cancel(); });
}

// F7, F8 and F11 do the same as the buttons "briši", "izbor" and "piši". F2 shows the current
// record number, and F3 opens the search, which has no button here.
void promet::bind() {
  app::ui::bind_keys(
      this,
      {
          {Qt::Key_F2,
           [this] { messages().info("zapis: " + std::to_string(machine_->recno()), "knjiženje"); }},
          {Qt::Key_F3, [this] { open_child("trazipromet"); }},
          {Qt::Key_F7, [this] { send(brisi_redak{}); }},
          {Qt::Key_F8, [this] { send(izbor{}); }},
          {Qt::Key_F11, [this] { open_child("kpromet"); }},
      });
}

void promet::showEvent(QShowEvent* e) {
  app::ui::dialog::showEvent(e);
  // A window can get several show events, for example after being hidden; the voucher is opened
  // once. The flag is set before send(), because the machine may ask questions while the event
  // runs.
  if (opened_) return;
  opened_ = true;
  send(otvaranje{});
  // The columns share the width by what they show, the first ones in view.
  QTimer::singleShot(0, this, [this] {
    app::ui::share_width(grid_);
    grid_->scrollTo(grid_->currentIndex());
  });
  grid_->setFocus();
}

// Every event takes the same path: run it, tell the messages, repaint. The repaint follows a
// failure too, so the grid shows what the machine holds and not what was typed.
void promet::send(const dogadjaj& d) {
  syncing_ = true;
  auto answer = machine_->korak(d);
  syncing_ = false;
  // A failure has no answer and doesn't count as a refusal, so it doesn't hold the cursor.
  refused_ = answer && answer->odbijeno;
  if (!answer) {
    app::ui::show_failure(ws_, messages(), answer.error());
  } else {
    show_messages(answer->poruke);
  }
  show_state();
}

// Passes on the user's own moves. Those that come while syncing_ is set were caused by the
// machine's work or the repaint, and sending them would loop.
void promet::moved(int row, int column) {
  if (syncing_) return;
  send(na_celiju{row, stupac_indeksa(column)});
}

// Messages are shown in the machine's order and before show_state(), so the labels still have the
// old values while a box is open. Stop messages carry no title; the others use their own.
void promet::show_messages(const std::vector<poruka>& poruke) {
  for (const auto& p : poruke) {
    if (p.kind == poruka::vrsta::zaustavi)
      messages().stop(p.tekst, "");
    else
      messages().info(p.tekst, p.naslov);
  }
}

void promet::show_state() {
  // An edit still open is closed by the view right after it gave its
  // value: the grid is shown again once it is.
  if (grid_->editing()) {
    QTimer::singleShot(0, this, [this] { show_state(); });
    return;
  }
  // Refreshing the model and setting the current cell can both report a move; syncing_ makes
  // moved() drop it.
  syncing_ = true;
  model_->refresh();
  const int row = machine_->red();
  // A negative row means there is no current line; the grid's cursor is then left alone.
  if (row >= 0) {
    QModelIndex want = model_->index(row, indeks(machine_->kolona()));
    if (grid_->currentIndex() != want) grid_->setCurrentIndex(want);
    grid_->scrollTo(want);
  }
  syncing_ = false;

  const prikaz& p = machine_->pogled();
  account_name_->setText(q(p.ime_racuna));
  unit_name_->setText(q(p.ime_jedinice));
  position_name_->setText(q(p.ime_pozicije));
  total_->setText(q("total: " + iznos12(p.ukupno.duguje) + " " + iznos12(p.ukupno.potrazuje) + " " +
                    iznos12(p.ukupno.saldo())));
  // Without a balance to show, the two labels keep their last text.
  if (p.ima_saldo) {
    balance_caption_->setText(q(p.natpis));
    balance_->setText(q(iznos12(p.saldo)));
  }
  statement_->setVisible(p.izvod);
  if (p.izvod) {
    statement_debit_->setText(q(iznos12(p.izvod_duguje)));
    statement_credit_->setText(q(iznos12(p.izvod_potrazuje)));
    statement_difference_->setText(q(iznos12(p.izvod_razlika())));
    QPalette pal = statement_difference_->palette();
    // A difference of zero takes the window's own background, any other a light red.
    pal.setColor(QPalette::Window, p.izvod_razlika().is_zero() ? palette().color(QPalette::Window)
                                                               : QColor(255, 128, 128));
    statement_difference_->setPalette(pal);
  }
  // The setting counts orders from 1 to 12 and the list from 0: 1 selects index 0 and 12 index 11,
  // while 0 or 13 leaves nothing selected.
  const int order = static_cast<int>(platform::whole_part(ws_.settings.kortagpromet));
  order_->setCurrentIndex(order >= 1 && order <= 12 ? order - 1 : -1);
  const bool network = ws_.tables.promet().network();
  button("URA")->setVisible(!network);
  button("IRA")->setVisible(!network);

  const auto& panel = machine_->panel();
  // The panel is filled again when it is closed or when its kind, code or record differs from the
  // one shown. Otherwise a repaint leaves it alone, so a name being typed isn't cleared.
  const bool changed =
      panel && (!panel_->isVisible() || panel->vrsta != shown_panel_.vrsta ||
                panel->sifra != shown_panel_.sifra || panel->recno != shown_panel_.recno);
  if (changed) {
    shown_panel_ = *panel;
    const tekstovi_panela& t = tekstovi(panel->vrsta);
    panel_code_label_->setText(q(t.oznaka_sifre));
    panel_message_->setText(q(t.poruka));
    panel_add_->setText(q(t.gumb));
    panel_code_->setText(q(panel->sifra));
    panel_name_->clear();
    for (QWidget* w : hidden_by_panel_) w->hide();
    panel_->show();
    setStyleSheet("QDialog { background: #ffffe0; }");
    // The code is already filled in from the machine, so typing starts with the name.
    panel_name_->setFocus();
    panel_name_->selectAll();
  } else if (!panel && panel_->isVisible()) {
    // Gone without its buttons (a known code typed over the missing one):
    // the window takes its own colour back.
    panel_->hide();
    for (QWidget* w : hidden_by_panel_) w->show();
    setStyleSheet({});
  }
}

// Sends the trimmed code and name. The colour is set after send(), because show_state() clears the
// style sheet when the panel closes and would wipe it.
void promet::panel_add() {
  send(panel_upisi{panel_code_->text().trimmed().toStdString(),
                   panel_name_->text().trimmed().toStdString()});
  setStyleSheet("QDialog { background: #ffc080; }");
  grid_->setFocus();
}

// Reached from the panel's "X" and from Esc. The machine is told first, and show_state() hides the
// panel once the machine no longer has one.
void promet::panel_cancel() {
  send(panel_odustani{});
  setStyleSheet({});
  grid_->setFocus();
}

// True means the voucher is locked and the user has been told, so the caller must stop.
bool promet::refuse_when_locked() {
  if (!machine_->temeljnica().lokot) return false;
  messages().info(poruka_zakljucana(ws_.settings), "");
  return true;
}

void promet::open_child(const std::string& name) {
  const auto* open = ws_.windows.find(prozor_nad_prometom_name(name));
  if (!open) {
    messages().info("Prozor „" + name + "“ još nije dostupan u programu.", "");
    return;
  }
  // Sent before the context is built, so the rows and the current record below are read as the
  // machine has them after this event.
  send(zapamti_redak{});
  // The windows opened by name take what they work on from this context:
  // the voucher, its rows in the grid's order and the current one.
  kontekst_prometa k;
  k.temeljnica = machine_->temeljnica();
  for (const auto& r : machine_->retci()) k.redovi.push_back(r.stavka.recno);
  k.tekuci = machine_->recno();
  // Lets the opened window move the grid to a record. The column stays as it was, and a record
  // that isn't among the rows moves nothing.
  k.idi = [this](uint32_t recno) {
    const auto& rows = machine_->retci();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].stavka.recno == recno) send(na_celiju{static_cast<int>(i), machine_->kolona()});
  };
  // This call and the next go straight to the machine without send(), so they repaint nothing; the
  // grid catches up with the aktivacija event below.
  k.vrati_na = [this](const std::string& codepro) { machine_->vrati_na(codepro); };
  k.sljedeci_erbe = [this] { return machine_->sljedeci_erbe(); };
  k.poruke = &messages();
  (*open)(this, ws_, k);
  send(aktivacija{});
}

// Asks the exit questions and closes if the answer allows it. If izlaz itself fails, the failure
// is shown and the window stays open.
void promet::exit() {
  // An open cell editor must give its value to the machine before the questions are asked, or the
  // last typed text would be missing from what they deal with.
  grid_->finish_edit();
  auto out = izlaz(ws_, machine_->temeljnica().old_codedok, confirmer());
  if (!out) {
    app::ui::show_failure(ws_, messages(), out.error());
    return;
  }
  // A failed save is told but doesn't keep the window open by itself; zatvori decides that.
  if (!out->spremanje.ok()) app::ui::show_failure(ws_, messages(), out->spremanje);
  if (!out->zatvori) return;
  // done() and not reject(), which is overridden below and would come back here.
  done(QDialog::Accepted);
}

// Esc while the new-record panel is open is the panel's "X": the panel
// closes and the grid takes the focus back; the window stays.
void promet::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && panel_->isVisible()) {
    panel_cancel();
    return;
  }
  // With the panel closed Esc goes on to the dialog, which ends in reject() and so in exit().
  app::ui::dialog::keyPressEvent(e);
}

// The close box comes here too (the frame's closeEvent rejects).
void promet::reject() { exit(); }

}  // namespace ledger::ui
