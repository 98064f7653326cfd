#include "settings/ui/difo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/confirm.h"
#include "app/ui/grid.h"
#include "app/ui/qt_text.h"
#include "settings/difo_korfina.h"
#include "settings/difo_save.h"

using app::ui::q;

namespace settings::ui {

namespace {

// The page whose groups are tabs of their own (the two languages of the
// reminder); on other pages a group is a framed heading.
constexpr int page_opomena = 11;

// Pages that give the window the background of the first group of windows.
bool first_group_page(int page) {
  switch (page) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
      return true;
    default:
      return false;
  }
}

}  // namespace

difo::difo(app::workspace& ws, QWidget* parent) : app::ui::dialog(parent), ws_(ws) {
  setWindowTitle(QString::fromUtf8("postavke"));
  setModal(true);
  auto* layout = new QHBoxLayout(this);
  // Twenty pages do not fit a row or a column of tabs: their names stand in
  // a list beside them, every one in view.
  page_list_ = new QListWidget(this);
  page_list_->setSelectionMode(QAbstractItemView::SingleSelection);
  pages_ = new QTabWidget(this);
  pages_->tabBar()->hide();
  // The hidden tab bar is the frame's focus proxy: left with its focus it
  // would be Tab's next stop and keep the focus in the list, for it cannot
  // take it. The frame and the scroll areas are no stops of their own; Tab
  // goes from the list straight to the shown page's first control.
  pages_->tabBar()->setFocusPolicy(Qt::NoFocus);
  pages_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(page_list_);
  layout->addWidget(pages_, 1);
  for (int page = 1; page <= difo_page_count; ++page) {
    auto* scroll = new QScrollArea(pages_);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    QWidget* content = build_page(page);
    scroll->setWidget(content);
    page_widgets_.push_back(content);
    const QString caption = q(page_caption(page, ws_.settings));
    pages_->addTab(scroll, caption);
    page_list_->addItem(caption);
  }
  page_list_->setCurrentRow(0);
  page_list_->setFixedWidth(page_list_->sizeHintForColumn(0) + 2 * page_list_->frameWidth() + 12);
  page_ = 1;
  connect(pages_, &QTabWidget::currentChanged, this, &difo::page_changed);
  connect(pages_, &QTabWidget::currentChanged, page_list_,
          qOverload<int>(&QListWidget::setCurrentRow));
  connect(page_list_, &QListWidget::currentRowChanged, pages_, [this](int row) {
    if (row >= 0 && row != pages_->currentIndex()) pages_->setCurrentIndex(row);
  });
  // A control reached by Tab or Shift+Tab from outside its page (the list)
  // is scrolled into view, as one reached from within the page is.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!now || !isAncestorOf(now)) return;
    for (QWidget* w = now->parentWidget(); w && w != this; w = w->parentWidget())
      if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
        if (pages_->indexOf(scroll) >= 0) scroll->ensureWidgetVisible(now);
        return;
      }
  });
  resize(900, 680);
  // Against the right edge of the screen, clear of the main menu.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect r = s->availableGeometry();
    move(r.right() - width(), r.top());
  }
  refresh_all();
}

difo::~difo() = default;

bool difo::admit(app::workspace& ws, difo_dialogs& dialogs) {
  if (!difo_asks_password(ws.settings)) return true;
  auto typed = dialogs.password(difo_password_prompt);
  if (!typed) return false;
  if (difo_password_ok(ws.settings, *typed)) return true;
  dialogs.warning(wrong_korfina);
  return false;
}

difo_dialogs& difo::dialogs() {
  if (dialogs_) return *dialogs_;
  if (!own_dialogs_) own_dialogs_ = std::make_unique<qt_dialogs>(this);
  return *own_dialogs_;
}

app::confirmer& difo::confirmer() {
  if (confirmer_) return *confirmer_;
  if (!own_confirmer_) own_confirmer_ = std::make_unique<app::ui::dialog_confirmer>(this, ws_);
  return *own_confirmer_;
}

void difo::shown(const platform::status& st) {
  if (st.ok()) return;
  dialogs().error(ws_.report(st));
}

QWidget* difo::control(std::string_view name, int nth) const {
  auto [from, to] = named_.equal_range(name);
  for (auto it = from; it != to; ++it)
    if (nth-- == 0) return it->second;
  return nullptr;
}

QWidget* difo::build_page(int page) {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  std::vector<const difo_control*> rows;
  for (const auto& c : difo_controls())
    if (c.page == page) rows.push_back(&c);

  QTabWidget* tabs = nullptr;
  size_t i = 0;
  while (i < rows.size()) {
    // The run of rows that share a group.
    size_t j = i;
    while (j < rows.size() && rows[j]->group == rows[i]->group) ++j;
    std::vector<const difo_control*> run(rows.begin() + i, rows.begin() + j);
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    build_controls(grid, run);
    const std::string& group = rows[i]->group;
    if (group.empty()) {
      column->addWidget(holder);
    } else if (page == page_opomena) {
      if (!tabs) {
        tabs = new QTabWidget(content);
        column->addWidget(tabs);
      }
      tabs->addTab(holder, q(group));
    } else {
      auto* box = new QGroupBox(q(group), content);
      auto* inner = new QVBoxLayout(box);
      inner->addWidget(holder);
      column->addWidget(box);
    }
    i = j;
  }
  column->addStretch(1);
  return content;
}

bool difo::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) activated();
  return app::ui::dialog::event(e);
}

void difo::activated() {
  // A window opened from this one may have changed settings, colours or
  // rows; the box being typed into keeps what is typed.
  refresh_all(QApplication::focusWidget());
  for (auto& g : grids_) reload(*g, current_recno(*g));
  // The voucher word relabels its page and checkbox here, not as it is
  // chosen.
  pages_->setTabText(page_vrste_temeljnica - 1,
                     q(page_caption(page_vrste_temeljnica, ws_.settings)));
  if (QListWidgetItem* item = page_list_->item(page_vrste_temeljnica - 1))
    item->setText(pages_->tabText(page_vrste_temeljnica - 1));
  for (const bound& b : bound_)
    if (!b.c->caption_nalog.empty())
      if (auto* box = qobject_cast<QAbstractButton*>(b.widget))
        box->setText(q(caption_of(*b.c, ws_.settings)));
  paint_backgrounds();
}

void difo::paint_backgrounds() {
  for (QWidget* w : page_widgets_) app::ui::set_background(w, ws_.boje.boja3);
  if (first_group_page(pages_->currentIndex() + 1)) app::ui::set_background(this, ws_.boje.boja1);
}

void difo::page_changed(int index) {
  const int left = page_, now = index + 1;
  page_ = now;
  if (left == page_ustanova) shown(log_ustanova(ws_));
  // The year review proposes the working year each time its page opens.
  if (now == page_alati)
    if (auto* gg = qobject_cast<QLineEdit*>(control("gg"))) gg->setText(q(ws_.settings.korgodina));
  refresh_all(QApplication::focusWidget());
  paint_backgrounds();
  if (now == page_4_2) {
    if (table_grid* g = grid_of("pr42")) {
      reload(*g);
      if (g->model->rowCount() > 0) g->view->selectRow(0);
    }
  }
}

void difo::done(int r) {
  if (!closed_) {
    closed_ = true;
    commit_all();
    shown(save_difo(ws_));
  }
  app::ui::dialog::done(r);
}

}  // namespace settings::ui
