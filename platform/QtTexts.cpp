#include "platform/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtDebug>

namespace platform {

bool useQtTexts(QLocale::Language language)
{
    static QTranslator* installed = nullptr;
    static QLocale::Language current = QLocale::English;
    // Every change tells every widget the language changed: none when it did not.
    if (language == current && (language == QLocale::English || installed))
        return true;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    current = language;
    if (language == QLocale::English)
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        qWarning().noquote() << "Qt's own texts in" << QLocale::languageToString(language) << "are not in" << folder
                             << "(Debian package qt6-translations-l10n): its buttons stay in English";
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace platform
