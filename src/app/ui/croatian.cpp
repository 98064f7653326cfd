/*
 * Makes Qt speak Croatian in two steps: environment variables set before the application object
 * exists, then translators installed into it. Lookups try the small table first and fall through
 * to Qt's own translation.
 */
#include "app/ui/croatian.h"

#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app::ui {

namespace {

// Qt's texts that its Croatian translation leaves in English.
class missing_texts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // No file is loaded here, so the base class would report this translator as empty.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* = nullptr,
                    int = -1) const override {
    struct text {
      const char *context, *source, *croatian;
    };
    static const text texts[] = {
        {"QAbstractFileIconProvider", "Folder", "Mapa"},
        {"QAbstractFileIconProvider", "Drive", "Pogon"},
        {"QAbstractFileIconProvider", "Unknown", "Nepoznato"},
    };
    if (!context || !source) return {};
    for (const text& t : texts)
      if (std::strcmp(context, t.context) == 0 && std::strcmp(source, t.source) == 0)
        return QString::fromUtf8(t.croatian);
    // A null string tells Qt to ask the next translator; any other result would end the search.
    return {};
  }
};

bool croatian(const char* locale) { return locale && std::strncmp(locale, "hr", 2) == 0; }

}  // namespace

void use_croatian_locale() {
  const char* all = std::getenv("LC_ALL");
  // A non-empty LC_ALL overrides the single categories, so setting them would change nothing; an
  // empty one counts as unset.
  if (all && *all) return;
  // LANG is not looked at: with only LANG set, both categories are still written.
  for (const char* category : {"LC_TIME", "LC_MESSAGES"})
    if (!croatian(std::getenv(category))) ::setenv(category, "hr_HR.UTF-8", 1);
}

bool install_croatian(QCoreApplication& app) {
  const QLocale croatian_locale(QLocale::Croatian, QLocale::Croatia);
  QLocale::setDefault(croatian_locale);
  // Owned by the application: the translations live as long as it does.
  auto* qtbase = new QTranslator(&app);
  // Tries the full locale name first, then shorter ones, so "qtbase_hr.qm" is found for hr_HR.
  const bool loaded = qtbase->load(croatian_locale, "qtbase", "_",
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (loaded)
    QCoreApplication::installTranslator(qtbase);
  else
    delete qtbase;
  // Installed last, asked first: it answers only for the texts Qt lacks.
  QCoreApplication::installTranslator(new missing_texts(&app));
  return loaded;
}

}  // namespace app::ui
