#include "registers/ui/poz.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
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
#include "registers/poz_ispis.h"
#include "registers/ui/kpoz.h"
#include "registers/ui/novipoz.h"
#include "registers/ui/register_kom.h"
#include "registers/ui/trazi2.h"
#include "registers/ui/trazikom.h"

namespace registers::ui {

namespace dbf = platform::dbf;
namespace rz = ::registers::poz;
using platform::decimal;
using platform::status;

namespace {

QString amount_text(const decimal& d, bool zero_blank) {
  return zero_blank && d.is_zero() ? QString() : q(app::zarez(d));
}

// An amount as typed: "1.234,56" with the separators in force, or a plain
// "1234.56"; an empty box is zero.
platform::result<decimal> typed_amount(const QString& text) {
  std::string t = s(text.trimmed());
  if (t.empty()) return decimal(0);
  if (t.find(',') != std::string::npos) {
    std::string plain;
    for (char c : t)
      if (c != '.') plain += c == ',' ? '.' : c;
    t = plain;
  }
  auto d = decimal::parse(t);
  if (!d) return status(platform::error_kind::invalid_input, "Neispravan iznos: " + s(text), "poz");
  return *d;
}

}  // namespace

poz::poz(app::workspace& ws, pojmovi* zadnji, QWidget* parent)
    : QDialog(parent),
      ws_(ws),
      zadnji_(zadnji ? zadnji : &own_terms_),
      boxes_(std::make_unique<app::ui::message_ui>(this)),
      questions_(std::make_unique<app::ui::dialog_confirmer>(this, ws)),
      desktop_(std::make_unique<app::ui::desktop_opener>(this)),
      messages_(boxes_.get()),
      confirmer_(questions_.get()),
      viewer_(desktop_.get()) {
  setWindowTitle("pozicije");
  setModal(true);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  set_background(this, ws_.boje.boja1);
  yes_no_ = [this](const std::string& question) {
    return QMessageBox::question(this, QString(), q(question), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  auto table = ws_.tables.get("poz");
  const auto& l = table->fields();
  const int code = l.find("pozicija"), plan_e = l.find("planirano"), plan_r = l.find("planiranop");
  auto row_of = [this, code, plan_e, plan_r](const dbf::record_view& r) {
    return redak(salda_, r.text(code), r.number(plan_e), r.number(plan_r));
  };
  auto amount = [row_of](decimal redak_pozicije::*field, bool zero_blank) {
    return [row_of, field, zero_blank](const dbf::record_view& r) {
      return amount_text(row_of(r).*field, zero_blank);
    };
  };
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  std::vector<app::ui::grid_column> columns = {
      {.header = "pozicija", .field = "pozicija", .editable = true, .width = 10},
      {.header = "naziv", .field = "imepoz", .editable = true, .width = 40},
      {.header = "stavki",
       .text =
           [row_of](const dbf::record_view& r) {
             int64_t n = row_of(r).stavki;
             return n == 0 ? QString() : q(std::to_string(n));
           },
       .align = right},
      {.header = "planirano",
       .text = amount(&redak_pozicije::planirano, true),
       .editable = true,
       .align = right},
      {.header = "ostvareno", .text = amount(&redak_pozicije::ostvareno, true), .align = right},
      {.header = "razlika", .text = amount(&redak_pozicije::razlika, false), .align = right},
      {.header = "planirano",
       .text = amount(&redak_pozicije::planiranop, true),
       .editable = true,
       .align = right},
      {.header = "ostvareno", .text = amount(&redak_pozicije::ostvarenop, true), .align = right},
      {.header = "razlika", .text = amount(&redak_pozicije::razlikap, true), .align = right},
  };
  model_ = new app::ui::record_grid_model(table, std::move(columns), this);
  model_->set_editor([this](uint32_t recno, int column, const QString& text) {
    return edit(recno, column, text);
  });
  model_->on_error = [this](const status& st) {
    QTimer::singleShot(0, this, [this, st] { failed(st); });
  };

  auto* layout = new QVBoxLayout(this);
  auto* heads = new QHBoxLayout;
  heads->addStretch(3);
  heads->addWidget(new QLabel("RASHODI", this), 2, Qt::AlignCenter);
  heads->addWidget(new QLabel("PRIHODI", this), 2, Qt::AlignCenter);
  layout->addLayout(heads);
  grid_ = app::ui::make_grid(this, model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setColumnWidth(c_pozicija, 90);
  grid_->setColumnWidth(c_naziv, 300);
  for (int c = c_planirano; c <= c_razlikap; ++c) grid_->setColumnWidth(c, 110);
  layout->addWidget(grid_, 1);

  auto* actions = new QHBoxLayout;
  auto add = [this, actions](const QString& caption, std::function<void()> run) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [run] { run(); });
    actions->addWidget(b);
    buttons_.push_back(b);
    return b;
  };
  add("novi", [this] { novi(); });
  add(QString::fromUtf8("briši"), [this] { brisi(); });
  add(QString::fromUtf8("piši"), [this] { pisi(true); });
  add(QString::fromUtf8("traži"), [this] { trazi(); });
  add("promet", [this] { promet(); });
  actions->addStretch(1);
  add("X", [this] { done(QDialog::Rejected); })->setToolTip("Kraj");
  layout->addLayout(actions);

  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex& before) { moved(now, before); });
  app::ui::bind_keys(this, {{Qt::Key_F3, [this] { trazi(); }},
                            {Qt::Key_F5, [this] { novi(); }},
                            {Qt::Key_F7, [this] { brisi(); }},
                            {Qt::Key_F11, [this] { pisi(false); }}});
  resize(1180, 600);
  to_top_centre(this);
  sums();
  reload();
}

