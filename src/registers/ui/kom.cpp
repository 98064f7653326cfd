/*
 * Shows the partners in an editable grid with computed sums and starts their actions from buttons
 * and keys. `sums` fills `salda_` and the balance label; the computed columns look up their
 * figures there by partner code, so it has to run before the grid is refreshed. Typed names, OIBs
 * and the JN tick go through `rk::uredi`, a typed code through `change_code`. The order and class
 * choices live in the workspace settings, which `rows` and `sums` read anew on each call.
 */
#include "registers/ui/kom.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/grid.h"
#include "app/ui/keys.h"
#include "app/ui/later.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/tick_model.h"
#include "app/workspace.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/text.h"
#include "registers/code_change.h"
#include "registers/kom_brisanje.h"
#include "registers/kom_ispis.h"
#include "registers/kom_unos.h"
#include "registers/kom_zamjena.h"
#include "registers/kpl.h"
#include "registers/search.h"
#include "registers/ui/editkom.h"
#include "registers/ui/kkom.h"
#include "registers/ui/novikom.h"
#include "registers/ui/prozori.h"
#include "registers/ui/trazi2kom.h"
#include "registers/ui/trazikom.h"

namespace registers::ui {

namespace dbf = platform::dbf;
namespace rk = ::registers::kom;
using app::ui::q;
using app::ui::s;
using platform::status;

namespace {

// Turns a decimal setting into an option number. `otherwise` is used when the rounded value has no
// 64-bit whole number.
int whole(const platform::decimal& d, int otherwise) {
  auto v = d.rounded(0).to_int64();
  return v ? static_cast<int>(*v) : otherwise;
}

}  // namespace

kom::kom(app::workspace& ws, pojmovi* zadnji, QWidget* parent)
    : register_list(ws, zadnji,
                    {.title = "komitenti",
                     .table = detail::komitenti,
                     .moved_action = "KOM.Grid",
                     .log = &log_kom,
                     .clear_when_none = true,
                     .zamjena = &rk::promijeni_sifru,
                     .change_step = "KOM.zamjena."},
                    parent) {
  auto table = ws_.tables.get("kom");
  const int skom = table->fields().find("skom");
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  // Captures the window, not the sums, so the cells show the new figures after `sums` has replaced
  // `salda_`. While `have_salda_` is false each partner gets an empty set of figures instead of
  // old ones.
  auto computed = [this, skom](const dbf::record_view& r) -> promet_komitenta {
    if (!have_salda_) return {};
    return salda_.of(r.text(skom));
  };
  // Makes the text function of a column from a pointer to one figure, so the four amount columns
  // share one lookup and one format.
  auto amount = [computed](platform::decimal promet_komitenta::*field) {
    return [computed, field](const dbf::record_view& r) { return amount_text(computed(r).*field); };
  };
  // The entries must stay in the order of `enum column`: `edit`, the tick box and the column
  // widths address them by that index.
  std::vector<app::ui::grid_column> columns = {
      {.header = QString::fromUtf8("šifra"), .field = "skom", .editable = true, .width = 10},
      {.header = "naziv", .field = "komitent", .editable = true, .width = 40},
      {.header = "OIB", .field = "oib", .editable = true, .width = 11},
      {.header = "stavki",
       .text = [computed](const dbf::record_view& r) { return count_text(computed(r).stavki); },
       .align = right},
      {.header = "saldo", .text = amount(&promet_komitenta::saldo), .align = right},
      {.header = "ugovori", .text = amount(&promet_komitenta::ugovori), .align = right},
      {.header = QString::fromUtf8("narudžbenice"),
       .text = amount(&promet_komitenta::narudzbenice),
       .align = right},
      {.header = "ukupno", .text = amount(&promet_komitenta::ukupno), .align = right},
      {.header = "JN", .text = [](const dbf::record_view&) { return QString(); }},
  };
  // The JN column has an empty text because its mark comes from the field `jn`; a click on it goes
  // to `tick`, not to `edit`.
  use_model(new app::ui::tick_model(
      table, std::move(columns), {{c_jn, table->fields().find("jn")}},
      [this](uint32_t recno, int, bool on) { return tick(recno, on); }, this));

  auto* layout = new QVBoxLayout(this);
  add_grid(layout);
  grid_->setColumnWidth(c_skom, 90);
  grid_->setColumnWidth(c_naziv, 320);
  grid_->setColumnWidth(c_oib, 110);

  auto* sums_row = new QHBoxLayout;
  // The button ids start at 1 so that they equal the stored setting: in the order group, "naziv"
  // is the second caption and has id 2. A stored value without a button leaves the group with
  // nothing checked. Checking a button here saves nothing, as `idClicked` comes only from a click.
  auto radios = [this](QHBoxLayout* row, const std::vector<QString>& captions, int checked) {
    auto* group = new QButtonGroup(this);
    for (size_t i = 0; i < captions.size(); ++i) {
      auto* b = new QRadioButton(captions[i], this);
      group->addButton(b, static_cast<int>(i) + 1);
      row->addWidget(b);
    }
    if (auto* b = group->button(checked)) b->setChecked(true);
    return group;
  };
  order_ =
      radios(sums_row, {QString::fromUtf8("šifra"), "naziv"}, whole(ws_.settings.korporkom, 1));
  connect(order_, &QButtonGroup::idClicked, this, [this](int id) { poredak(id); });
  sums_row->addSpacing(20);
  classes_ =
      radios(sums_row, {"klase 1 i 2", "samo klasa 2", "samo klasa 1", "sve klase", "samo klasa 6"},
             kork3_of(ws_));
  connect(classes_, &QButtonGroup::idClicked, this, [this](int id) { klase(id); });
  sums_row->addStretch(1);
  sums_row->addWidget(new QLabel("SALDO", this));
  saldo_ = new QLabel(this);
  saldo_->setMinimumWidth(120);
  saldo_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  sums_row->addWidget(saldo_);
  layout->addLayout(sums_row);

  auto* actions = new QHBoxLayout;
  add_button(actions, "novi", [this] { novi(); });
  add_button(actions, QString::fromUtf8("briši"), [this] { brisi(); });
  add_button(actions, "promjeni", [this] { promjeni(); });
  add_button(actions, QString::fromUtf8("piši"), [this] { pisi(true); });
  add_button(actions, QString::fromUtf8("traži"), [this] { trazi(); });
  add_button(actions, "promet", [this] { promet(); });
  add_button(actions, QString::fromUtf8("stanje / promet označenih"), [this] { oznaceni(); });
  actions->addStretch(1);
  layout->addLayout(actions);

  app::ui::bind_keys(this, {{Qt::Key_F3, [this] { trazi(); }},
                            {Qt::Key_F5, [this] { novi(); }},
                            {Qt::Key_F7, [this] { brisi(); }},
                            {Qt::Key_F9, [this] { promjeni(); }},
                            {Qt::Key_F11, [this] { pisi(false); }}});
  resize(1100, 640);
  to_top_centre(this);
  // Has to come last: activation works out the sums, and `sums` writes to `saldo_` without asking
  // whether the label exists.
  activated();
}

kom::~kom() = default;

QString kom::saldo() const { return saldo_->text(); }

void kom::keyPressEvent(QKeyEvent* e) {
  // Esc opens the balances of the marked partners; the close box closes.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    // Accepted and not passed on, because a dialog's usual answer to Esc is to close.
    e->accept();
    oznaceni();
    return;
  }
  app::ui::dialog::keyPressEvent(e);
}

