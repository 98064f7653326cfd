/*
 * Shows the `oje` table in an editable grid and passes each finished cell, button and key on to
 * the unit functions of `ro`. The source and group columns show a text but are edited as a
 * position in a pick list, so `list_delegate`, the column texts and `edit` must agree on counting
 * from 1. A new code is not stored by `edit` itself: it goes to `change_code` once the event loop
 * runs again. Errors met by the actions go to `failed`, while `edit` returns its own.
 */
#include "registers/ui/oje.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/pick_lists.h"
#include "app/ui/grid.h"
#include "app/ui/keys.h"
#include "app/ui/later.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "registers/code_change.h"
#include "registers/oje.h"
#include "registers/oje_ispis.h"
#include "registers/search.h"
#include "registers/ui/koje.h"
#include "registers/ui/novioje.h"
#include "registers/ui/prozori.h"
#include "registers/ui/trazikom.h"

namespace registers::ui {

namespace dbf = platform::dbf;
namespace ro = ::registers::oje;
using app::ui::q;
using app::ui::s;
using platform::status;

namespace {

// The drop-down list of a column that stores a position in a pick list
// (`arizvori`, `arkons`): the editor offers the list's texts and hands the
// chosen position (from 1) to the model.
class list_delegate : public QStyledItemDelegate {
 public:
  // Both functions are called each time an editor opens, so the delegate keeps no copy of the list
  // or of a position that could go stale.
  list_delegate(std::function<app::pick_list()> list, std::function<int(int row)> position,
                QObject* parent)
      : QStyledItemDelegate(parent), list_(std::move(list)), position_(std::move(position)) {}

  // The entries must stay in list order with none left out, because `setModelData` takes the index
  // plus 1 as the position to store.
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
    // The third entry has index 2 and goes out as "3", which `edit` reads back as a number. An
    // empty list has index -1 and gives "0".
    model->setData(index, QString::number(static_cast<QComboBox*>(editor)->currentIndex() + 1),
                   Qt::EditRole);
  }

 private:
  std::function<app::pick_list()> list_;
  std::function<int(int row)> position_;
};

}  // namespace

