// SPDX-License-Identifier: MIT
#include "localfile.h"

#include "qmltexts.h"

#include <QQmlContext>
#include <QQmlEngine>

// Turns URLs set in QML into names that files are opened by; a relative URL goes through
// resolvedSource() first, because localFileOf() returns a path without a scheme as it stands.
QString localFileOf(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    // Qt's file classes know resources by a leading colon: "qrc:/a.pkpass" becomes ":/a.pkpass".
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    if (url.scheme().isEmpty())
        return url.path();
    return QString();
}

QString notAFileError(const QUrl &url)
{
    return QmlTexts::translate("LocalFile", "cannot read \"%1\": only files are read").arg(url.toString());
}

QUrl resolvedSource(const QObject *object, const QUrl &url)
{
    // An empty URL counts as relative too, and resolving it would give the QML file's own address.
    if (!url.isRelative() || url.isEmpty())
        return url;
    QQmlContext *context = qmlContext(object); // resolvedUrl() is const only since Qt 6
    return context ? context->resolvedUrl(url) : url;
}
