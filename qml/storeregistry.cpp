// SPDX-License-Identifier: MIT
#include "storeregistry.h"

#include <Tessera/pass.h>
#include <Tessera/passstore.h>

#include <QMutex>
#include <QThread>
#include <QVector>

#include <utility>

namespace {

// Turns stored passes into URLs and back through a list of the stores now open. storedPassUrl()
// puts folder, digest and number into a URL; openStoredPass() reads folder and number out again
// and asks the matching store. That works only between add() and remove() of the store, and on the
// thread that called add(). One mutex guards the list.
const QLatin1String scheme("passstore");
// Enough of the SHA-256 to tell a package's versions apart in a URL.
const int digestCharacters = 16;

struct OpenStore
{
    // Not owned: the store must outlive its entry, so remove() has to come before its destruction.
    Tessera::PassStore *store;
    QString directory;
    QThread *thread; // a store is used from one thread at a time: the one that added it
};

QMutex mutex;
QVector<OpenStore> stores;

} // namespace

namespace StoreRegistry {

QUrl storedPassUrl(const QString &directory, qint64 id, const QByteArray &sha256)
{
    QUrl url;
    url.setScheme(scheme);
    // The path is set as decoded text, so a "#" or "%" in a folder name is escaped and path()
    // later gives back the same string.
    url.setPath(directory);
    // Only marks the version: openStoredPass() ignores it, so an older URL opens whatever the
    // store now holds under that number.
    url.setQuery(QLatin1String("v=") + QString::fromLatin1(sha256.toHex().left(digestCharacters)));
    url.setFragment(QString::number(id));
    return url;
}

bool isStoredPassUrl(const QUrl &url)
{
    return url.scheme() == scheme;
}

std::unique_ptr<Tessera::Pass> openStoredPass(const QUrl &url, QString *errorString)
{
    bool isNumber = false;
    const qint64 id = url.fragment().toLongLong(&isNumber);
    // "#12" gives 12; an empty fragment, "#x" and "#0" are refused before any store is asked.
    if (!isNumber || id <= 0) {
        *errorString = QLatin1String("the store has no pass number ") + url.fragment();
        return nullptr;
    }
    const QString directory = url.path();
    // Held while the store reads the pass as well. QMutex is not recursive, so nothing called from
    // here may enter add() or remove().
    QMutexLocker locker(&mutex);
    for (const OpenStore &open : std::as_const(stores)) {
        // Several models may have one folder open; the first entry of this thread decides, even
        // when it yields no pass.
        if (open.directory != directory || open.thread != QThread::currentThread())
            continue;
        std::unique_ptr<Tessera::Pass> pass(open.store->pass(id));
        if (!pass)
            *errorString = open.store->errorString();
        return pass;
    }
    *errorString = QLatin1String("no PassStoreModel has the store in \"") + directory
            + QLatin1String("\" open");
    return nullptr;
}

void add(Tessera::PassStore *store)
{
    QMutexLocker locker(&mutex);
    stores.append({ store, store->directory(), QThread::currentThread() });
}

void remove(Tessera::PassStore *store)
{
    QMutexLocker locker(&mutex);
    // Backwards, so that removing an entry does not shift those still to be checked; a store added
    // twice goes entirely.
    for (int i = stores.size() - 1; i >= 0; --i) {
        if (stores.at(i).store == store)
            stores.remove(i);
    }
}

} // namespace StoreRegistry
