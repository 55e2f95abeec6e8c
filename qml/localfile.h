// SPDX-License-Identifier: MIT
#ifndef TESSERA_QML_LOCALFILE_H
#define TESSERA_QML_LOCALFILE_H

#include <QString>
#include <QUrl>

class QObject;

// The file that @p url names: a local file, a resource (qrc:) or a bare file name; empty for
// any other scheme, which the module does not read.
QString localFileOf(const QUrl &url);

// Why @p url is not read, for a URL that localFileOf() refuses.
QString notAFileError(const QUrl &url);

// @p url as the QML file that sets it on @p object means it: a relative URL is resolved against
// that file's URL, as Image's source is. Unchanged for an object that QML did not create.
QUrl resolvedSource(const QObject *object, const QUrl &url);

#endif
