/*
 * Shows the list of budgets and carries out what the user does with it. Each edited cell passes
 * through one editor function, which turns the text into the stored form and writes it with
 * uredi_proracun(). New, copy and delete change the tables first and then call reload(), which
 * reads the rows again and puts the cursor back. The labels under the grid are filled by oznake()
 * from the current record, so it runs after a move, an edit and a reload. The prints work on the
 * ticked budgets, not on the current row.
 */
#include "plan/ui/proracun.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/ui/bound_controls.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "plan/proracun_ispis.h"
#include "plan/ui/kprorpri.h"
#include "plan/ui/proracun_stavke.h"
#include "platform/text.h"
#include "registers/poz.h"

namespace plan::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using app::ui::s;

namespace {

// These numbers index both polja below and the column list in the constructor, so all three must
// keep the same order: column 3 is c_naziv, the field "imedok" and the header "naziv".
constexpr int c_sel = 0, c_datum = 1, c_godina = 2, c_naziv = 3, c_program = 4, c_aktivnost = 5,
              c_nivopr = 6, c_nivora = 7;
const char* const polja[] = {"selekt", "datum",    "godina", "imedok",
                             "sprog",  "pozicija", "nivopr", "nivora"};

const app::pick_list& razine() {
  // Each entry is the shown text followed by its code: the level shown as 4 has the code 2. The
  // nivo columns show stored levels by the same rule.
  static const app::pick_list l = {{"3", "1"}, {"4", "2"}, {"5", "3"}};
  return l;
}

// A drop-down over a pick list in a grid cell: it shows the entries' texts
// and stores the code of the one chosen.
class popis_delegate : public QStyledItemDelegate {
 public:
  // The list is held by reference and not copied, so it must outlive the delegate.
  popis_delegate(const app::pick_list& l, QObject* parent) : QStyledItemDelegate(parent), l_(l) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* c = new QComboBox(parent);
    // The text is what the user sees; the code travels with it as item data, and setModelData()
    // reads it from there.
    for (const auto& r : l_) c->addItem(q(platform::trim(r.text)), q(platform::trim(r.code)));
    return c;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* c = static_cast<QComboBox*>(editor);
    const QString shown = index.data(Qt::DisplayRole).toString();
    // The entry is found by its shown text because the cell holds no code. A text that is not in
    // the list, such as that of an empty cell, starts at the first entry.
    int i = c->findText(shown);
    c->setCurrentIndex(i < 0 ? 0 : i);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    auto* c = static_cast<QComboBox*>(editor);
    // Choosing the text already shown writes nothing, so opening and leaving such a cell does not
    // touch the record.
    if (c->currentText() == index.data(Qt::DisplayRole).toString()) return;
    model->setData(index, c->currentData().toString(), Qt::EditRole);
  }

 private:
  const app::pick_list& l_;
};

// The entry form behind unos_proracuna(). It works directly on the caller's novi_proracun: the
// date box is bound to its date, while the other fields are copied into it by potvrdi() after the
// date has passed. The caller's object must outlive the form.
class unos_dialog : public app::ui::dialog {
 public:
  unos_dialog(QWidget* parent, app::workspace& ws, const app::pick_list& programi,
              const QString& naslov, novi_proracun& u)
      : app::ui::dialog(parent), ws_(ws), u_(u) {
    setWindowTitle(naslov);
    app::ui::set_background(this, ws.boje.boja1);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    datum_ = new app::ui::date_box(u_.datum, this);
    datum_->show_date();
    naziv_ = new app::ui::entry_box(this);
    naziv_->setText(q(u_.naziv));
    naziv_->setMaxLength(80);
    godina_ = new app::ui::entry_box(this);
    godina_->setInputMask("9999");
    // Year 0 means none and is shown as an empty box, not as "0".
    godina_->setText(u_.godina ? QString::number(u_.godina) : QString());
    program_ = combo(programi, u_.sprog);
    aktivnost_ = combo(ws.arpoz, u_.pozicija);
    form->addRow("datum:", datum_);
    form->addRow("naziv:", naziv_);
    form->addRow("godina:", godina_);
    form->addRow("program:", program_);
    form->addRow("aktivnost:", aktivnost_);
    layout->addLayout(form);
    auto* ok = app::ui::add_ok_row(this, layout, "OK", false);
    set_ok(ok);
    connect(ok, &QPushButton::clicked, this, [this] { potvrdi(); });
  }

