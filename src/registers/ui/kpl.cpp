#include "registers/ui/kpl.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/grid.h"
#include "app/ui/keys.h"
#include "app/ui/messages.h"
#include "platform/dbf/view.h"
#include "registers/detail.h"
#include "registers/kpl_brisanje.h"
#include "registers/kpl_ispis.h"
#include "registers/kpl_prozor.h"
#include "registers/kpl_unos.h"
#include "registers/kpl_zamjena.h"
#include "registers/picker.h"
#include "registers/ui/kkpl.h"
#include "registers/ui/novikpl.h"
#include "registers/ui/prozori.h"
#include "registers/ui/tick_model.h"
#include "registers/ui/trazi2.h"
#include "registers/ui/trazi2uni.h"
#include "registers/ui/trazikpl.h"

namespace registers::ui {

namespace dbf = platform::dbf;
namespace rp = ::registers::kpl;
using platform::status;

namespace {

// The texts the chart shows for postings: zero as blank.
QString count_text(int64_t n) { return n == 0 ? QString() : q(std::to_string(n)); }
QString amount_text(const platform::decimal& d) {
  return d.is_zero() ? QString() : q(app::zarez(d));
}

}  // namespace

kpl::kpl(app::workspace& ws, pojmovi* zadnji, QWidget* parent)
    : QDialog(parent),
      ws_(ws),
      zadnji_(zadnji ? zadnji : &own_terms_),
      boxes_(std::make_unique<app::ui::message_ui>(this)),
      questions_(std::make_unique<app::ui::dialog_confirmer>(this, ws)),
      desktop_(std::make_unique<app::ui::desktop_opener>(this)),
      messages_(boxes_.get()),
      confirmer_(questions_.get()),
      viewer_(desktop_.get()) {
  setWindowTitle(QString::fromUtf8("računski plan"));
  setModal(true);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  yes_no_ = [this](const std::string& question) {
    return QMessageBox::question(this, QString(), q(question), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };

  auto table = ws_.tables.get("kpl");
  const auto& l = table->fields();
  const int racun = l.find("racun");
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  auto computed = [this, racun](const dbf::record_view& r) -> promet_racuna {
    if (!have_salda_) return {};
    return salda_.of(r.text(racun));
  };
  std::vector<app::ui::grid_column> columns = {
      {.header = QString::fromUtf8("račun"), .field = "racun", .editable = true, .width = 10},
      {.header = "naziv", .field = "imerac", .editable = true, .width = 40},
      {.header = "stavki",
       .text = [computed](const dbf::record_view& r) { return count_text(computed(r).stavki); },
       .align = right},
      {.header = "saldo",
       .text = [computed](const dbf::record_view& r) { return amount_text(computed(r).saldo); },
       .align = right},
      {.header = "jedinica", .field = "soje", .editable = true},
      {.header = "pozicija", .field = "pozicija", .editable = true},
      {.header = "zbr.", .text = [](const dbf::record_view&) { return QString(); }},
      {.header = "kom.", .text = [](const dbf::record_view&) { return QString(); }},
  };
  ticks_ = new tick_model(
      table, std::move(columns), {{c_zbraja, l.find("zbraja")}, {c_komi, l.find("komi")}},
      [this](uint32_t recno, int column, bool on) { return tick(recno, column, on); }, this);
  model_ = ticks_;
  model_->set_editor([this](uint32_t recno, int column, const QString& text) {
    return edit(recno, column, text);
  });
  model_->on_error = [this](const status& st) { later(st); };

  auto* layout = new QVBoxLayout(this);
  grid_ = app::ui::make_grid(this, model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setColumnWidth(c_racun, 100);
  grid_->setColumnWidth(c_naziv, 360);
  grid_->setColumnWidth(c_stavki, 60);
  grid_->setColumnWidth(c_saldo, 120);
  grid_->setColumnWidth(c_jedinica, 80);
  grid_->setColumnWidth(c_pozicija, 80);
  grid_->setColumnWidth(c_zbraja, 40);
  layout->addWidget(grid_, 1);

  auto* labels = new QHBoxLayout;
  jedinica_ = new QLabel("-", this);
  pozicija_ = new QLabel("-", this);
  saldo_ = new QLabel(this);
  labels->addWidget(jedinica_, 1);
  labels->addWidget(pozicija_, 1);
  labels->addWidget(saldo_, 0);
  layout->addLayout(labels);

  auto add = [this](QBoxLayout* row, std::vector<QPushButton*>& into, const QString& caption,
                    std::function<void()> run) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [run] { run(); });
    row->addWidget(b);
    into.push_back(b);
    return b;
  };
  auto& normal = normal_buttons_;
  auto* actions = new QHBoxLayout;
  add(actions, normal, "novi", [this] { novi(); });
  add(actions, normal, QString::fromUtf8("briši"), [this] { brisi(); });
  add(actions, normal, QString::fromUtf8("briši sve račune bez prometa"), [this] { brisi_sve(); });
  add(actions, normal, QString::fromUtf8("traži"), [this] { trazi(); });
  add(actions, normal, QString::fromUtf8("piši"), [this] { pisi(true); });
  add(actions, normal, "promet", [this] { promet(true); });
  add(actions, normal, "izbor jedinice", [this] { izbor_jedinice(); });
  add(actions, normal, "izbor pozicije", [this] { izbor_pozicije(); });
  add(actions, normal, "povratak izbrisanih", [this] { povratak_izbrisanih(); });
  add(actions, deleted_buttons_, "povratak", [this] { povratak(); });
  layout->addLayout(actions);
  auto* classes = new QHBoxLayout;
  for (int d = 0; d <= 9; ++d)
    add(classes, normal, QString::number(d), [this, d] { klasa(d); })->setMaximumWidth(36);
  classes->addStretch(1);
  add(classes, deleted_buttons_, "X", [this] { natrag(); })->setToolTip("Kraj");
  add(classes, normal, "X", [this] { done(QDialog::Rejected); })->setToolTip("Kraj");
  layout->addLayout(classes);
  for (auto* b : deleted_buttons_) b->hide();

  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex& before) { moved(now, before); });
  // The keys act while the chart is the active window and in its normal
  // view only: the deleted-accounts view has none of their buttons.
  auto in_normal_view = [this](void (kpl::*action)()) {
    return [this, action] {
      if (!deleted_view_) (this->*action)();
    };
  };
  app::ui::bind_keys(this, {{Qt::Key_F3, in_normal_view(&kpl::trazi)},
                            {Qt::Key_F5, in_normal_view(&kpl::novi)},
                            {Qt::Key_F7, in_normal_view(&kpl::brisi)},
                            {Qt::Key_F11,
                             [this] {
                               if (!deleted_view_) pisi(false);
                             }},
                            {Qt::Key_F12, [this] {
                               if (!deleted_view_) promet(false);
                             }}});
  resize(1040, 640);
  to_top_centre(this);
  activated();
}

