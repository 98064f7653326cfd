#include "registers/ui/oje.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/menu.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/grid.h"
#include "app/ui/keys.h"
#include "app/ui/messages.h"
#include "platform/dbf/view.h"
#include "registers/detail.h"
#include "registers/oje.h"
#include "registers/oje_ispis.h"
#include "registers/ui/koje.h"
#include "registers/ui/novioje.h"
#include "registers/ui/register_kom.h"
#include "registers/ui/trazi2.h"
#include "registers/ui/trazikom.h"

namespace registers::ui {

namespace dbf = platform::dbf;
namespace ro = ::registers::oje;
using platform::status;

namespace {

// The drop-down list of a column that stores a position in a pick list
// (`arizvori`, `arkons`): the editor offers the list's texts and hands the
// chosen position (from 1) to the model.
class list_delegate : public QStyledItemDelegate {
 public:
  list_delegate(std::function<app::pick_list()> list, std::function<int(int row)> position,
                QObject* parent)
      : QStyledItemDelegate(parent), list_(std::move(list)), position_(std::move(position)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* combo = new QComboBox(parent);
    for (const auto& row : list_()) combo->addItem(q(row.text));
    return combo;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // A position never chosen (0) counts as the first entry.
    static_cast<QComboBox*>(editor)->setCurrentIndex(std::max(position_(index.row()), 1) - 1);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    model->setData(index, QString::number(static_cast<QComboBox*>(editor)->currentIndex() + 1),
                   Qt::EditRole);
  }

