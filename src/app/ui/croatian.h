// Qt's own texts in Croatian: the captions of the standard buttons of
// message boxes, choosers and input boxes, the context menus of the text
// boxes. They come from Qt's translation "qtbase_hr.qm", which Debian ships
// in qt6-translations-l10n.
#pragma once

class QCoreApplication;

namespace app::ui {

// Installs Qt's Croatian translation into `app` for as long as it runs.
// False when the translation is not installed: Qt's texts stay English,
// the program's own texts are Croatian either way.
bool install_croatian(QCoreApplication& app);

}  // namespace app::ui
