/*
 * Loads Qt's Dutch texts into a translator and installs it only if the load succeeded.
 */
#include "app/dutchqttexts.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace ft {

bool InstallDutchQtTexts(QCoreApplication& app) {
    // Owned by `app`, because installTranslator takes no ownership and the translator must outlive
    // this call.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace ft
