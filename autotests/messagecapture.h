// SPDX-License-Identifier: MIT
#ifndef TESSERA_TEST_MESSAGECAPTURE_H
#define TESSERA_TEST_MESSAGECAPTURE_H

#include <QByteArray>
#include <QDebug>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

namespace TesseraTest {

/** The category that loading writes its warnings to. */
inline const char passLogCategory[] = "org.norvane.pkpass";

/**
 * What the PNG decoder says about a picture, not about the pass: Qt 5 logs libpng's
 * warnings as plain warnings; Qt 6 logs them as info messages of its image I/O category,
 * and what it finds wrong with a colour profile in its ICC category. The tool drops the same.
 */
inline bool isImageDecoderNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg)
        return false;
    if (message.startsWith(QLatin1String("libpng ")))
        return true;
    const char *category = context.category;
    return category
            && (qstrcmp(category, "qt.gui.imageio") == 0 || qstrcmp(category, "qt.gui.icc") == 0);
}

/**
 * Decoding broken pictures makes the PNG decoder complain, a line per attempt. Drops those
 * lines from here on and passes every other message to the handler installed before.
 */
inline void dropImageReaderWarnings()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (isImageDecoderNoise(type, context, message))
                    return;
                previous(type, context, message);
            });
}

/**
 * Collects every message logged while it lives, of any category, instead of letting the
 * test framework print it. One at a time, on the test's thread.
 */
class MessageCapture
{
public:
    struct Message
    {
        QtMsgType type;
        QString category;
        QString text;
    };

    MessageCapture()
    {
        Q_ASSERT(!s_current);
        s_current = this;
        m_previous = qInstallMessageHandler(&MessageCapture::handler);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    QVector<Message> messages;

    /** The texts of the messages of @p category, in order. */
    QStringList texts(const char *category = passLogCategory) const
    {
        QStringList result;
        for (const Message &message : messages) {
            if (message.category == QLatin1String(category))
                result.append(message.text);
        }
        return result;
    }

    /** Every message, as "category type: text", for failure output. */
    QString dump() const
    {
        QStringList lines;
        for (const Message &message : messages)
            lines.append(message.category + QLatin1Char(' ') + QString::number(message.type)
                         + QLatin1String(": ") + message.text);
        return lines.join(QLatin1Char('\n'));
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        s_current->messages.append({ type, QString::fromUtf8(context.category), text });
    }

    inline static MessageCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

/** @p text as the logging stream writes a text value: in double quotes, escaped. */
inline QString quoted(const QString &text)
{
    QString out;
    QDebug(&out).nospace() << text;
    return out;
}

} // namespace TesseraTest

#endif
