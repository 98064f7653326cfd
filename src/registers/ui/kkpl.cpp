#include "registers/ui/kkpl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "registers/kpl_ispis.h"
#include "registers/ui/support.h"

namespace registers::ui {

namespace {

int whole(const platform::decimal& d) {
  auto v = d.rounded(0).to_int64();
  return v ? static_cast<int>(*v) : 0;
}

// An option group whose choice is a setting: buttons numbered from 1.
QButtonGroup* options(QWidget* parent, QBoxLayout* into, const QString& title,
                      const std::vector<QString>& captions, platform::decimal& setting,
                      int columns) {
  auto* box = new QGroupBox(title, parent);
  auto* grid = new QGridLayout(box);
  auto* group = new QButtonGroup(parent);
  for (size_t i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], box);
    group->addButton(b, static_cast<int>(i) + 1);
    grid->addWidget(b, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
  }
  if (auto* b = group->button(whole(setting))) b->setChecked(true);
  QObject::connect(group, &QButtonGroup::idClicked, parent,
                   [&setting](int id) { setting = platform::decimal(id); });
  into->addWidget(box);
  return group;
}

}  // namespace

kkpl::kkpl(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : QDialog(parent), ws_(ws), messages_(messages), viewer_(viewer) {
  setWindowTitle("ispis");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  settings::record& st = ws_.settings;
  crte_ = options(
      this, layout, "",
      {QString::fromUtf8("mreža"), "vodoravne crte", "okomite crte", "bez crta", "stisnuto"},
      st.korcrte, 5);
  std::vector<QString> classes;
  for (char c = '0'; c <= '9'; ++c) classes.push_back(QString(QChar(c)));
  classes.push_back("sve");
  klase_ = options(this, layout, "KLASE:", classes, st.korispklase, 11);
  izlaz_ = options(this, layout, "", {"default browser", "word", "excel", "k-meleon", "firefox"},
                   st.korpr_kkpl, 5);
  promet_ = new QCheckBox("samo koji imaju promet", this);
  promet_->setChecked(st.korkplpromet);
  connect(promet_, &QCheckBox::toggled, this, [this](bool on) { ws_.settings.korkplpromet = on; });
  layout->addWidget(promet_);
  auto* dates = new QHBoxLayout;
  od_ = new QLineEdit(q(ws_.period.datod.to_string()), this);
  do_box_ = new QLineEdit(q(ws_.period.datdo.to_string()), this);
  for (auto* e : {od_, do_box_}) {
    e->setMaxLength(11);
    e->setMaximumWidth(110);
  }
  dates->addWidget(new QLabel("od:", this));
  dates->addWidget(od_);
  dates->addWidget(new QLabel("do:", this));
  dates->addWidget(do_box_);
  dates->addStretch(1);
  layout->addLayout(dates);
  auto* button = new QPushButton(QString::fromUtf8("piši"), this);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this] { (void)pisi(); });
  layout->addWidget(button, 0, Qt::AlignRight);
}

bool kkpl::pisi() {
  auto from = platform::date::parse(s(od_->text()));
  auto to = platform::date::parse(s(do_box_->text()));
  if (!from || !to) {
    messages_.stop("Neispravan datum.", "ispis");
    (from ? do_box_ : od_)->setFocus();
    return false;
  }
  ws_.period.datod = *from;
  ws_.period.datdo = *to;
  auto page = registers::kpl::ispis(ws_, registers::kpl::opcije_ispisa(ws_));
  if (!page) {
    show_failure(ws_, messages_, page.error());
    return false;
  }
  app::hitivanka(ws_, ws_.settings.korpr_kkpl, viewer_);
  return true;
}

}  // namespace registers::ui
