#include "settings/ui/difo_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "app/ui/messages.h"
#include "app/ui/pitanje.h"
#include "app/ui/qt_text.h"
#include "settings/ui/editvod.h"
#include "settings/ui/trazi2uni1.h"

using app::ui::q;

namespace settings::ui {

void qt_dialogs::info(const std::string& text) {
  QMessageBox::information(parent_, QString::fromUtf8("postavke"), q(text));
}

void qt_dialogs::warning(const std::string& text) {
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8("postavke"), q(text), QMessageBox::Ok,
                  parent_);
  QTimer::singleShot(1500, &box, &QMessageBox::accept);
  box.exec();
}

void qt_dialogs::error(const app::shown_message& m) {
  QMessageBox::warning(parent_, q(m.title.empty() ? std::string("postavke") : m.title), q(m.text));
}

bool qt_dialogs::yes_no(const std::string& question) {
  return app::ui::da_ne(parent_, question, QString::fromUtf8("postavke"));
}

bool qt_dialogs::yes_no_yes(const std::string& question) {
  return app::ui::da_ne_da(parent_, question, QString());
}

void qt_dialogs::passing(const std::string& text) {
  QMessageBox box(QMessageBox::Information, QString::fromUtf8(app::ui::program_title), q(text),
                  QMessageBox::Ok, parent_);
  QTimer::singleShot(1500, &box, &QMessageBox::accept);
  box.exec();
}

std::optional<size_t> qt_dialogs::trazi2uni1(const std::vector<std::string>& rows) {
  ui::trazi2uni1 d(rows, parent_);
  d.exec();
  return d.izbor();
}

std::optional<std::string> qt_dialogs::password(const std::string& prompt) {
  bool ok = false;
  QString typed = QInputDialog::getText(parent_, QString::fromUtf8("postavke"), q(prompt),
                                        QLineEdit::Password, {}, &ok);
  if (!ok) return std::nullopt;
  return typed.toStdString();
}

std::optional<std::string> qt_dialogs::folder(const std::string& start) {
  QString chosen = QFileDialog::getExistingDirectory(parent_, QString(), q(start));
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

std::optional<std::string> qt_dialogs::file(const std::string& start) {
  QString chosen = QFileDialog::getOpenFileName(parent_, QString(), q(start));
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

std::optional<rgb> qt_dialogs::colour(const rgb& start) {
  QColor chosen = QColorDialog::getColor(QColor(start.red, start.green, start.blue), parent_);
  if (!chosen.isValid()) return std::nullopt;
  return rgb{chosen.red(), chosen.green(), chosen.blue()};
}

std::optional<izmjena_korisnika> qt_dialogs::editvod(const std::string& imevod) {
  ui::editvod d(imevod, parent_);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  return d.izmjena();
}

}  // namespace settings::ui