poz::~poz() = default;

void poz::set_messages(app::startup_ui* ui) { messages_ = ui ? ui : boxes_.get(); }
void poz::set_confirmer(app::confirmer* c) { confirmer_ = c ? c : questions_.get(); }
void poz::set_viewer(app::opener* o) { viewer_ = o ? o : desktop_.get(); }
void poz::set_yes_no(std::function<bool(const std::string&)> ask) {
  if (ask) yes_no_ = std::move(ask);
}

QPushButton* poz::button(const QString& caption) const {
  for (auto* b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

bool poz::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    sums();
    QWidget* f = QApplication::focusWidget();
    // A cell being typed in keeps its editor.
    if (f && f != grid_ && grid_->isAncestorOf(f))
      model_->refresh();
    else
      reload();
    grid_->setFocus();
  }
  return QDialog::event(e);
}

void poz::sums() {
  auto s = salda_svih_pozicija(ws_, ws_.period.datdo);
  if (!s) return failed(s.error());
  salda_ = std::move(*s);
}

void poz::reload() {
  dbf::view v(ws_.tables.get("poz"));
  (void)v.set_order(rz::poredak(ws_));
  auto rows = app::ui::rows_of(v);
  if (!rows) return failed(rows.error());
  const int column = std::max(grid_->currentIndex().column(), 0);
  quiet_ = true;
  model_->set_rows(std::move(*rows));
  int row = model_->row_of(current_);
  if (row < 0 && model_->rowCount() > 0) row = 0;
  current_ = model_->recno_at(row);
  if (row >= 0) {
    grid_->setCurrentIndex(model_->index(row, column));
    grid_->scrollTo(model_->index(row, column));
  }
  model_->set_highlight(current_);
  quiet_ = false;
}

void poz::go_to(uint32_t recno, int column) {
  current_ = recno;
  reload();
  int row = model_->row_of(recno);
  if (row >= 0 && column >= 0) {
    quiet_ = true;
    grid_->setCurrentIndex(model_->index(row, column));
    quiet_ = false;
  }
  grid_->setFocus();
}

void poz::moved(const QModelIndex& now, const QModelIndex& before) {
  const uint32_t to = now.isValid() ? model_->recno_at(now.row()) : 0;
  const uint32_t from = before.isValid() ? model_->recno_at(before.row()) : 0;
  current_ = to;
  model_->set_highlight(to);
  if (quiet_ || to == 0 || to == from) return;
  std::string code, name;
  if (current_position(code, name)) (void)rz::log_poz(ws_, "POZ.Grid", code, name);
}

bool poz::current_position(std::string& pozicija, std::string& imepoz) const {
  if (current_ == 0) return false;
  auto r = ws_.tables.get("poz")->read(current_);
  if (!r || r->deleted()) return false;
  pozicija = r->text("pozicija");
  imepoz = r->text("imepoz");
  return true;
}

