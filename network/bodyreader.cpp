// SPDX-License-Identifier: MIT
#include "bodyreader_p.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVariant>

namespace Tessera {

// Collects a reply's body in memory, holding it to a size bound and restarting a single-shot timer
// at each sign of progress. Construction arms the timer and connects the reply's signals, but
// bytes are taken only once start() or finish() has set m_started. Findings go out as signals;
// aborting the reply is left to whoever receives them.
BodyReader::BodyReader(QNetworkReply *reply, qint64 bound, int stallTimeout, QObject *parent)
    : QObject(parent)
    , m_reply(reply)
    , m_bound(bound)
{
    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(stallTimeout);
    connect(&m_stallTimer, &QTimer::timeout, this, [this] {
        if (!m_stopped)
            Q_EMIT stalled();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this] {
        moved();
        if (m_started)
            readAvailable();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, &BodyReader::moved);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        moved();
        // Qt buffers what arrives whether or not it is read: count that too.
        if (m_started && !m_stopped && overBound(received))
            Q_EMIT tooLarge();
    });
    m_stallTimer.start();
}

void BodyReader::start()
{
    if (m_started || m_stopped)
        return;
    m_started = true;
    const QVariant declared = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A response without a Content-Length gives an invalid variant here, so only the bytes that
    // arrive are held to the bound.
    if (declared.isValid() && overBound(declared.toLongLong())) {
        Q_EMIT tooLarge();
        return;
    }
    readAvailable();
}

bool BodyReader::finish()
{
    if (m_stopped)
        return false;
    m_started = true;
    readAvailable();
    return !m_stopped && !overBound(m_body.size());
}

void BodyReader::stop()
{
    m_stopped = true;
    m_stallTimer.stop();
}

void BodyReader::moved()
{
    if (!m_stopped)
        m_stallTimer.start();
}

bool BodyReader::overBound(qint64 bytes)
{
    return bytes > m_bound;
}

void BodyReader::readAvailable()
{
    if (m_stopped)
        return;
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return;
    // Tested before the read, so m_body never outgrows the bound: with a bound of 100 and 80 bytes
    // held, 20 more are read but 21 are not.
    if (overBound(m_body.size() + available)) {
        Q_EMIT tooLarge();
        return;
    }
    m_body += m_reply->read(available);
}

} // namespace Tessera
