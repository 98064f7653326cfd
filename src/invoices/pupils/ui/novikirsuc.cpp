/*
 * Lets the user pick a bill run and set how its invoices are made, the ticks and the option being
 * tied to the workspace's settings. The button and a double click both leave their choice in
 * `izbor_` and accept the window. They differ in the flag they store and in a row without a run,
 * on which the button still closes the window.
 */
#include "invoices/pupils/ui/novikirsuc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/qt_text.h"

namespace invoices::ui {

using app::ui::q;

// The list keeps a reference to `redak` for its whole life, so the caller's variable must outlive
// the widget.
QListWidget* lista_obracuna(QWidget* parent, int& redak, const std::vector<obracun_suc>& popis) {
  auto* list = new QListWidget(parent);
  QFont mono = list->font();
  // Equal character widths keep the right-aligned numbers of tekst_obracuna in a column.
  mono.setFamily("Monospace");
  mono.setStyleHint(QFont::TypeWriter);
  list->setFont(mono);
  for (const obracun_suc& o : popis) list->addItem(q(o.tekst));
  // A remembered row beyond the end, such as 9 in a list of 5, is not restored.
  if (redak >= 1 && redak <= list->count()) list->setCurrentRow(redak - 1);
  QObject::connect(list, &QListWidget::currentRowChanged, list, [&redak](int row) {
    // Row -1 means no current row; skipping it keeps the last real choice.
    if (row >= 0) redak = row + 1;
  });
  return list;
}

novikirsuc::novikirsuc(app::workspace& ws, std::vector<obracun_suc> popis, int& redak,
                       QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), redak_(redak), popis_(std::move(popis)) {
  setWindowTitle(QString::fromUtf8("novi izlazni račun"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  list_ = lista_obracuna(this, redak_, popis_);
  connect(list_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { dvoklik(list_->row(item)); });
  layout->addWidget(list_, 1);
  layout->addWidget(app::ui::tick(this,
                                  QString::fromUtf8("kao broj fakture upiši broj računa iz SUC"),
                                  ws_.settings.korbrojifajebrpr));
  layout->addWidget(app::ui::tick(this, QString::fromUtf8("prebaci obračune sa 100% popusta"),
                                  ws_.settings.korprebifa100postopop));
  app::ui::option_group(this, layout, QString(),
                        {QString::fromUtf8("komitent je platitelj koji je upisan u programu SUC"),
                         QString::fromUtf8("komitent je dijete")},
                        ws_.settings.korkompldi, 1);
  auto* row = new QHBoxLayout;
  QPushButton* upisi_b =
      app::ui::add_button(this, row, QString::fromUtf8("upiši"), [this] { upisi(); });
  row->addStretch(1);
  layout->addLayout(row);
  set_ok(upisi_b);
  list_->setFocus();
  resize(620, 520);
}

void novikirsuc::upisi() {
  // False tells the opener that the button was used; dvoklik stores true.
  izbor_ = izbor_novikirsuc{odabrani_obracun(popis_, list_->currentRow() + 1), false};
  accept();
}

void novikirsuc::dvoklik(int redak) {
  auto o = odabrani_obracun(popis_, redak + 1);
  // A row without a run does nothing.
  if (!o) return;
  // `redak` counts from 1, the widget's rows from 0.
  redak_ = redak + 1;
  izbor_ = izbor_novikirsuc{std::move(o), true};
  accept();
}

}  // namespace invoices::ui
