// SPDX-License-Identifier: MIT
#ifndef TESSERA_NETWORK_BODYREADER_P_H
#define TESSERA_NETWORK_BODYREADER_P_H

#include <QByteArray>
#include <QObject>
#include <QTimer>

QT_BEGIN_NAMESPACE
class QNetworkReply;
QT_END_NAMESPACE

namespace Tessera {

/**
 * Reads a response's body up to a bound, and watches it for stalls: a server that declares a
 * larger body, or sends more, or goes silent for longer than the stall timeout, is reported
 * at once, so that the request is aborted rather than read to its end.
 *
 * The stall timer runs from construction (a server that accepts and never answers stalls
 * too) and restarts whenever the response moves; the body is read only after start(), once
 * the status says it is wanted.
 */
class BodyReader : public QObject
{
    Q_OBJECT

public:
    BodyReader(QNetworkReply *reply, qint64 bound, int stallTimeout, QObject *parent = nullptr);

    /** Checks the declared length and reads what has come; the rest is read as it comes. */
    void start();
    /** Reads what is left, at the reply's end; false (and tooLarge() emitted) over the bound. */
    bool finish();
    /** Stops watching: no signal comes after it. */
    void stop();

    QByteArray body() const { return m_body; }
    qint64 bound() const { return m_bound; }

Q_SIGNALS:
    /** The body is or would be larger than the bound. */
    void tooLarge();
    /** Nothing moved for the stall timeout. */
    void stalled();

private:
    void readAvailable();
    void moved();
    bool overBound(qint64 bytes);

    QNetworkReply *m_reply;
    qint64 m_bound;
    QTimer m_stallTimer;
    QByteArray m_body;
    bool m_started = false;
    bool m_stopped = false;
};

} // namespace Tessera

#endif