status poz::edit(uint32_t recno, int column, const QString& text) {
  auto r = ws_.tables.get("poz")->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return {};
  const std::string code = r->text("pozicija");
  rz::izmjena m;
  switch (column) {
    case c_pozicija:
      QTimer::singleShot(0, this,
                         [this, recno, code, typed = s(text)] { change_code(recno, code, typed); });
      return {};
    case c_naziv:
      m.imepoz = s(text);
      break;
    case c_planirano:
    case c_planiranop: {
      auto d = typed_amount(text);
      if (!d) return d.error();
      (column == c_planirano ? m.planirano : m.planiranop) = *d;
      break;
    }
    default:
      return {};
  }
  return rz::uredi(ws_, recno, m);
}

void poz::change_code(uint32_t recno, std::string stari, std::string novi) {
  const std::string_view typed = detail::trim(novi);
  if (typed.empty() || typed == detail::trim_right(stari)) return model_->refresh();
  if (!detail::trim(stari).empty() && !yes_no_(detail::pitanje_zamjene(stari, novi)))
    return model_->refresh();
  auto z = rz::promijeni_sifru(ws_, recno, stari, novi);
  if (!z)
    failed(z.error());
  else
    show_all(*messages_, z->poruke);
  sums();
  reload();
}

void poz::failed(const status& st) { show_failure(ws_, *messages_, st, ws_.settings.korime1); }

void poz::novi() {
  ws_.procedura = "POZ.novi.";
  auto code = rz::sljedeca_sifra(ws_);
  if (!code) return failed(code.error());
  novipoz_dialog dialog(ws_, *code, "", *messages_, this);
  if (dialog.exec() != QDialog::Accepted || dialog.dodan() == 0) return;
  go_to(dialog.dodan(), c_pozicija);
}

void poz::brisi() {
  std::string code, name;
  if (!current_position(code, name)) return;
  ws_.procedura = "POZ.brisi.";
  auto has = rz::ima_promet(ws_, code);
  if (!has) return failed(has.error());
  if (*has) return messages_->info(rz::ima_promet_poruka, "");
  if (confirmer_->stopu(rz::pitanje_brisanja(code)) != app::pot_da) return;
  const int row = model_->row_of(current_);
  uint32_t next = model_->recno_at(row + 1);
  if (next == 0) next = model_->recno_at(row - 1);
  if (auto st = rz::brisi(ws_, current_, code); !st.ok()) {
    failed(st);
    return reload();
  }
  go_to(next);
}

void poz::pisi(bool gumb) {
  if (gumb) (void)app::log_action(ws_, "POZ.PIŠI");
  kpoz dialog(ws_, *messages_, *viewer_, this);
  dialog.exec();
  // The dialog's day is the window's too.
  sums();
  model_->refresh();
}

void poz::trazi() {
  ws_.procedura = "POZ.trazi1.";
  std::string chosen;
  trazikom search(
      ws_, *zadnji_, *messages_,
      [this](std::string& t01, std::string& t02) { return rz::trazi1(ws_, t01, t02); },
      [this, &chosen](const std::vector<detail::search_hit>& hits) {
        if (hits.size() == 1) {
          chosen = hits.front().sifra;
          return false;
        }
        std::vector<std::string> texts;
        for (const auto& h : hits) texts.push_back(h.tekst);
        trazi2 list(texts, 1, this);
        if (list.exec() == QDialog::Accepted && list.i() >= 1 &&
            list.i() <= static_cast<int>(hits.size()))
          chosen = hits[static_cast<size_t>(list.i() - 1)].sifra;
        // The search stays open for another search.
        return false;
      },
      ws_.settings.korime1, true, this);
  search.exec();
  if (chosen.empty()) return;
  auto poz_table = ws_.tables.get("poz");
  auto at = detail::record_holding(*poz_table, "pozicija", chosen);
  if (!at) return failed(at.error());
  if (*at != 0) go_to(*at, c_pozicija);
}

void poz::promet() {
  std::string code, name;
  if (!current_position(code, name)) return;
  auto p = rz::prometi(ws_, code);
  if (!p) return failed(p.error());
  if (p->stavke.empty()) return;
  ws_.ardob = p->ardob;
  ws_.settings.korskom.clear();
  (void)app::log_action(ws_, "POZ.PROMET2");
  if (const promet_opener* open = find_promet_prozor("promet2"))
    (*open)(this, ws_, {std::string(detail::trim(code)), p->imedok, std::move(p->stavke)});
  else
    messages_->info("Promet pozicije dolazi u sljedećoj verziji programa.", ws_.settings.korime1);
}

}  // namespace registers::ui