// Works out the figures for the chosen classes. A failure empties the label and switches the row
// figures off, so that no earlier sums pass for present ones.
void kom::sums() {
  auto s = salda_svih_komitenata(ws_, kork3_of(ws_));
  if (s) {
    salda_ = std::move(*s);
    // The balance of all partners is shown even when the rows leave theirs out.
    have_salda_ = !salda_iskljucena(ws_);
    saldo_->setText(q(app::zarez(salda_.ukupno)));
  } else {
    have_salda_ = false;
    saldo_->clear();
    failed(s.error());
  }
}

platform::result<std::vector<uint32_t>> kom::rows() {
  // Only 2 orders by name; other values, and a setting that gives no number, order by code.
  return rows_in_order(whole(ws_.settings.korporkom, 1) == 2 ? "komitent" : "skomv");
}

// Reads the record again by its number and finds the partner by the stored code, not by what the
// grid shows. Only the member of `m` for the edited column is set. A deleted record or a column
// without editing returns success and changes nothing.
status kom::edit(uint32_t recno, int column, const QString& text) {
  auto r = ws_.tables.get("kom")->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return {};
  // Copies, since the delayed code change runs after this method has returned and `r` is gone.
  const std::string skom = r->text("skom"), typed = s(text);
  rk::izmjena m;
  switch (column) {
    case c_skom:
      // The question opens once the cell's editor has closed.
      QTimer::singleShot(0, this, [this, recno, skom, typed] { change_code(recno, skom, typed); });
      return {};
    case c_naziv:
      m.komitent = typed;
      break;
    case c_oib:
      m.oib = typed;
      break;
    default:
      return {};
  }
  auto warnings = rk::uredi(ws_, skom, m);
  if (!warnings) return warnings.error();
  if (!warnings->empty())
    QTimer::singleShot(0, this, [this, w = *warnings] { app::ui::show_all(*messages_, w); });
  return {};
}