oje::oje(app::workspace& ws, pojmovi* zadnji, QWidget* parent)
    : register_list(ws, zadnji,
                    {.title = "jedinice",
                     .table = detail::jedinice,
                     .moved_action = "OJE.Grid",
                     .log = &ro::log_oje,
                     .min_max = false,
                     .zamjena = &ro::promijeni_sifru,
                     .change_step = "OJE.zamjena."},
                    parent) {
  auto table = ws_.tables.get("oje");
  const int izvor = table->fields().find("izvor"), kons = table->fields().find("kons");
  // The order here must match the enum `column`, since `edit`, the delegates and the widths
  // address the columns by those numbers.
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
  use_model(new app::ui::record_grid_model(table, std::move(columns), this));

  auto* layout = new QVBoxLayout(this);
  add_grid(layout);
  // Makes, for one field, the function from a grid row to the stored position. It reads the record
  // and not the cell, whose text is the name of the entry. A record that can't be read counts as
  // position 1.
  auto position_of = [this](int field) {
    return [this, field](int row) {
      auto r = ws_.tables.get("oje")->peek(model_->recno_at(row));
      return r ? static_cast<int>(r->whole(field)) : 1;
    };
  };
  // The view does not take ownership of a delegate, so `grid_` is given as its parent to delete
  // it.
  grid_->setItemDelegateForColumn(
      c_izvor, new list_delegate([this] { return app::arizvori(ws_); }, position_of(izvor), grid_));
  grid_->setItemDelegateForColumn(
      c_kons, new list_delegate([this] { return app::arkons(ws_); }, position_of(kons), grid_));
  grid_->setColumnWidth(c_soje, 90);
  grid_->setColumnWidth(c_poje, 360);
  grid_->setColumnWidth(c_izvor, 180);

  auto* actions = new QHBoxLayout;
  add_button(actions, "novi", [this] { novi(); });
  add_button(actions, QString::fromUtf8("briši"), [this] { brisi(); });
  add_button(actions, QString::fromUtf8("piši"), [this] { pisi(true); });
  add_button(actions, "promet", [this] { promet(true); });
  actions->addStretch(1);
  add_close(actions);
  layout->addLayout(actions);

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

platform::result<std::vector<uint32_t>> oje::rows() { return rows_in_order("sojev"); }

void oje::activated() {
  // A cell being typed in keeps its editor.
  if (!editing()) reload();
  grid_->setFocus();
}

// The record is read again because it may have been deleted since the grid was filled; a deleted
// one is passed over without an error. Only the member of `m` for the edited column is set.
status oje::edit(uint32_t recno, int column, const QString& text) {
  auto r = ws_.tables.get("oje")->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return {};
  const std::string soje = r->text("soje"), typed = s(text);
  ro::izmjena m;
  switch (column) {
    case c_soje:
      // Waiting for the event loop lets the grid finish with its editor before the code changes.
      // The values are copied because the locals are gone by then, and with `this` as context the
      // call is dropped if the window is destroyed first.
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

void oje::novi() {
  // A named object lasts until the function returns, so it covers the whole dialog.
  app::breadcrumb mrvica(ws_, "OJE.novi.");
  add_new<novioje_dialog>(ro::sljedeca_sifra(ws_), c_soje);
}

void oje::brisi() {
  std::string soje, poje;
  if (!current_record(soje, poje)) return;
  app::breadcrumb mrvica(ws_, "OJE.brisi.");
  // The deletion is passed as a function and happens only if `delete_current` calls it. It refers
  // to the local `soje`, so it must be called before this function returns.
  delete_current(ro::ima_promet(ws_, soje), ro::ima_promet_poruka, ro::pitanje_brisanja(soje),
                 [&] { return ro::brisi(ws_, soje); });
}

void oje::pisi(bool gumb) {
  // The result is dropped on purpose: a failed log entry does not stop the print.
  if (gumb) (void)app::log_action(ws_, "OJE.PIŠI");
  koje dialog(ws_, *messages_, *viewer_, this);
  dialog.exec();
  reload();
}

void oje::promet(bool gumb) {
  std::string soje, poje;
  if (!current_record(soje, poje)) return;
  if (gumb) (void)ro::log_oje(ws_, "OJE.PROMETI", soje, poje);
  // The postings are fetched before the window is looked up, so an error ends the action with no
  // window opened.
  auto p = ro::prometi(ws_, soje);
  if (!p) return failed(p.error());
  // A unit without postings opens its window all the same.
  if (const auto* open = ws_.windows.find(promet_prozor_name("prometoj")))
    (*open)(this, ws_,
            {std::string(platform::trim(soje, platform::field_padding)), p->imedok,
             std::move(p->stavke)});
  else
    messages_->info(app::ui::dolazi_kasnije("Promet jedinice"), "jedinice");
}

void oje::trazi() {
  app::breadcrumb mrvica(ws_, "OJE.trazi1.");
  trazikom search(
      ws_, *zadnji_, *messages_,
      [this](std::string& t01, std::string& t02) { return ro::trazi1(ws_, t01, t02); }, {}, "",
      true, this);
  if (search.exec() != QDialog::Accepted || search.pogoci().empty()) return;
  // `chosen` may point into the hits of `search`, which therefore has to stay alive until the code
  // has been used.
  const registers::search_hit* chosen = choose_hit(search.pogoci());
  if (!chosen) return;
  auto at = zapis_jedinice(ws_, chosen->sifra);
  if (!at) return failed(at.error());
  // Record number 0 means that no unit was found, and the grid stays where it is.
  if (*at != 0) go_to(*at, c_soje);
}

}  // namespace registers::ui
