/*
 * Stacks the controls of a print window in one column, binds its option groups to settings and
 * passes a written page on to a viewer. A derived window calls the add_ methods in the order the
 * controls should appear; add_viewers also records which setting picks the viewer, so it must run
 * before the one-argument hand_over. The result of hand_over tells the window whether to go on.
 * ispis_liste is a complete example, with a button that makes the page, hands it over and closes
 * the window on success.
 */
#include "app/ui/print_dialog.h"

#include <cassert>

#include <QButtonGroup>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"

namespace app::ui {

print_dialog::print_dialog(workspace& ws, startup_ui& messages, opener& viewer, QWidget* parent,
                           const QString& title, bool close_box)
    : dialog(parent, close_box ? Qt::WindowFlags()
                               : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ws_(ws),
      messages_(messages),
      viewer_(viewer) {
  setWindowTitle(title);
  setModal(true);
  body_ = new QVBoxLayout(this);
}

void print_dialog::add_rules() {
  crte_ = option_group(this, body_, "", rule_captions(), ws_.settings.korcrte, 5);
}

void print_dialog::add_viewers(platform::decimal& korpr) { add_viewers(korpr, viewer_captions()); }

void print_dialog::add_viewers(platform::decimal& korpr, const std::vector<QString>& captions) {
  // Keeps the address and not the value, so hand_over reads the viewer as chosen at the time of
  // printing.
  korpr_ = &korpr;
  izlaz_ = option_group(this, body_, "", captions, korpr, 5);
}

QButtonGroup* print_dialog::add_classes(const QString& title, platform::decimal& setting) {
  std::vector<QString> classes;
  // Ten digits and "sve" make eleven captions, the same as the row length passed below; a further
  // caption needs that number raised to stay in one row.
  for (char c = '0'; c <= '9'; ++c) classes.push_back(QString(QChar(c)));
  classes.push_back("sve");
  return option_group(this, body_, title, classes, setting, 11);
}

QPushButton* print_dialog::add_print(const QString& caption, std::function<void()> run) {
  auto* button = new QPushButton(caption, this);
  button->setAutoDefault(false);
  // An empty std::function throws when called, so without `run` nothing is connected.
  if (run) connect(button, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
  body_->addWidget(button, 0, Qt::AlignRight);
  set_ok(button);
  return button;
}

QPushButton* print_dialog::add_print_and_x(const QString& caption) {
  return add_ok_row(this, body_, caption);
}

bool print_dialog::hand_over(const platform::result<std::string>& page) {
  assert(korpr_);
  return hand_over(page, *korpr_);
}

bool print_dialog::hand_over(const platform::result<std::string>& page,
                             const platform::decimal& korpr) {
  if (!page) {
    show_failure(ws_, messages_, page.error());
    return false;
  }
  // The page's own string is not passed on; here it only matters that the page was written.
  hitivanka(ws_, korpr, viewer_);
  return true;
}

ispis_liste::ispis_liste(workspace& ws, platform::decimal& korpr,
                         std::function<platform::result<std::string>()> pisi, startup_ui& messages,
                         opener& viewer, QWidget* parent)
    : print_dialog(ws, messages, viewer, parent), pisi_(std::move(pisi)) {
  add_rules();
  add_viewers(korpr);
  // The constructor's parameter hides the method of the same name, hence this->.
  add_print(QString::fromUtf8("piši"), [this] { (void)this->pisi(); });
}

// Each press makes the page anew. After a failure the window stays open, so the user can change a
// choice and press again.
bool ispis_liste::pisi() {
  if (!hand_over(pisi_())) return false;
  accept();
  return true;
}

}  // namespace app::ui
