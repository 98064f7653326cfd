/*
 * Shows the caller's rows in a grid and hands the ticked ones to the writer that fits the file's
 * kind. The model and the window hold the same vector by reference, so a tick or a code changes
 * the caller's data at once and there is nothing to copy back on closing. Edits in the grid go
 * through setData, while the buttons change the vector first and then have the model announce it.
 * The account boxes and pickers work on the workspace's settings instead of the rows. upisi runs
 * the write inside the window's own thread, keeps its outcome for the caller and closes the window
 * only when the write succeeded.
 */
#include "invoices/bulk/ui/pogodius.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <map>

#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/lent_windows.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/selection_grid.h"
#include "ledger/lookup.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;

// Reads and writes the rows in place. It announces changed cells but never inserted or removed
// rows, so the vector has to keep its length while the window is open.
class pogodius_model : public QAbstractTableModel {
 public:
  pogodius_model(app::workspace& ws, std::vector<red_pogodius>& rows, QString employer,
                 QObject* parent)
      : QAbstractTableModel(parent), ws_(ws), rows_(rows), employer_(std::move(employer)) {}

  // A valid parent means the view asks for children of a cell; a flat table answers 0.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }

  QVariant data(const QModelIndex& i, int role) const override {
    // The colours are answered before the column is looked at, so that the whole row turns pink,
    // not just the tick's cell. Column 0 has a check state only and falls through the switch with
    // no text.
    if (!i.isValid() || i.row() >= rowCount()) return {};
    const red_pogodius& r = rows_[static_cast<size_t>(i.row())];
    if (role == Qt::BackgroundRole) return r.dali ? QColor(255, 198, 226) : QColor(Qt::white);
    if (role == Qt::ForegroundRole) return QColor(Qt::black);
    if (i.column() == 0 && role == Qt::CheckStateRole) return r.dali ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (i.column()) {
      case 1:
        return q(platform::trimmed(r.komitent));
      case 2:
        return q(platform::trimmed(r.skom));
      case 3: {
        // The name is looked up each time the cell is drawn and is stored nowhere, so it follows
        // the code as soon as column 3 is announced as changed. An empty code skips the lookup.
        const std::string code = platform::trimmed(r.skom);
        return code.empty() ? QString() : q(platform::trimmed(registers::kojikomitent(ws_, code)));
      }
    }
    return {};
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
      case 0:
        return " ?";
      case 1:
        return employer_;
      case 2:
        return QString::fromUtf8("šifra");
      case 3:
        return QString::fromUtf8("komitent (knjiženje)");
    }
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& i) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.column() == 0) f |= Qt::ItemIsUserCheckable;
    if (i.column() == 2) f |= Qt::ItemIsEditable;
    return f;
  }

  // Takes just the two edits that flags allows: the tick in column 0 and the code in column 2.
  // Anything else returns false and leaves the row as it was.
  bool setData(const QModelIndex& i, const QVariant& v, int role) override {
    if (!i.isValid() || i.row() >= rowCount()) return false;
    red_pogodius& r = rows_[static_cast<size_t>(i.row())];
    if (i.column() == 0 && role == Qt::CheckStateRole) {
      r.dali = v.toInt() == Qt::Checked;
      // The whole row changes colour.
      emit dataChanged(index(i.row(), 0), index(i.row(), 3));
      return true;
    }
    if (i.column() == 2 && role == Qt::EditRole) {
      r.skom = platform::trimmed(s(v.toString()));
      // Column 3 is announced too, because its name is derived from the code just typed.
      emit dataChanged(index(i.row(), 2), index(i.row(), 3));
      return true;
    }
    return false;
  }

  // Changes all rows first and then sends one signal for the whole grid, rather than one for each
  // row.
  void tick_all(bool on) {
    for (red_pogodius& r : rows_) r.dali = on;
    refresh();
  }
  void refresh() {
    // With no rows the last index would be row -1, so nothing is announced.
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 3));
  }
  // For a change made straight in the vector, past setData, as izbor_komitenta does; without it
  // the grid would go on showing the old code.
  void row_changed(int row) { emit dataChanged(index(row, 0), index(row, 3)); }

 private:
  app::workspace& ws_;
  std::vector<red_pogodius>& rows_;
  QString employer_;
};

