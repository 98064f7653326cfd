#include "reports/ui/sprras.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "reports/prras.h"
#include "reports/prras_page.h"
#include "reports/prras_workbook.h"
#include "reports/ui/support.h"

namespace reports::ui {

namespace {
constexpr const char* title = "ispis";
}

sprras::sprras(app::workspace& ws, QWidget* parent) : app::ui::dialog(parent), ws_(ws) {
  setWindowTitle(title);
  setModal(true);
  // No close box of its own: "X" and Esc close it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  settings::record& k = ws_.settings;
  auto* layout = new QVBoxLayout(this);
  crte_ = option_group(this, layout, "", rule_captions(), k.korcrte, 5);
  izlaz_ = option_group(this, layout, "", viewer_captions(), k.korpr_sprras, 5);
  layout->addWidget(new QLabel("PERIOD", this));
  app::ui::period_boxes period = app::ui::period_row(this, ws_.period.datodp, ws_.period.datdop);
  datodp_ = period.od;
  datdop_ = period.do_;
  layout->addLayout(period.row);
  const auto& all = sprras_sections();
  for (size_t i = 0; i < all.size(); ++i) {
    auto* b = new QPushButton(q(std::string(all[i].caption)), this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, i] { (void)section(i); });
    layout->addWidget(b);
    sections_[i] = b;
  }
  ispisi_ = new QPushButton("ispisi", this);
  ispisi_->setAutoDefault(false);
  connect(ispisi_, &QPushButton::clicked, this, [this] { (void)ispisi_all(); });
  layout->addWidget(ispisi_);
  auto* foot = new QHBoxLayout;
  label3_ = new QLabel("Label3", this);
  foot->addWidget(label3_, 1);
  x_ = new QPushButton("X", this);
  x_->setAutoDefault(false);
  connect(x_, &QPushButton::clicked, this, &QDialog::reject);
  foot->addWidget(x_);
  layout->addLayout(foot);
  set_background(this, ws_.boje.boja3);
}

bool sprras::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) set_background(this, ws_.boje.boja3);
  return app::ui::dialog::event(e);
}

void sprras::showEvent(QShowEvent* e) {
  app::ui::dialog::showEvent(e);
  centre_on_screen(this);
}

bool sprras::dates_taken() {
  if (app::ui::date_box* wrong = app::ui::take_dates({datodp_, datdop_})) {
    messages().stop("Neispravan datum.", title);
    wrong->setFocus();
    return false;
  }
  return true;
}

bool sprras::ispisi_all() {
  if (!dates_taken()) return false;
  reports::sve_tools t;
  t.desktop = &viewer();
  t.confirm = confirm_ ? confirm_ : &questions_;
  t.programs = programs_ ? programs_ : &system_programs_;
  t.progress = [this](std::string_view text) {
    label3_->setText(q(std::string(text)));
    label3_->repaint();
  };
  return reports::sprras_ispisi(ws_, t).kraj == reports::sve_kraj::saved;
}

bool sprras::section(size_t i) {
  if (!dates_taken()) return false;
  const prras_section& s = sprras_sections().at(i);
  // The comparative sections keep the options chosen here first.
  if (s.comparative) {
    if (platform::status st = ws_.save_settings(); !st.ok()) {
      app::ui::show_failure(ws_, messages(), st, title);
      return false;
    }
  }
  auto values = compute_section(ws_, s);
  if (!values) {
    app::ui::show_failure(ws_, messages(), values.error(), title);
    return false;
  }
  // A page that could not be written whole is not opened.
  auto page = write_prras_page(ws_, s, values->values);
  if (!page) {
    app::ui::show_failure(ws_, messages(), page.error(), title);
    return false;
  }
  if (platform::status st = viewer().open_with_desktop(*page); !st.ok()) {
    app::shown_message m = ws_.report(st);
    m.text += "\r" + app::where_written(*page);
    viewer().show_message(m);
  }
  if (!values->warning.empty()) messages().info(values->warning, title);
  return true;
}

}  // namespace reports::ui
