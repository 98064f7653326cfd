/*
 * Shows a step's messages and questions in Qt boxes. The boxes of message_ui hold their caller
 * until closed, while passing_message returns at once and its box deletes itself. Texts that come
 * as std::string get their line ends unified first.
 */
#include "app/ui/messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

namespace app::ui {

QString message_text(const std::string& s) {
  QString t = QString::fromStdString(s);
  // The pair goes first so that it becomes one line break; replacing single returns first would
  // make two of it.
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  return t;
}

QString box_title(const QString& title) {
  return title.isEmpty() ? QString::fromUtf8(program_title) : title;
}

QString box_title(const std::string& title) { return box_title(message_text(title)); }

namespace {

void box(QWidget* parent, QMessageBox::Icon icon, const std::string& text,
         const std::string& title) {
  QMessageBox m(icon, box_title(title), message_text(text), QMessageBox::Ok, parent);
  m.exec();
}

}  // namespace

void passing_message(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                     const QString& title) {
  auto* box = new QMessageBox(icon, box_title(title), text, QMessageBox::Ok, parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // With the box as context, the timer's call is dropped when the user has closed, and so deleted,
  // the box earlier.
  QTimer::singleShot(1500, box, &QMessageBox::close);
  box->open();
}

std::optional<std::string> message_ui::ask(const std::string& title, const std::string& prompt) {
  bool ok = false;
  QString answer = QInputDialog::getText(parent_, message_text(title), message_text(prompt),
                                         QLineEdit::Normal, {}, &ok);
  // Cancelling gives nullopt, while an accepted empty line gives an empty string.
  if (!ok) return std::nullopt;
  return answer.toStdString();
}

void message_ui::info(const std::string& text, const std::string& title) {
  box(parent_, QMessageBox::Information, text, title);
}

void message_ui::stop(const std::string& text, const std::string& title) {
  box(parent_, QMessageBox::Critical, text, title);
}

void message_ui::error(const shown_message& m) {
  box(parent_, QMessageBox::NoIcon, m.text, m.title);
}

// The text is not shown; waiting events are run, so other handlers can be entered in the middle of
// the caller's step.
void message_ui::progress(const std::string&) { QApplication::processEvents(); }

void show_all(startup_ui& ui, const std::vector<std::string>& poruke) { show_all(ui, {}, poruke); }

void show_all(startup_ui& ui, const std::vector<std::string>& obavijesti,
              const std::vector<std::string>& poruke) {
  for (const auto& m : obavijesti) ui.info(m, "");
  for (const auto& m : poruke) ui.stop(m, "");
}

}  // namespace app::ui