  QComboBox* combo(const app::pick_list& l, const std::string& code) {
    auto* c = new QComboBox(this);
    for (const auto& r : l) c->addItem(q(platform::trim(r.text)), q(platform::trim(r.code)));
    // Codes are compared trimmed, as the items were filled. An unknown code selects the first
    // entry, so a list that is not empty always has a choice.
    int i = c->findData(q(platform::trim(code)));
    c->setCurrentIndex(i < 0 ? 0 : i);
    return c;
  }

  void potvrdi() {
    // A refusal stays until the user closes it: a date typed wrong, or none.
    const bool procitan = datum_->take();
    // The two refusals differ: text that is no date fails in take(), while an empty box is read
    // well but leaves the date empty. Both return before the other fields are copied.
    if (!procitan || u_.datum.empty()) {
      app::ui::message_ui(this).stop(procitan ? datum_obavezan : "Neispravan datum.",
                                     s(windowTitle()));
      datum_->setFocus();
      return;
    }
    u_.naziv = s(naziv_->text());
    // An empty box gives 0, the same value that is shown as an empty box above.
    u_.godina = godina_->text().trimmed().toInt();
    u_.sprog = s(program_->currentData().toString());
    u_.pozicija = s(aktivnost_->currentData().toString());
    accept();
  }

  // Enter confirms from any box, as F10 does.
  void keyPressEvent(QKeyEvent* e) override {
    // The Enter key of the number pad arrives with KeypadModifier set, so that bit is masked out
    // before the test. Enter with Ctrl, Shift or Alt still goes to the base class.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      potvrdi();
      return;
    }
    app::ui::dialog::keyPressEvent(e);
  }

  app::workspace& ws_;
  novi_proracun& u_;
  app::ui::date_box* datum_;
  app::ui::entry_box *naziv_, *godina_;
  QComboBox *program_, *aktivnost_;
};

}  // namespace

std::string tekst_u_popisu(const app::pick_list& l, std::string_view code) {
  const std::string_view c = platform::trim(code);
  // The first entry with the code wins when the list holds it twice.
  for (const auto& r : l)
    if (platform::trim(r.code) == c) return platform::trimmed(r.text);
  return {};
}

std::optional<novi_proracun> unos_proracuna(QWidget* parent, app::workspace& ws,
                                            const app::pick_list& programi, const QString& naslov,
                                            const novi_proracun& pocetak) {
  // The dialog edits this copy, so Esc leaves the caller's starting values as they were. It is
  // declared before the dialog, which keeps a reference to it, and is therefore destroyed after
  // it.
  novi_proracun u = pocetak;
  unos_dialog d(parent, ws, programi, naslov, u);
  // At the right edge of the screen.
  if (auto* screen = d.screen()) {
    // The size must be settled before the position is worked out from it. With 1040 pixels of free
    // height and a dialog 260 high, the top edge lies (1040 - 260) / 3 = 260 pixels down.
    d.adjustSize();
    const QRect a = screen->availableGeometry();
    d.move(a.right() - d.width() - 10, a.top() + (a.height() - d.height()) / 3);
  }
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  return u;
}

// Passing the member on before it is constructed is fine here, because the other constructor just
// binds a reference to it; the list itself is built before programi_, as it is declared first.
proracun::proracun(app::workspace& ws, QWidget* parent)
    : proracun(ws, vlastiti_programi_, parent) {}

