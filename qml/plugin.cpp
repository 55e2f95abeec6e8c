// SPDX-License-Identifier: MIT
// The Tessera QML module: "import Tessera 1.0".

#include "passcard.h"
#include "passfoldermodel.h"
#include "passimageprovider.h"
#include "passloader.h"
#include "passstoremodel.h"

#include <Tessera/boardingpass.h>
#include <Tessera/pass.h>
#include <Tessera/passstore.h>
#include <Tessera/passstoreentry.h>
#include <Tessera/passstoreupdater.h>

#include <QQmlEngine>
#include <QQmlExtensionPlugin>

// Makes the module known to QML. Importing it runs registerTypes(), which ties C++ types to QML
// names under the given uri, and initializeEngine(), which prepares the importing engine itself.
// QML can create the loader, the card and the two models; passes, stores and the updater are
// registered only so that their types and enumerations can be named.
class TesseraQmlPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    void registerTypes(const char *uri) override
    {
        qmlRegisterType<PassLoader>(uri, 1, 0, "PassLoader");
        qmlRegisterType<PassCard>(uri, 1, 0, "PassCard");
        // An uncreatable type still has to be registered for QML to know its properties and
        // enumerations; the text is the error shown when QML tries to create one.
        qmlRegisterUncreatableType<Tessera::Pass>(uri, 1, 0, "Pass",
                                                  QStringLiteral("passes come from a PassLoader"));
        qmlRegisterUncreatableType<Tessera::BoardingPass>(
                uri, 1, 0, "BoardingPass", QStringLiteral("passes come from a PassLoader"));
        qmlRegisterType<PassStoreModel>(uri, 1, 0, "PassStoreModel");
        qmlRegisterType<PassFolderModel>(uri, 1, 0, "PassFolderModel");
        // Their enumerations: PassStore.Added, PassStore.DamagedError, Relevance.DateReason...
        qmlRegisterUncreatableMetaObject(Tessera::PassStore::staticMetaObject, uri, 1, 0, "PassStore",
                                         QStringLiteral("a PassStoreModel opens a store"));
        // Registers a bare meta-object rather than a type, so QML gets the enumerations and no
        // object to hold.
        qmlRegisterUncreatableMetaObject(Tessera::Relevance::staticMetaObject, uri, 1, 0, "Relevance",
                                         QStringLiteral("relevance is a PassStoreModel role"));
        // PassStoreUpdater.Updated...: the outcomes of PassStoreModel.updateFinished().
        qmlRegisterUncreatableType<Tessera::PassStoreUpdater>(
                uri, 1, 0, "PassStoreUpdater", QStringLiteral("a PassStoreModel updates its passes"));
    }

    // Type registration is shared by the process, but image providers belong to one engine, so
    // each engine gets its own here. The engine takes ownership of it, hence no delete.
    void initializeEngine(QQmlEngine *engine, const char *uri) override
    {
        Q_UNUSED(uri)
        engine->addImageProvider(QStringLiteral("tessera"), new PassImageProvider);
    }
};

#include "plugin.moc"
