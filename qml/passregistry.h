// SPDX-License-Identifier: MIT
#ifndef TESSERA_QML_PASSREGISTRY_H
#define TESSERA_QML_PASSREGISTRY_H

#include <QPointer>
#include <QString>

namespace Tessera {
class Pass;
}

// The passes that loaders hold, by the id that their image URLs carry. The image provider may
// ask from a loading thread, so access is locked.
namespace PassRegistry {
QString add(Tessera::Pass *pass);
void remove(const QString &id);
QPointer<Tessera::Pass> find(const QString &id);
} // namespace PassRegistry

#endif