kpl::~kpl() = default;

void kpl::set_messages(app::startup_ui* ui) { messages_ = ui ? ui : boxes_.get(); }
void kpl::set_confirmer(app::confirmer* c) { confirmer_ = c ? c : questions_.get(); }
void kpl::set_viewer(app::opener* o) { viewer_ = o ? o : desktop_.get(); }
void kpl::set_yes_no(std::function<bool(const std::string&)> ask) {
  if (ask) yes_no_ = std::move(ask);
}

QPushButton* kpl::button(const QString& caption) const {
  for (const auto* group : {&normal_buttons_, &deleted_buttons_})
    for (auto* b : *group)
      if (b->text() == caption && !b->isHidden()) return b;
  return nullptr;
}

QString kpl::jedinica() const { return jedinica_->text(); }
QString kpl::pozicija() const { return pozicija_->text(); }
QString kpl::saldo() const { return saldo_->text(); }

bool kpl::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) activated();
  return QDialog::event(e);
}

void kpl::reject() {
  // Esc in the deleted-accounts view is its "X": back to the chart.
  if (deleted_view_) return natrag();
  QDialog::reject();
}

void kpl::activated() {
  auto s = saldo_svih(ws_);
  if (s) {
    salda_ = std::move(*s);
    // The ledger balance is shown even when the rows leave theirs out.
    have_salda_ = !salda_iskljucena(ws_);
    saldo_->setText(q(app::zarez(salda_.ukupno)));
  } else {
    have_salda_ = false;
    saldo_->clear();
  }
  // A cell being typed in keeps its editor: the rows are taken again once
  // it is written.
  if (editing())
    model_->refresh();
  else
    reload();
  grid_->setFocus();
}