proracun::proracun(app::workspace& ws, const app::pick_list& programi, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), programi_(programi) {
  setWindowTitle(QString::fromUtf8("proračun"));
  app::ui::set_background(this, ws_.boje.boja1);
  auto table = ws_.tables.get("proracun");
  // Makes the text function of a plain column. The field is looked up by name in each record, and
  // a table without it gives an empty cell.
  auto tekst = [](const char* polje) {
    return [polje](const dbf::record_view& r) {
      const int f = r.fields().find(polje);
      return f < 0 ? QString() : q(platform::trim(r.text(f)));
    };
  };
  // Makes the text function of a level column: stored 1, 2 and 3 are shown as 3, 4 and 5, and
  // anything else, such as 0 for a level never chosen, as an empty cell.
  auto nivo = [](const char* polje) {
    return [polje](const dbf::record_view& r) {
      const int f = r.fields().find(polje);
      const int64_t n = f < 0 ? 0 : r.number(f).rounded(0).to_int64().value_or(0);
      return n >= 1 && n <= 3 ? QString::number(n + 2) : QString();
    };
  };
  std::vector<app::ui::grid_column> columns = {
      {.header = "sel.",
       .text =
           [](const dbf::record_view& r) {
             const int f = r.fields().find("selekt");
             return f >= 0 && r.raw(f) == "T" ? QString("X") : QString();
           },
       .editable = true,
       .align = Qt::AlignCenter,
       .width = 4},
      {.header = "datum",
       .text =
           [](const dbf::record_view& r) {
             const int f = r.fields().find("datum");
             if (f < 0) return QString();
             // A raw value that is no date, such as blanks, gives an empty cell.
             auto d = platform::date::from_dtos(r.raw(f));
             return d ? q(d->to_string()) : QString();
           },
       .editable = true,
       .width = 10},
      {.header = "godina",
       .text =
           [](const dbf::record_view& r) {
             const int f = r.fields().find("godina");
             const int64_t g = f < 0 ? 0 : r.number(f).rounded(0).to_int64().value_or(0);
             return g ? QString::number(g) : QString();
           },
       .editable = true,
       .width = 6},
      {.header = "naziv", .text = tekst("imedok"), .editable = true, .width = 36},
      {.header = "program",
       .text =
           [this](const dbf::record_view& r) {
             const int f = r.fields().find("sprog");
             // The record holds just the code; the cell shows the text of the list's entry, or
             // nothing when the list does not have that code.
             return q(tekst_u_popisu(programi_, f < 0 ? std::string() : r.text(f)));
           },
       .editable = true,
       .width = 24},
      {.header = "aktivnost",
       .text =
           [this](const dbf::record_view& r) {
             const int f = r.fields().find("pozicija");
             return q(tekst_u_popisu(ws_.arpoz, f < 0 ? std::string() : r.text(f)));
           },
       .editable = true,
       .width = 24},
      {.header = QString::fromUtf8("nivo prorač."), .text = nivo("nivopr"), .editable = true},
      {.header = "nivo realizac.", .text = nivo("nivora"), .editable = true},
  };
  model_ = new app::ui::record_grid_model(table, std::move(columns), this);
  // Takes each change of a cell, whether typed, chosen from a drop-down or made by eventFilter().
  // The returned status tells the model whether the write succeeded.
  model_->set_editor([this](uint32_t recno, int column, const QString& text) -> platform::status {
    std::string v = s(text);
    if (column == c_sel) {
      const QString t = text.trimmed();
      // Anything typed counts as a tick except an empty text, "F", "f" and "0", so "x" stores "T".
      v = !t.isEmpty() && t != "F" && t != "f" && t != "0" ? "T" : "F";
    }
    if (column == c_nivopr || column == c_nivora) {
      // Typed as shown (3, 4, 5) or chosen (1, 2, 3).
      const int n = text.trimmed().toInt();
      v = std::to_string(n >= 3 ? n - 2 : n);
    }
    std::string staro;
    // The old name must be read before the write replaces it; the activity log line below is built
    // from both names.
    if (column == c_naziv)
      if (auto p = procitaj_proracun(ws_, recno)) staro = p->imedok;
    auto st = uredi_proracun(ws_, recno, polja[column], v);
    if (st.ok() && column == c_naziv)
      if (auto line = promjena_naziva(staro, v))
        if (auto l = app::log_action(ws_, *line, "KNJ.DOKUMENTI"); !l.ok()) failed(l);
    if (st.ok()) oznake();
    return st;
  });
  model_->on_error = [this](const platform::status& st) { failed(st); };

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  grid_ = app::ui::make_grid(this, model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  // A Qt view does not own its delegates, so each gets the grid as its parent and is deleted with
  // it.
  grid_->setItemDelegateForColumn(c_program, new popis_delegate(programi_, grid_));
  grid_->setItemDelegateForColumn(c_aktivnost, new popis_delegate(ws_.arpoz, grid_));
  grid_->setItemDelegateForColumn(c_nivopr, new popis_delegate(razine(), grid_));
  grid_->setItemDelegateForColumn(c_nivora, new popis_delegate(razine(), grid_));
  left->addWidget(grid_, 1);
  program_ = new QLabel(this);
  aktivnost_ = new QLabel(this);
  left->addWidget(program_);
  left->addWidget(aktivnost_);
  top->addLayout(left, 1);
  auto* side = new QVBoxLayout;
  auto button = [&](const char* caption, auto action) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them instead of staying with the grid.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, action);
    side->addWidget(b);
    return b;
  };
  button("novi", [this] { novi(); });
  button("briši", [this] { brisi(); });
  button("prihodi", [this] { otvori(vrsta::prihodi); });
  button("rashodi", [this] { otvori(vrsta::rashodi); });
  button("kopija", [this] { kopija(); });
  button("ispiši proračun", [this] { (void)ispisi_proracun(); });
  button("ispiši posebni dio - projekcija", [this] { (void)ispisi_posebni_dio(); });
  button("ispiši realizaciju", [this] { (void)ispisi_realizaciju(); });
  app::ui::option_group(this, side, QString(), app::ui::viewer_captions(),
                        ws_.settings.korpr_kproras, 1);
  side->addStretch(1);
  auto* x = new QPushButton("X", this);
  x->setAutoDefault(false);
  x->setToolTip("Kraj");
  connect(x, &QPushButton::clicked, this, &QDialog::reject);
  side->addWidget(x);
  top->addLayout(side);
  layout->addLayout(top);

  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { oznake(); });
  // Key presses reach the table view itself, while mouse presses go to its viewport, so the filter
  // is needed on both.
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);
  resize(1100, 520);
  app::ui::centre_on_screen(this);
  // The first fill needs the grid, the model and both labels, so it comes after they are all
  // built.
  reload();
  app::ui::fit_when_shown(grid_);
}

