// SPDX-License-Identifier: MIT
#ifndef TESSERA_QML_STOREREGISTRY_H
#define TESSERA_QML_STOREREGISTRY_H

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

namespace Tessera {
class Pass;
class PassStore;
} // namespace Tessera

// The stores that PassStoreModels hold open, by folder, so that a PassLoader opens a stored
// pass through the model's own connection rather than opening (or creating) a store itself.
//
// A stored pass's URL is "passstore:///<folder>?v=<digest>#<id>": the pass numbered <id> of
// the store in <folder>. The digest of the package's bytes makes the URL change when the
// pass is replaced, so that a loader bound to it reloads.
namespace StoreRegistry {

QUrl storedPassUrl(const QString &directory, qint64 id, const QByteArray &sha256);
bool isStoredPassUrl(const QUrl &url);
// The pass that @p url names, or null with the reason.
std::unique_ptr<Tessera::Pass> openStoredPass(const QUrl &url, QString *errorString);

// A store that is open on its directory(), used from the calling thread until remove().
void add(Tessera::PassStore *store);
void remove(Tessera::PassStore *store);

} // namespace StoreRegistry

#endif