bool kpl::editing() const {
  QWidget* f = QApplication::focusWidget();
  return f && f != grid_ && grid_->isAncestorOf(f);
}

void kpl::reload() {
  std::vector<uint32_t> recnos;
  if (deleted_view_) {
    auto rows = rp::izbrisani(ws_);
    if (!rows) return failed(rows.error());
    for (const auto& r : *rows) recnos.push_back(r.recno);
  } else {
    dbf::view v(ws_.tables.get("kpl"));
    (void)v.set_order("racun");
    auto rows = app::ui::rows_of(v);
    if (!rows) return failed(rows.error());
    recnos = std::move(*rows);
  }
  const int column = std::max(grid_->currentIndex().column(), 0);
  quiet_ = true;
  model_->set_rows(std::move(recnos));
  // The chart stands on an account, the first when its own is gone,
  // unless a class jump found none.
  int row = past_end_ ? -1 : model_->row_of(current_);
  if (row < 0 && !past_end_ && model_->rowCount() > 0) row = 0;
  current_ = model_->recno_at(row);
  if (row >= 0) {
    grid_->setCurrentIndex(model_->index(row, column));
    grid_->scrollTo(model_->index(row, column));
  }
  model_->set_highlight(current_);
  quiet_ = false;
  if (moved_once_) show_labels();
}

void kpl::go_to(uint32_t recno, int column) {
  current_ = recno;
  past_end_ = false;
  reload();
  int row = model_->row_of(recno);
  if (row >= 0 && column >= 0) {
    quiet_ = true;
    grid_->setCurrentIndex(model_->index(row, column));
    quiet_ = false;
  }
  grid_->setFocus();
}

void kpl::moved(const QModelIndex& now, const QModelIndex& before) {
  const uint32_t to = now.isValid() ? model_->recno_at(now.row()) : 0;
  const uint32_t from = before.isValid() ? model_->recno_at(before.row()) : current_;
  current_ = to;
  model_->set_highlight(to);
  if (quiet_) return;
  past_end_ = false;
  moved_once_ = true;
  show_labels();
  if (to == 0 || to == from) return;
  std::string racun, imerac;
  // The log keeps the way through the chart; a lost line stops nothing.
  if (current_account(racun, imerac)) (void)log_kpl(ws_, "KPL.Grid", racun, imerac);
}

void kpl::show_labels() {
  jedinica_->clear();
  pozicija_->clear();
  if (current_ == 0) return;
  auto r = ws_.tables.get("kpl")->read(current_);
  if (!r) return;
  jedinica_->setText(q(rp::naziv_jedinice(ws_, r->text("soje"))));
  pozicija_->setText(q(rp::naziv_pozicije(ws_, r->text("pozicija"))));
}

bool kpl::current_account(std::string& racun, std::string& imerac) const {
  if (current_ == 0) return false;
  auto r = ws_.tables.get("kpl")->read(current_);
  if (!r) return false;
  racun = r->text("racun");
  imerac = r->text("imerac");
  return true;
}

status kpl::edit(uint32_t recno, int column, const QString& text) {
  if (deleted_view_) return {};
  auto r = ws_.tables.get("kpl")->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return {};
  const std::string racun = r->text("racun"), typed = s(text);
  izmjena_racuna m;
  switch (column) {
    case c_racun:
      // The question opens once the cell's editor has closed.
      QTimer::singleShot(0, this,
                         [this, recno, racun, typed] { change_number(recno, racun, typed); });
      return {};
    case c_naziv:
      m.imerac = typed;
      break;
    case c_jedinica:
      m.soje = typed;
      break;
    case c_pozicija:
      m.pozicija = typed;
      break;
    default:
      return {};
  }
  status st = uredi(ws_, racun, m);
  if (st.ok() && column != c_naziv) QTimer::singleShot(0, this, [this] { show_labels(); });
  return st;
}

