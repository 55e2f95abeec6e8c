#include "passloader.h"

#include "passregistry.h"

#include <Tessera/passreader.h>

#include <QFileInfo>

PassLoader::PassLoader(QObject *parent)
    : QObject(parent)
{
}

PassLoader::~PassLoader()
{
    unload();
}

void PassLoader::unload()
{
    if (!m_passId.isEmpty())
        PassRegistry::remove(m_passId);
    m_passId.clear();
    m_pass.reset();
}

void PassLoader::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    unload();
    m_errorString.clear();
    m_status = Null;

    if (!source.isEmpty()) {
        // A local file, a resource, or a bare file name; other schemes are not read.
        QString fileName;
        if (source.isLocalFile())
            fileName = source.toLocalFile();
        else if (source.scheme() == QLatin1String("qrc"))
            fileName = QLatin1Char(':') + source.path();
        else if (source.scheme().isEmpty())
            fileName = source.path();

        if (fileName.isEmpty()) {
            m_status = Error;
            m_errorString = QLatin1String("cannot read \"") + source.toString()
                    + QLatin1String("\": only files are read");
        } else {
            Tessera::PassReader reader;
            m_pass.reset(reader.readFile(fileName));
            if (m_pass) {
                m_status = Ready;
                m_passId = PassRegistry::add(m_pass.get());
            } else {
                m_status = Error;
                m_errorString = reader.errorString();
            }
        }
    }
    Q_EMIT sourceChanged();
    Q_EMIT statusChanged();
}

QUrl PassLoader::imageUrl(const QString &name) const
{
    if (m_passId.isEmpty())
        return QUrl();
    return QUrl(QLatin1String("image://tessera/") + m_passId + QLatin1Char('/') + name);
}

QUrl PassLoader::barcodeUrl(int index) const
{
    if (m_passId.isEmpty() || !m_pass || index < 0 || index >= m_pass->barcodes().size())
        return QUrl();
    return QUrl(QLatin1String("image://tessera/") + m_passId + QLatin1String("/barcode/")
                + QString::number(index));
}
