// SPDX-License-Identifier: MIT
#include <Tessera/passstore.h>

#include "walletorder_p.h"

#include <Tessera/pass.h>

#include <QStandardPaths>

namespace Tessera {

class PassStorePrivate
{
public:
    PassVerifier verifier;
    PassStore::Error error = PassStore::NoError;
    QString errorString;
};

PassStore::PassStore()
    : d(std::make_unique<PassStorePrivate>())
{
}

PassStore::~PassStore() = default;

QString PassStore::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1String("/passes");
}

int PassStore::schemaVersion()
{
    return 1;
}

bool PassStore::open(const QString &directory)
{
    Q_UNUSED(directory)
    d->error = DatabaseError;
    d->errorString = QStringLiteral("the store is not implemented yet");
    return false;
}

bool PassStore::isOpen() const
{
    return false;
}

void PassStore::close()
{
}

QString PassStore::directory() const
{
    return QString();
}

PassStore::Error PassStore::error() const
{
    return d->error;
}

QString PassStore::errorString() const
{
    return d->errorString;
}

void PassStore::setVerifier(const PassVerifier &verifier)
{
    d->verifier = verifier;
}

PassVerifier PassStore::verifier() const
{
    return d->verifier;
}

PassStore::AddResult PassStore::addFile(const QString &fileName)
{
    Q_UNUSED(fileName)
    AddResult result;
    result.error = NotOpenError;
    return result;
}

PassStore::AddResult PassStore::addData(const QByteArray &package)
{
    Q_UNUSED(package)
    AddResult result;
    result.error = NotOpenError;
    return result;
}

QVector<PassStore::AddResult> PassStore::addBundleFile(const QString &fileName)
{
    return { addFile(fileName) };
}

QVector<PassStore::AddResult> PassStore::addBundleData(const QByteArray &bundle)
{
    return { addData(bundle) };
}

QVector<PassStoreEntry> PassStore::passes(const QDateTime &now) const
{
    return StoreOrder::inWalletOrder({}, now);
}

PassStoreEntry PassStore::entry(qint64 id) const
{
    Q_UNUSED(id)
    return PassStoreEntry();
}

PassStoreEntry PassStore::find(const QString &passTypeIdentifier, const QString &serialNumber) const
{
    Q_UNUSED(passTypeIdentifier)
    Q_UNUSED(serialNumber)
    return PassStoreEntry();
}

QVector<Relevance> PassStore::relevantAt(const QDateTime &time, const GeoPosition &position) const
{
    return StoreOrder::relevantAmong({}, time, position);
}

Pass *PassStore::pass(qint64 id, QObject *parent) const
{
    Q_UNUSED(id)
    Q_UNUSED(parent)
    return nullptr;
}

QByteArray PassStore::packageData(qint64 id) const
{
    Q_UNUSED(id)
    return QByteArray();
}

QByteArray PassStore::previousPackageData(qint64 id) const
{
    Q_UNUSED(id)
    return QByteArray();
}

bool PassStore::restorePrevious(qint64 id)
{
    Q_UNUSED(id)
    return false;
}

bool PassStore::remove(qint64 id)
{
    Q_UNUSED(id)
    return false;
}

bool PassStore::exportTo(qint64 id, const QString &fileName) const
{
    Q_UNUSED(id)
    Q_UNUSED(fileName)
    return false;
}

bool PassStore::checkIntegrity() const
{
    return false;
}

qint64 PassStore::generation() const
{
    return 0;
}

} // namespace Tessera
