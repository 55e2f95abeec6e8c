// SPDX-License-Identifier: MIT
#include "passregistry.h"

#include <Tessera/pass.h>

#include <QHash>
#include <QMutex>

namespace {

QMutex mutex;
QHash<QString, QPointer<Tessera::Pass>> passes;
quint64 lastId = 0;

} // namespace

namespace PassRegistry {

QString add(Tessera::Pass *pass)
{
    QMutexLocker locker(&mutex);
    // Ids start at "1" and are not given out again after remove(), so an image URL kept from an
    // earlier pass cannot show a later one.
    QString id = QString::number(++lastId);
    passes.insert(id, pass);
    return id;
}

void remove(const QString &id)
{
    QMutexLocker locker(&mutex);
    passes.remove(id);
}

QPointer<Tessera::Pass> find(const QString &id)
{
    QMutexLocker locker(&mutex);
    // An unknown id gives a null pointer.
    return passes.value(id);
}

} // namespace PassRegistry
