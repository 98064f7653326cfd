#include "app/ui/croatian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app::ui {

bool install_croatian(QCoreApplication& app) {
  const QLocale croatian(QLocale::Croatian, QLocale::Croatia);
  QLocale::setDefault(croatian);
  // Owned by the application: the translation lives as long as it does.
  auto* qtbase = new QTranslator(&app);
  if (!qtbase->load(croatian, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete qtbase;
    return false;
  }
  return QCoreApplication::installTranslator(qtbase);
}

}  // namespace app::ui