// Turns the tick in the column "sel." over and swallows the event, so the view neither starts an
// edit nor moves on its own. Other keys and cells take the usual way.
bool proracun::eventFilter(QObject* o, QEvent* e) {
  // The tick of a row turned over: each click on its cell, or Space on it.
  auto okreni = [this](const QModelIndex& i) {
    const bool on = i.data(Qt::DisplayRole).toString() == "X";
    // The change goes through the model's editor like a typed one, so it is stored, reported and
    // shown by the same code.
    model_->setData(i, on ? "F" : "T", Qt::EditRole);
  };
  if (o == grid_ && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    const QModelIndex i = grid_->currentIndex();
    if (k->key() == Qt::Key_Space && k->modifiers() == Qt::NoModifier && i.isValid() &&
        i.column() == c_sel) {
      okreni(i);
      return true;
    }
  }
  if (o == grid_->viewport() &&
      (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
    const auto* m = static_cast<QMouseEvent*>(e);
    const QModelIndex i = grid_->indexAt(m->position().toPoint());
    if (m->button() == Qt::LeftButton && i.isValid() && i.column() == c_sel) {
      // The view does not see this click, so the cell must be made current here.
      grid_->setCurrentIndex(i);
      okreni(i);
      return true;
    }
  }
  return app::ui::dialog::eventFilter(o, e);
}

uint32_t proracun::trenutni() const { return app::ui::current_record(grid_, model_); }

void proracun::failed(const platform::status& st) {
  app::ui::message_ui(this).error(ws_.report(st, {.alias = "PRORACUN"}));
}

// Reads the rows again and puts the cursor on the record `keep`, or on the current one when `keep`
// is 0. When reading fails, the old rows stay in the grid.
void proracun::reload(uint32_t keep) {
  auto rows = zivi_proracuni(ws_);
  if (!rows) return failed(rows.error());
  // Record and column are noted before set_rows() replaces the rows the current index refers to.
  const uint32_t was = keep ? keep : trenutni();
  const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : c_naziv;
  model_->set_rows(std::move(*rows));
  if (grid_->isVisible()) app::ui::fit_columns(grid_);
  if (!model_->rows().empty()) {
    const int row = was ? model_->row_of(was) : -1;
    // A record no longer in the list, such as one just deleted, sends the cursor to the first row.
    grid_->setCurrentIndex(model_->index(row < 0 ? 0 : row, column));
  }
  oznake();
}

// Fills the two labels with the code and name of the current record's programme and activity. A
// label is left empty when there is no record, no code or no name for the code.
void proracun::oznake() {
  std::string prog, akt;
  if (const uint32_t n = trenutni())
    if (auto p = procitaj_proracun(ws_, n)) {
      if (!p->sprog.empty()) {
        const std::string t = tekst_u_popisu(programi_, p->sprog);
        // As many characters as the code has are cut from the front of the list text, and the code
        // is put before the rest: "1001" with "1001 Nastava" gives "1001 Nastava" and not the code
        // twice. The min() keeps substr() from throwing when the text is shorter than the code.
        if (!t.empty())
          prog = p->sprog + " " + platform::trimmed(t.substr(std::min(t.size(), p->sprog.size())));
      }
      if (!p->pozicija.empty()) {
        const std::string ime = platform::trimmed(registers::kojipozicija(ws_, p->pozicija));
        if (!ime.empty()) akt = p->pozicija + " " + ime;
      }
    }
  program_->setText(q(prog));
  aktivnost_->setText(q(akt));
}

void proracun::novi() {
  // The form starts with today's date and the year after the working one: in working year 2024 it
  // offers 2025.
  auto u = unos_proracuna(this, ws_, programi_, "novi plan",
                          {ws_.env().now().day, std::string(), radna_godina(ws_) + 1, "", ""});
  if (!u) return;
  auto n = dodaj_proracun(ws_, *u);
  if (!n) return failed(n.error());
  // Without a new record number this passes 0, and the cursor stays on the current record.
  reload(n->value_or(0));
  grid_->setFocus();
}

void proracun::brisi() {
  const uint32_t n = trenutni();
  if (!n) return;
  auto p = procitaj_proracun(ws_, n);
  if (!p) return;
  if (izlaz_.confirmer->stopu(pitanje_brisanja(p->imedok)) != app::pot_da) return;
  if (auto st = brisi_proracun(ws_, n); !st.ok()) return failed(st);
  reload();
}

void proracun::kopija() {
  const uint32_t n = trenutni();
  if (!n) return;
  auto p = procitaj_proracun(ws_, n);
  if (!p) return failed(p.error());
  auto u = unos_proracuna(this, ws_, programi_, "kopija",
                          {ws_.env().now().day, ime_kopije_proracuna(p->imedok), p->godina,
                           p->sprog, p->ima_aktivnost() ? p->pozicija : ""});
  if (!u) return;
  auto c = kopiraj_proracun(ws_, n, *u);
  if (!c) return failed(c.error());
  if (*c && !(*c)->napomena.empty()) app::ui::message_ui(this).stop((*c)->napomena, "");
  reload(*c ? (*c)->recno : 0);
  grid_->setFocus();
}

void proracun::otvori(vrsta v) {
  const bool rashodi = v == vrsta::rashodi;
  app::breadcrumb mrvica(ws_, rashodi ? "Proračun.rashodi.start." : "Proračun.prihodi.start.");
  const uint32_t n = trenutni();
  // No current row is made into a failed read, so one test below covers no row, a record that
  // cannot be read and a budget without its code.
  auto p = n ? procitaj_proracun(ws_, n)
             : platform::result<proracun_zapis>(
                   platform::status(platform::error_kind::not_found, "", "proracun"));
  if (!p || p->codefpl.empty()) {
    app::ui::passing_message(this, QMessageBox::Information, q(bez_sifre_proracuna));
    return;
  }
  auto o = fajli_proracuna(ws_, *p);
  if (!o) return failed(o.error());
  for (const auto& m : o->napomene) app::ui::message_ui(this).info(m, "");
  {
    // The window works on the files held by `o`, so it is closed and destroyed in this block while
    // `o` still exists.
    proracun_stavke w(ws_, v, *o, this);
    w.exec();
  }
  mrvica.ostavi(rashodi ? "Proračun.rashodi.end." : "Proračun.prihodi.end.");
  // The list is read again after the rows window, with the cursor back on the budget that was
  // opened.
  reload(n);
}

bool proracun::ispisi_proracun() {
  auto o = oznaceni_proracuni(ws_);
  if (!o)
    return predaj_ispis(ws_, *izlaz_.messages, *izlaz_.viewer, o.error(),
                        ws_.settings.korpr_kproras);
  // The plan:: is needed: inside the class the bare name finds this method, which takes no
  // arguments, and not the function that writes the page.
  return predaj_ispis(ws_, *izlaz_.messages, *izlaz_.viewer, plan::ispisi_proracun(ws_, *o),
                      ws_.settings.korpr_kproras);
}

bool proracun::ispisi_posebni_dio() {
  auto o = oznaceni_proracuni(ws_);
  if (!o)
    return predaj_ispis(ws_, *izlaz_.messages, *izlaz_.viewer, o.error(),
                        ws_.settings.korpr_kproras);
  return predaj_ispis(ws_, *izlaz_.messages, *izlaz_.viewer, plan::ispisi_posebni_dio(ws_, *o),
                      ws_.settings.korpr_kproras);
}

bool proracun::ispisi_realizaciju() {
  auto o = oznaceni_proracuni(ws_);
  if (!o)
    return predaj_ispis(ws_, *izlaz_.messages, *izlaz_.viewer, o.error(),
                        ws_.settings.korpr_kproras);
  return predaj_ispis(ws_, *izlaz_.messages, *izlaz_.viewer, plan::ispisi_realizaciju(ws_, *o),
                      ws_.settings.korpr_kproras);
}

}  // namespace plan::ui
