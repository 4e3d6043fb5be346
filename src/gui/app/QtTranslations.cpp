#include "gui/app/QtTranslations.h"

#include "core/app/Control.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace norvak::gui {

namespace {

QString localeName(int language)
{
    switch (language) {
    case kEnglish:
        return "en";
    case kCatalan:
        return "ca";
    case kFrench:
        return "fr";
    default:
        return "es";
    }
}

} // namespace

bool ApplyQtTranslations(int language)
{
    static int installedLanguage = 0;
    static bool installedOk = false;
    static std::unique_ptr<QTranslator> translator;
    if (language == installedLanguage) {
        return installedOk;
    }
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    const QString name = localeName(language);
    QLocale::setDefault(QLocale(name));
    installedLanguage = language;
    // "qt_<lang>" gathers the translations of every Qt module that has one.
    auto loaded = std::make_unique<QTranslator>();
    installedOk = loaded->load("qt_" + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (installedOk) {
        translator = std::move(loaded);
        QCoreApplication::installTranslator(translator.get());
    }
    return installedOk;
}

} // namespace norvak::gui