status kpl::tick(uint32_t recno, int column, bool on) {
  if (deleted_view_) return {};
  auto r = ws_.tables.get("kpl")->read(recno);
  if (!r) return r.error();
  izmjena_racuna m;
  (column == c_zbraja ? m.zbraja : m.komi) = on;
  return uredi(ws_, r->text("racun"), m);
}

void kpl::change_number(uint32_t recno, std::string stari, std::string novi) {
  ws_.procedura = "KPL.zamjena.";
  const std::string_view typed = detail::trim(novi);
  // An emptied cell and the same number again change nothing: the old
  // number stays shown.
  if (typed.empty() || typed == detail::trim(stari)) return model_->refresh();
  // An account without a number just gets one: nothing can refer to it.
  if (detail::trim(stari).empty()) {
    if (auto st = rp::broj_praznom(ws_, recno, novi); !st.ok()) failed(st);
    return reload();
  }
  if (!yes_no_(rp::pitanje_zamjene(stari, novi))) return model_->refresh();
  auto z = rp::promijeni_broj(ws_, stari, novi);
  if (!z)
    failed(z.error());
  else
    show_all(*messages_, z->poruke);
  reload();
}

void kpl::failed(const status& st) { show_failure(ws_, *messages_, st); }

void kpl::later(const status& st) {
  // Out of the cell's write: a message box there would close the editor
  // under the grid.
  QTimer::singleShot(0, this, [this, st] { failed(st); });
}

void kpl::novi() {
  ws_.procedura = "KPL.novi.";
  novikpl dialog(ws_, {}, *messages_, this);
  if (dialog.exec() != QDialog::Accepted || dialog.dodan() == 0) return;
  go_to(dialog.dodan(), c_racun);
}

void kpl::brisi() {
  std::string racun, imerac;
  if (!current_account(racun, imerac)) return;
  ws_.procedura = "KPL.brisi.";
  auto has = ima_promet(ws_, racun);
  if (!has) return failed(has.error());
  if (*has) return messages_->info(rp::ima_promet_poruka, "");
  if (confirmer_->stopu(rp::pitanje_brisanja(racun)) != app::pot_da) return;
  // The chart stays where the account was: on the next one, or the one
  // before when it was the last.
  const int row = model_->row_of(current_);
  uint32_t next = model_->recno_at(row + 1);
  if (next == 0) next = model_->recno_at(row - 1);
  if (auto st = rp::brisi(ws_, racun); !st.ok()) {
    failed(st);
    return reload();
  }
  go_to(next);
}

void kpl::brisi_sve() {
  ws_.procedura = "KPL.brisisve.";
  if (confirmer_->stopu(rp::pitanje_brisanja_svih) != app::pot_da) return;
  auto b = rp::brisisve(ws_);
  if (!b) failed(b.error());
  go_to(0);
}

void kpl::trazi() {
  ws_.procedura = "KPL.trazi1.";
  trazikpl search(ws_, *zadnji_, *messages_, this);
  if (search.exec() != QDialog::Accepted || search.pogoci().empty()) return;
  const auto& hits = search.pogoci();
  const rp::pogodak* chosen = &hits.front();
  if (hits.size() > 1) {
    std::vector<std::string> texts;
    for (const auto& h : hits) texts.push_back(h.tekst);
    trazi2 list(texts, 1, this);
    if (list.exec() != QDialog::Accepted) return;
    const int i = list.i();
    if (i < 1 || i > static_cast<int>(hits.size())) return;
    chosen = &hits[static_cast<size_t>(i - 1)];
  }
  auto at = zapis_racuna(ws_, chosen->racun);
  if (!at) return failed(at.error());
  if (*at != 0) go_to(*at, c_racun);
}

void kpl::pisi(bool gumb) {
  if (gumb) (void)app::log_action(ws_, "KPL.PIŠI");
  kkpl dialog(ws_, *messages_, *viewer_, this);
  dialog.exec();
}

