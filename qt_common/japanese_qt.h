// Qt's own Japanese texts for both programs: the standard buttons of message boxes and the
// labels of the file dialogs. The programs' own captions and messages are Japanese on every
// machine, so Qt's texts beside them are Japanese too, whatever the user's locale says. Called
// once the QApplication exists: by the editor's main and by the game's real platform.
#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

enum class QtJapanese { Loaded, Missing };

// Installs the Japanese catalogue of Qt's base module, once per application; later calls only
// report. Missing when the catalogue is not installed: Qt's texts then stay English.
inline QtJapanese LoadQtJapanese(QCoreApplication& application) {
    const QString name = QStringLiteral("qtbase_ja");
    if (application.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        return QtJapanese::Loaded;
    }
    // The application owns the catalogue, so it lives exactly as long as Qt may ask it.
    auto* catalogue = new QTranslator(&application);
    catalogue->setObjectName(name);
    if (!catalogue->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(catalogue)) {
        delete catalogue;
        return QtJapanese::Missing;
    }
    return QtJapanese::Loaded;
}