// Saves the mark through the same `rk::uredi` as a typed name, with only `jn` set. Just an error
// is returned to the model; the warnings are not shown.
status kom::tick(uint32_t recno, bool on) {
  auto r = ws_.tables.get("kom")->read(recno);
  if (!r) return r.error();
  auto w = rk::uredi(ws_, r->text("skom"), {.jn = on});
  return w ? status() : w.error();
}

void kom::novi() {
  app::breadcrumb mrvica(ws_, "KOM.novi.");
  auto m = rk::novi(ws_);
  if (!m) return failed(m.error());
  novikom_dialog dialog(ws_, *m, *messages_, this);
  if (dialog.exec() != QDialog::Accepted || dialog.dodan() == 0) return;
  // The sums come before the move, so the grid arrives at the new partner with figures that
  // already take it into account.
  sums();
  go_to(dialog.dodan(), c_skom);
}

void kom::promjeni() {
  std::string skom, komitent;
  if (!current_record(skom, komitent)) return;
  app::breadcrumb mrvica(ws_, "KOM.otvori.");
  // The form is filled from a fresh read by code, so it opens on the stored values.
  auto m = rk::otvori(ws_, skom);
  if (!m) return failed(m.error());
  editkom dialog(ws_, *m, *messages_, this);
  dialog.exec();
  // Refreshed whatever the dialog's result, since a save that ended in a failure also closes it as
  // rejected.
  model_->refresh();
}

void kom::brisi() {
  std::string skom, komitent;
  if (!current_record(skom, komitent)) return;
  app::breadcrumb mrvica(ws_, "KOM.brisi.");
  // The check for postings is made here, before `delete_current` starts; the deletion itself is
  // passed as a callback, together with the refusal and the question.
  delete_current(rk::ima_promet(ws_, skom), rk::ima_promet_poruka(skom), rk::pitanje_brisanja(skom),
                 [&] { return rk::brisi(ws_, skom); });
}

void kom::pisi(bool gumb) {
  if (gumb) (void)app::log_action(ws_, "KOM.PIŠI");
  kkom dialog(ws_, *messages_, *viewer_, this);
  dialog.exec();
}