void kpl::promet(bool gumb) {
  std::string racun, imerac;
  if (!current_account(racun, imerac)) return;
  ws_.procedura = "KPL.otvori.start.";
  if (gumb) (void)log_kpl(ws_, "KPL.PROMET", racun, imerac);
  ws_.procedura = "KPL.otvori.1.";
  auto stavke = stavke_racuna(ws_, racun);
  if (!stavke) return failed(stavke.error());
  if (stavke->empty()) return;
  ws_.procedura = "KPL.otvori.3.";
  prikaz_prometa p{racun, detail::padded(racun, 10) + imerac, std::move(*stavke)};
  ws_.settings.korskom.clear();
  ws_.procedura = "KPL.otvori.5.";
  if (const promet1_opener* open = find_promet1())
    (*open)(this, ws_, p);
  else
    messages_->info("Promet računa dolazi u sljedećoj verziji programa.", "računski plan");
  ws_.procedura = "KPL.otvori.end.";
}

void kpl::pick(int john, bool unit) {
  std::string racun, imerac;
  if (!current_account(racun, imerac)) return;
  ws_.procedura = unit ? "KPL.izboroje.start." : "KPL.izborpoz.start.";
  ws_.john = john;
  if (auto built = obnovi_izbor(ws_, john, ""); !built) return failed(built.error());
  auto r = ws_.tables.get("kpl")->read(current_);
  ws_.prenos1.clear();
  ws_.prenos2.clear();
  // The list opens on the account's present default.
  ws_.prenos3 = r ? r->text(unit ? "soje" : "pozicija") : std::string();
  otvori_trazi2uni(this, ws_);
  ws_.procedura = unit ? "KPL.izboroje.end." : "KPL.izborpoz.end.";
  if (detail::trim(ws_.prenos1).empty()) return;
  izmjena_racuna m;
  (unit ? m.soje : m.pozicija) = std::string(detail::trim(ws_.prenos1));
  if (auto st = uredi(ws_, racun, m); !st.ok()) return failed(st);
  model_->refresh();
  show_labels();
}

void kpl::izbor_jedinice() { pick(3, true); }
void kpl::izbor_pozicije() { pick(5, false); }

void kpl::klasa(int znamenka) {
  auto at = rp::prvi_u_klasi(ws_, static_cast<char>('0' + znamenka));
  if (!at) return failed(at.error());
  if (*at == 0) {
    // A class without accounts leaves no account current.
    quiet_ = true;
    grid_->selectionModel()->clear();
    grid_->setCurrentIndex(QModelIndex());
    quiet_ = false;
    current_ = 0;
    past_end_ = true;
    model_->set_highlight(0);
    show_labels();
    grid_->setFocus();
    return;
  }
  go_to(*at, c_racun);
}

void kpl::povratak_izbrisanih() {
  std::string racun, imerac;
  (void)current_account(racun, imerac);
  auto rows = rp::povratak_izbrisanih(ws_, racun, imerac);
  if (!rows) return failed(rows.error());
  deleted_view_ = true;
  ticks_->set_ticking(false);
  model_->set_editor({});
  for (auto* b : normal_buttons_) b->hide();
  saldo_->hide();
  for (auto* b : deleted_buttons_) b->show();
  current_ = rows->empty() ? 0 : rows->front().recno;
  reload();
  grid_->setFocus();
}

void kpl::povratak() {
  if (current_ != 0)
    if (auto st = rp::vrati(ws_, current_); !st.ok()) failed(st);
  normal_view();
}

void kpl::natrag() { normal_view(); }

void kpl::normal_view() {
  deleted_view_ = false;
  ticks_->set_ticking(true);
  model_->set_editor([this](uint32_t recno, int column, const QString& text) {
    return edit(recno, column, text);
  });
  for (auto* b : deleted_buttons_) b->hide();
  for (auto* b : normal_buttons_) b->show();
  saldo_->show();
  // Back at the first account of the chart.
  go_to(0);
}

}  // namespace registers::ui
