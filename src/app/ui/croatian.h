// Qt's own texts in Croatian: the captions of the standard buttons of
// message boxes, choosers and input boxes, the context menus of the text
// boxes, the file dialogs and the print preview. They come from Qt's
// translation "qtbase_hr.qm", which Debian ships in qt6-translations-l10n;
// the few texts it lacks (the file dialogs' "Folder") come from our own
// table, and the file dialogs' dates and file sizes follow the Croatian
// locale.
#pragma once

class QCoreApplication;

namespace app::ui {

// The Croatian time and message locales for what Qt writes from the
// system's locale: the file dialogs' dates ("Datum promjene") and their
// file sizes ("794 bajtovi", not "794 bytes"), unless the environment asks
// for a locale of its own (LC_ALL) or already has a Croatian one. Numbers
// keep the system's form. Call it before the application object is made:
// Qt reads the locale then.
void use_croatian_locale();

// Installs Qt's Croatian translation into `app` for as long as it runs,
// with our own texts for what it lacks. False when Qt's translation is not
// installed: Qt's texts stay English, the program's own texts are Croatian
// either way.
bool install_croatian(QCoreApplication& app);

}  // namespace app::ui