 private:
  std::function<app::pick_list()> list_;
  std::function<int(int row)> position_;
};

}  // namespace

oje::oje(app::workspace& ws, pojmovi* zadnji, QWidget* parent)
    : QDialog(parent),
      ws_(ws),
      zadnji_(zadnji ? zadnji : &own_terms_),
      boxes_(std::make_unique<app::ui::message_ui>(this)),
      questions_(std::make_unique<app::ui::dialog_confirmer>(this, ws)),
      desktop_(std::make_unique<app::ui::desktop_opener>(this)),
      messages_(boxes_.get()),
      confirmer_(questions_.get()),
      viewer_(desktop_.get()) {
  setWindowTitle("jedinice");
  setModal(true);
  yes_no_ = [this](const std::string& question) {
    return QMessageBox::question(this, QString(), q(question), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  auto table = ws_.tables.get("oje");
  const int izvor = table->fields().find("izvor"), kons = table->fields().find("kons");
  std::vector<app::ui::grid_column> columns = {
      {.header = QString::fromUtf8("šifra"), .field = "soje", .editable = true, .width = 10},
      {.header = "naziv", .field = "poje", .editable = true, .width = 40},
      {.header = "izvor financiranja",
       .text =
           [this, izvor](const dbf::record_view& r) {
             return q(ro::ime_izvora(ws_, static_cast<int>(r.whole(izvor))));
           },
       .editable = true},
      {.header = "konsolidacijski PR-RAS",
       .text =
           [this, kons](const dbf::record_view& r) {
             return q(ro::ime_grupe(ws_, static_cast<int>(r.whole(kons))));
           },
       .editable = true},
  };
  model_ = new app::ui::record_grid_model(table, std::move(columns), this);
  model_->set_editor([this](uint32_t recno, int column, const QString& text) {
    return edit(recno, column, text);
  });
  model_->on_error = [this](const status& st) {
    QTimer::singleShot(0, this, [this, st] { failed(st); });
  };

  auto* layout = new QVBoxLayout(this);
  grid_ = app::ui::make_grid(this, model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  auto position_of = [this](int field) {
    return [this, field](int row) {
      auto r = ws_.tables.get("oje")->peek(model_->recno_at(row));
      return r ? static_cast<int>(r->whole(field)) : 1;
    };
  };
  grid_->setItemDelegateForColumn(
      c_izvor, new list_delegate([this] { return app::arizvori(ws_); }, position_of(izvor), grid_));
  grid_->setItemDelegateForColumn(
      c_kons, new list_delegate([this] { return app::arkons(ws_); }, position_of(kons), grid_));
  grid_->setColumnWidth(c_soje, 90);
  grid_->setColumnWidth(c_poje, 360);
  grid_->setColumnWidth(c_izvor, 180);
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
  add("promet", [this] { promet(true); });
  actions->addStretch(1);
  add("X", [this] { done(QDialog::Rejected); })->setToolTip("Kraj");
  layout->addLayout(actions);

  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex& before) { moved(now, before); });
  app::ui::bind_keys(this, {{Qt::Key_F3, [this] { trazi(); }},
                            {Qt::Key_F5, [this] { novi(); }},
                            {Qt::Key_F7, [this] { brisi(); }},
                            {Qt::Key_F11, [this] { pisi(false); }},
                            {Qt::Key_F12, [this] { promet(false); }}});
  resize(860, 560);
  to_top_centre(this);
  reload();
}

oje::~oje() = default;

void oje::set_messages(app::startup_ui* ui) { messages_ = ui ? ui : boxes_.get(); }
void oje::set_confirmer(app::confirmer* c) { confirmer_ = c ? c : questions_.get(); }
void oje::set_viewer(app::opener* o) { viewer_ = o ? o : desktop_.get(); }
void oje::set_yes_no(std::function<bool(const std::string&)> ask) {
  if (ask) yes_no_ = std::move(ask);
}

QPushButton* oje::button(const QString& caption) const {
  for (auto* b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

bool oje::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    QWidget* f = QApplication::focusWidget();
    // A cell being typed in keeps its editor.
    if (!(f && f != grid_ && grid_->isAncestorOf(f))) reload();
    grid_->setFocus();
  }
  return QDialog::event(e);
}

void oje::reload() {
  dbf::view v(ws_.tables.get("oje"));
  (void)v.set_order("soje");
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

void oje::go_to(uint32_t recno, int column) {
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

void oje::moved(const QModelIndex& now, const QModelIndex& before) {
  const uint32_t to = now.isValid() ? model_->recno_at(now.row()) : 0;
  const uint32_t from = before.isValid() ? model_->recno_at(before.row()) : 0;
  current_ = to;
  model_->set_highlight(to);
  if (quiet_ || to == 0 || to == from) return;
  std::string soje, poje;
  if (current_unit(soje, poje)) (void)ro::log_oje(ws_, "OJE.Grid", soje, poje);
}

bool oje::current_unit(std::string& soje, std::string& poje) const {
  if (current_ == 0) return false;
  auto r = ws_.tables.get("oje")->read(current_);
  if (!r || r->deleted()) return false;
  soje = r->text("soje");
  poje = r->text("poje");
  return true;
}

status oje::edit(uint32_t recno, int column, const QString& text) {
  auto r = ws_.tables.get("oje")->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return {};
  const std::string soje = r->text("soje"), typed = s(text);
  ro::izmjena m;
  switch (column) {
    case c_soje:
      QTimer::singleShot(0, this, [this, recno, soje, typed] { change_code(recno, soje, typed); });
      return {};
    case c_poje:
      m.poje = typed;
      break;
    case c_izvor:
      m.izvor = text.toInt();
      break;
    case c_kons:
      m.kons = text.toInt();
      break;
    default:
      return {};
  }
  return ro::uredi(ws_, recno, m);
}

void oje::change_code(uint32_t recno, std::string stari, std::string novi) {
  ws_.procedura = "OJE.zamjena.";
  const std::string_view typed = detail::trim(novi);
  if (typed.empty() || typed == detail::trim(stari)) return model_->refresh();
  if (!detail::trim(stari).empty() && !yes_no_(detail::pitanje_zamjene(stari, novi)))
    return model_->refresh();
  auto z = ro::promijeni_sifru(ws_, recno, stari, novi);
  if (!z)
    failed(z.error());
  else
    show_all(*messages_, z->poruke);
  reload();
}

void oje::failed(const status& st) { show_failure(ws_, *messages_, st, "jedinice"); }

void oje::novi() {
  ws_.procedura = "OJE.novi.";
  auto code = ro::sljedeca_sifra(ws_);
  if (!code) return failed(code.error());
  novioje_dialog dialog(ws_, *code, "", *messages_, this);
  if (dialog.exec() != QDialog::Accepted || dialog.dodan() == 0) return;
  go_to(dialog.dodan(), c_soje);
}

void oje::brisi() {
  std::string soje, poje;
  if (!current_unit(soje, poje)) return;
  ws_.procedura = "OJE.brisi.";
  auto has = ro::ima_promet(ws_, soje);
  if (!has) return failed(has.error());
  if (*has) return messages_->info(ro::ima_promet_poruka, "");
  if (confirmer_->stopu(ro::pitanje_brisanja(soje)) != app::pot_da) return;
  const int row = model_->row_of(current_);
  uint32_t next = model_->recno_at(row + 1);
  if (next == 0) next = model_->recno_at(row - 1);
  if (auto st = ro::brisi(ws_, soje); !st.ok()) {
    failed(st);
    return reload();
  }
  go_to(next);
}

void oje::pisi(bool gumb) {
  if (gumb) (void)app::log_action(ws_, "OJE.PIŠI");
  koje dialog(ws_, *messages_, *viewer_, this);
  dialog.exec();
  reload();
}

void oje::promet(bool gumb) {
  std::string soje, poje;
  if (!current_unit(soje, poje)) return;
  if (gumb) (void)ro::log_oje(ws_, "OJE.PROMETI", soje, poje);
  auto p = ro::prometi(ws_, soje);
  if (!p) return failed(p.error());
  // A unit without postings opens its window all the same.
  if (const promet_opener* open = find_promet_prozor("prometoj"))
    (*open)(this, ws_, {std::string(detail::trim(soje)), p->imedok, std::move(p->stavke)});
  else
    messages_->info("Promet jedinice dolazi u sljedećoj verziji programa.", "jedinice");
}

void oje::trazi() {
  ws_.procedura = "OJE.trazi1.";
  trazikom search(
      ws_, *zadnji_, *messages_,
      [this](std::string& t01, std::string& t02) { return ro::trazi1(ws_, t01, t02); }, {}, "",
      true, this);
  if (search.exec() != QDialog::Accepted || search.pogoci().empty()) return;
  const auto& hits = search.pogoci();
  const detail::search_hit* chosen = &hits.front();
  if (hits.size() > 1) {
    std::vector<std::string> texts;
    for (const auto& h : hits) texts.push_back(h.tekst);
    trazi2 list(texts, 1, this);
    if (list.exec() != QDialog::Accepted) return;
    const int i = list.i();
    if (i < 1 || i > static_cast<int>(hits.size())) return;
    chosen = &hits[static_cast<size_t>(i - 1)];
  }
  auto at = zapis_jedinice(ws_, chosen->sifra);
  if (!at) return failed(at.error());
  if (*at != 0) go_to(*at, c_soje);
}

}  // namespace registers::ui