namespace {

// One account box. The setting is a pointer to member, so the lists of boxes can name a field
// before it is joined to the workspace's settings.
struct okvir {
  const char* caption;
  std::string settings::record::*setting;
  int john;  // the picker's list; 0 none
};

}  // namespace

pogodius::pogodius(app::workspace& ws, std::vector<red_pogodius>& redovi, vrsta_pogodius vrsta,
                   QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), redovi_(redovi), vrsta_(vrsta) {
  const bool ugovori = vrsta == vrsta_pogodius::ugovori;
  setWindowTitle(ugovori ? QString("upis")
                         : QString::fromUtf8("upis izlaznih računa iz datoteke fakturiranja"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  model_ = new pogodius_model(ws_, redovi_,
                              ugovori ? QString::fromUtf8("poslodavac (uč.servis)")
                                      : QString::fromUtf8("kupac (fakturiranje)"),
                              this);
  grid_ = new QTableView(this);
  grid_->setModel(model_);
  // No selection colour: every row shows its tick's colour, the current
  // cell its frame.
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  // Typing on the code cell starts the edit at once; a double click or the edit key does the same.
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grid_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  grid_->setColumnWidth(0, 40);
  grid_->setColumnWidth(2, 90);
  app::ui::tick_with_space(grid_);
  layout->addWidget(grid_, 1);
  // Starts on the first row's code, so that there is a current row for "izbor komitenta", which
  // does nothing without one.
  if (!redovi_.empty()) grid_->setCurrentIndex(model_->index(0, 2));

  auto* row = new QHBoxLayout;
  app::ui::add_button(this, row, buttons_, QString::fromUtf8("označi sve"),
                      [this] { oznaci_sve(true); });
  app::ui::add_button(this, row, buttons_, QString::fromUtf8("makni sve oznake"),
                      [this] { oznaci_sve(false); });
  app::ui::add_button(this, row, buttons_, QString::fromUtf8("izbor komitenta"),
                      [this] { izbor_komitenta(); });
  row->addStretch(1);
  layout->addLayout(row);

  const std::vector<okvir> okviri =
      ugovori ? std::vector<okvir>{{"obveza neto:", &settings::record::korkontonetous, 326},
                                   {"doprinos MIO:", &settings::record::korkontodoprus, 325},
                                   {"doprinos ozljede:", &settings::record::korkontodoprozljus, 324},
                                   {"ukupno (1):", &settings::record::korkonto1us, 327},
                                   {"ukupno (9):", &settings::record::korkonto9us, 329},
                                   {"ukupno (6):", &settings::record::korkonto6us, 328},
                                   {"jedinica:", &settings::record::korsojeus, 428},
                                   {"pozicija:", &settings::record::korpozicijaus, 528}}
              : std::vector<okvir>{{"duguje:", &settings::record::korkonto1us1, 0},
                                   {"prihod:", &settings::record::korkonto6us1, 0},
                                   {"potražuje:", &settings::record::korkonto9us1, 0},
                                   {"jedinica:", &settings::record::korsojeus1, 0},
                                   {"pozicija:", &settings::record::korpozicijaus1, 0}};
  auto* boxes = new QGridLayout;
  int n = 0;
  for (const okvir& o : okviri) {
    // Boxes run down in blocks of four, each taking three grid columns: label, box, button. The
    // sixth box has n = 5, so r = 1 and c = 3: its label stands in column 3, its text in 4 and its
    // button in 5.
    const int r = n % 4, c = (n / 4) * 3;
    auto* label = new QLabel(QString::fromUtf8(o.caption), this);
    auto* box = new app::ui::text_box(ws_.settings.*(o.setting), 20, this);
    label->setBuddy(box);
    auto* b = new QPushButton("izbor", this);
    // In a dialog Enter can press an auto-default button; this keeps it from opening a picker.
    b->setAutoDefault(false);
    if (o.john == 0) {
      b->setEnabled(false);
    } else {
      // The number and the setting's address are copied for the click handler, since the list of
      // boxes is gone once the constructor ends. The address points into the workspace, which
      // outlives the click.
      const int john = o.john;
      std::string* setting = &(ws_.settings.*(o.setting));
      connect(b, &QPushButton::clicked, this, [this, john, box, setting] {
        izbor(john, box);
        // The setting may have changed: the box shows it again.
        box->setText(q(*setting));
        box->setFocus();
      });
    }
    boxes->addWidget(label, r, c);
    boxes->addWidget(box, r, c + 1);
    boxes->addWidget(b, r, c + 2);
    ++n;
  }
  layout->addLayout(boxes);

  QPushButton* ok = app::ui::add_ok_row(this, layout, QString::fromUtf8("upiši"));
  buttons_.push_back(ok);
  connect(ok, &QPushButton::clicked, this, [this] { upisi(); });
  set_ok(ok);
  resize(900, 600);
}

pogodius::~pogodius() = default;

QPushButton* pogodius::gumb(const QString& caption) const {
  return app::ui::button_of(buttons_, caption);
}

void pogodius::oznaci_sve(bool on) {
  model_->tick_all(on);
  if (!on && !redovi_.empty()) grid_->setCurrentIndex(model_->index(0, 2));
  grid_->setFocus();
}

namespace {

// Gives an empty chooser when no picker window is registered in the workspace. Otherwise the
// chooser looks the window up again when it is called, and answers nothing if it is no longer
// there.
ledger::birac birac_prozora(QWidget* window, const app::workspace& ws) {
  if (!ws.windows.find(app::ui::picker_window_name)) return {};
  return [window](app::workspace& w, const app::pick_request& r) -> std::optional<app::pick_answer> {
    const auto* open = w.windows.find(app::ui::picker_window_name);
    if (!open) return std::nullopt;
    return (*open)(window, w, r);
  };
}

}  // namespace

// The choice comes back through the map under "skom", and goes into the row that was current when
// the button was pressed. When nothing was chosen the row keeps its code. The tick is not touched
// either way.
void pogodius::izbor_komitenta() {
  const QModelIndex at = grid_->currentIndex();
  if (!at.isValid()) return;
  std::map<std::string, std::string> varijable;
  ledger::mjesto_izbora m;
  m.kod = 226;
  m.varijable = &varijable;
  app::ui::message_ui msg(this);
  auto out = ledger::trazi2b(ws_, m, birac_prozora(this, ws_));
  if (!out) return app::ui::show_failure(ws_, msg, out.error());
  if (out->izabrano) {
    redovi_[static_cast<size_t>(at.row())].skom = varijable["skom"];
    model_->row_changed(at.row());
  }
  grid_->setCurrentIndex(model_->index(at.row(), 2));
  grid_->setFocus();
}

// Unlike izbor_komitenta it passes no map and reads no result: the click handler shows the setting
// again after the call, whether or not something was chosen.
void pogodius::izbor(int john, QWidget* box) {
  ledger::mjesto_izbora m;
  m.kod = john;
  app::ui::message_ui msg(this);
  auto out = ledger::trazi2b(ws_, m, birac_prozora(this, ws_));
  if (!out) return app::ui::show_failure(ws_, msg, out.error());
  box->setFocus();
}

// The grid is disabled for the write, so the rows being written cannot be edited under the writer.
// The title bar serves as the progress line, for example "upisujem 3 od 40".
void pogodius::upisi() {
  grid_->setEnabled(false);
  const QString caption = windowTitle();
  auto napredak = [this](size_t gotovo, size_t ukupno) {
    setWindowTitle(q("upisujem " + std::to_string(gotovo) + " od " + std::to_string(ukupno)));
    // Lets the window repaint during the long loop. Key presses and clicks are held back, so a
    // second "upiši" or a close cannot start in the middle of the write.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  auto out = vrsta_ == vrsta_pogodius::ugovori ? upisi_ugovore(ws_, redovi_, napredak)
                                               : upisi_racune_datoteke(ws_, redovi_, napredak);
  // Title and grid are put back before the result is looked at, so after a failure the window
  // stays open and usable, with its ticks and codes as they were.
  setWindowTitle(caption);
  grid_->setEnabled(true);
  app::ui::message_ui m(this);
  if (!out) {
    app::ui::show_failure(ws_, m, out.error());
    return;
  }
  upisano_ = std::move(*out);
  // Set on success alone, which lets the caller tell a finished write from a window closed with
  // Esc.
  upisan_ = true;
  app::ui::show_all(m, upisano_.poruke);
  if (!upisano_.odbijeno.empty()) {
    std::string t;
    // The refused rows are joined with line breaks into one message, so the user closes one box
    // and not one for each row. The window closes afterwards even if some were refused.
    for (const std::string& o : upisano_.odbijeno) t += (t.empty() ? "" : "\n") + o;
    m.stop(t, "");
  }
  accept();
}

}  // namespace invoices::ui