// Searches, lets the user choose among several hits and moves to the partner. The callback keeps
// the full hits in `found` and gives the dialog only their text and code. `found` is captured by
// reference, which holds because the dialog runs to its end inside this method.
void kom::trazi() {
  app::breadcrumb mrvica(ws_, "KOM.trazi1.");
  std::vector<rk::pogodak> found;
  const int order = whole(ws_.settings.korporkom, 1);
  trazikom search(
      ws_, *zadnji_, *messages_,
      [this, &found, order](std::string& t01, std::string& t02)
          -> platform::result<std::vector<registers::search_hit>> {
        auto hits = rk::trazi1(ws_, t01, t02, order);
        if (!hits) return hits.error();
        found = *hits;
        std::vector<registers::search_hit> out;
        for (const auto& h : found) out.push_back({h.tekst, h.skom});
        return out;
      },
      {}, "", false, this);
  if (search.exec() != QDialog::Accepted || found.empty()) return;
  // One hit is taken straight away. With two or more, `trazi2kom` opens and its answer replaces
  // this code; an answer of blanks only counts as none.
  std::string chosen = found.front().skom;
  if (found.size() > 1) {
    std::string skom, komitent;
    (void)current_record(skom, komitent);
    trazi2kom list(ws_, found, komitent, *messages_, this);
    list.exec();
    chosen = list.odgovor() ? list.odgovor()->code : std::string();
    if (platform::trim(chosen, platform::field_padding).empty()) {
      // Closed without a choice: no partner is current.
      past_end_ = true;
      current_ = 0;
      return reload();
    }
  }
  auto at = zapis_komitenta(ws_, chosen);
  if (!at) return failed(at.error());
  // Zero means that no record has the code; the grid then stays where it is.
  if (*at != 0) go_to(*at, c_skom);
}

void kom::promet() {
  std::string skom, komitent;
  if (!current_record(skom, komitent)) return;
  app::breadcrumb mrvica(ws_, "KOM.prometi.1");
  auto p = prometi_komitenta(ws_, skom, kork3_of(ws_));
  if (!p) return failed(p.error());
  // A partner without postings ends here, before the log entry and before `ardob` and `korskom`
  // are changed.
  if (p->stavke.empty()) return;
  (void)app::log_action(ws_, "KOM.PROMET11");
  mrvica("KOM.prometi.2");
  ws_.ardob = p->ardob;
  ws_.settings.korskom.clear();
  mrvica("KOM.prometi.5");
  if (const auto* open = ws_.windows.find(promet_prozor_name("promet11")))
    (*open)(this, ws_,
            {std::string(platform::trim(skom, platform::field_padding)), p->imedok,
             std::move(p->stavke)});
  else
    messages_->info(app::ui::dolazi_kasnije("Promet komitenta"), "komitenti");
  // Works out the sums again, also after the message shown when no postings window is registered.
  activated();
}

void kom::oznaceni() {
  if (const app::window_opener* open = ws_.windows.opener("k1gax")) {
    (*open)(this, ws_);
    // Only a registered window brings new sums; the message below changes nothing that they depend
    // on.
    return activated();
  }
  messages_->info(app::ui::dolaze_kasnije("Stanje i promet označenih komitenata"), "komitenti");
}

// Keeps the current record through the change of order. A failed save is reported, yet the new
// order still applies in the workspace and the grid is set to it.
void kom::poredak(int korporkom) {
  const uint32_t keep = current_;
  ws_.settings.korporkom = korporkom;
  if (auto st = ws_.save_settings(); !st.ok()) failed(st);
  go_to(keep);
}

// The choice is put in the workspace settings but not saved here, unlike the order. The sums must
// be worked out before the refresh, because the cells draw from them.
void kom::klase(int kork3) {
  ws_.settings.kork3 = kork3;
  sums();
  model_->refresh();
}

}  // namespace registers::ui
