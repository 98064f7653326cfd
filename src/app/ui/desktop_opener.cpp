#include "app/ui/desktop_opener.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include "app/ui/messages.h"
#include "platform/documents.h"
#include "platform/env.h"
#include "platform/process.h"
#include "platform/text.h"

namespace app::ui {

platform::status desktop_opener::open_with_desktop(const std::string& path) {
  // A web address goes to the browser and a folder to the file manager;
  // a file only when it is a document, never anything the desktop would run.
  const std::string head = platform::ascii_lower(std::string_view(path).substr(0, 6));
  const bool web_address = head.rfind("http:", 0) == 0 || head.rfind("https:", 0) == 0;
  if (!web_address && !platform::default_env().is_dir(path))
    if (auto st = platform::only_documents(path); !st.ok()) return st;
  platform::programs& progs = platform::default_programs();
  if (auto xdg = progs.find("xdg-open")) {
    platform::status st = progs.start(*xdg, {path}, {}, watch_ms_);
    if (st.ok()) return st;
    return platform::status(
        st.kind(), "Program koji sustav ima za ovu vrstu datoteke nije ju otvorio. " + st.message(),
        st.context());
  }
  // A web address is opened as one; anything else is a local file.
  const QString text = QString::fromStdString(path);
  const bool web = text.startsWith("http:", Qt::CaseInsensitive) ||
                   text.startsWith("https:", Qt::CaseInsensitive);
  if (QDesktopServices::openUrl(web ? QUrl(text) : QUrl::fromLocalFile(text))) return {};
  return platform::status(platform::error_kind::refused,
                          "Sustav nema program kojim bi otvorio datoteku " + path + ".",
                          "QDesktopServices::openUrl " + path);
}

std::optional<std::string> desktop_opener::choose_folder(const std::string& title,
                                                         const std::string& prompt,
                                                         const std::string& start) {
  // Qt's own dialog, because only it shows the prompt beside the folder box.
  QFileDialog dialog(parent_, QString::fromStdString(title), QString::fromStdString(start));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  dialog.setLabelText(QFileDialog::FileName, QString::fromStdString(prompt));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.front().toStdString();
}

void desktop_opener::show_message(const shown_message& m) { message_ui(parent_).error(m); }

}  // namespace app::ui
