// SPDX-License-Identifier: MIT
#include "localfile.h"

#include <QQmlContext>
#include <QQmlEngine>

QString localFileOf(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    if (url.scheme().isEmpty())
        return url.path();
    return QString();
}

QString notAFileError(const QUrl &url)
{
    return QLatin1String("cannot read \"") + url.toString() + QLatin1String("\": only files are read");
}

QUrl resolvedSource(const QObject *object, const QUrl &url)
{
    if (!url.isRelative() || url.isEmpty())
        return url;
    QQmlContext *context = qmlContext(object); // resolvedUrl() is const only since Qt 6
    return context ? context->resolvedUrl(url) : url;
}
