/*
 * Asks for two terms, runs the search function it was given and passes the hits on. ok() leaves
 * the dialog open after a failure, an empty result or a false from on_hits_; otherwise it accepts,
 * with hits_ filled for the derived class. The terms are kept in the caller's pojmovi, so the next
 * dialog given the same object opens with them.
 */
#include "registers/ui/search_dialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "app/ui/qt_text.h"
#include "registers/search.h"

using app::ui::q;
using app::ui::s;

namespace registers::ui {

search_dialog::search_dialog(app::workspace& ws, pojmovi& zadnji, app::startup_ui& messages,
                             trazi_fn trazi, hits_fn on_hits, const form& f, QWidget* parent)
    : app::ui::dialog(parent, f.x_button
                                  ? Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                  : Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      ws_(ws),
      zadnji_(zadnji),
      messages_(messages),
      trazi_(std::move(trazi)),
      on_hits_(std::move(on_hits)),
      nema_title_(f.nema_title) {
  setWindowTitle(QString::fromUtf8("upišite što želite pronaći"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  trazi01_ = new QLineEdit(q(zadnji_.trazi01), this);
  trazi02_ = new QLineEdit(q(zadnji_.trazi02), this);
  for (auto* e : {trazi01_, trazi02_}) {
    e->setMaxLength(40);
    e->setMinimumWidth(300);
  }
  form->addRow(f.code_caption, trazi01_);
  form->addRow("naziv:", trazi02_);
  layout->addLayout(form);
  connect(add_ok_row(this, layout, "OK", f.x_button), &QPushButton::clicked, this,
          &search_dialog::ok);
  trazi01_->setFocus();
  if (f.select_all) trazi01_->selectAll();
  to_right_edge(this);
}

void search_dialog::ok() {
  std::string t01 = s(trazi01_->text()), t02 = s(trazi02_->text());
  // The search takes both terms by reference and may change them, so the boxes and zadnji_ are
  // filled from them afterwards.
  auto found = trazi_(t01, t02);
  // The terms stay as searched, for the next search of any register.
  zadnji_.trazi01 = t01;
  zadnji_.trazi02 = t02;
  trazi01_->setText(q(t01));
  trazi02_->setText(q(t02));
  // Checked only after the terms are stored, so a failed search leaves its terms for the next one
  // too.
  if (!found) return app::ui::show_failure(ws_, messages_, found.error());
  if (found->empty()) return messages_.info(registers::nema_pronadjenih, nema_title_);
  hits_ = std::move(*found);
  if (!on_hits_ || on_hits_(hits_)) accept();
}

}  // namespace registers::ui
