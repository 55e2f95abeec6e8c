// SPDX-License-Identifier: MIT
// The fuzzed bytes as every colour and date text of a pass, read through the accessors.
#include "fuzzcommon.h"

#include <packagebuilder.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

namespace {

// A date field for each pairing of date and time style that formats differently: no style,
// a short one and a long one for the date; none given, "none" and a short one for the time;
// relative and shown as written on some of them.
QJsonArray dateFields(const QString &text)
{
    static const char *const dateStyles[] = { nullptr, "PKDateStyleShort", "PKDateStyleFull" };
    static const char *const timeStyles[] = { nullptr, "PKDateStyleNone", "PKDateStyleShort" };
    QJsonArray fields;
    int n = 0;
    for (const char *dateStyle : dateStyles) {
        for (const char *timeStyle : timeStyles) {
            QJsonObject field{
                { QStringLiteral("key"), QString::number(n++) },
                { QStringLiteral("value"), text },
                { QStringLiteral("changeMessage"), QStringLiteral("now %@") },
            };
            if (dateStyle)
                field.insert(QStringLiteral("dateStyle"), QLatin1String(dateStyle));
            if (timeStyle)
                field.insert(QStringLiteral("timeStyle"), QLatin1String(timeStyle));
            field.insert(QStringLiteral("isRelative"), n % 2 == 0);
            field.insert(QStringLiteral("ignoresTimeZone"), n % 3 == 0);
            fields.append(field);
        }
    }
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    TesseraFuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    QJsonObject json = TesseraTest::passJsonOfStyle(
            QStringLiteral("eventTicket"),
            {
                    { QStringLiteral("backgroundColor"), text },
                    { QStringLiteral("foregroundColor"), text },
                    { QStringLiteral("labelColor"), text },
                    { QStringLiteral("relevantDate"), text },
                    { QStringLiteral("expirationDate"), text },
                    { QStringLiteral("voided"), text },
                    { QStringLiteral("webServiceURL"), text },
                    { QStringLiteral("serialNumber"), text },
                    { QStringLiteral("relevantDates"),
                      QJsonArray{ QJsonObject{ { QStringLiteral("date"), text } },
                                  QJsonObject{ { QStringLiteral("startDate"), text },
                                               { QStringLiteral("endDate"), text } } } },
            });
    json.insert(QStringLiteral("eventTicket"),
                QJsonObject{ { QStringLiteral("primaryFields"), dateFields(text) } });
    const QByteArray package = TesseraTest::PackageBuilder()
                                       .addFile(QStringLiteral("pass.json"),
                                                QJsonDocument(json).toJson(QJsonDocument::Compact),
                                                TesseraTest::PackageBuilder::Stored)
                                       .build();
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(package));
    if (!pass)
        abort(); // texts in string members can never make the load fail
    (void)pass->backgroundColor().name(QColor::HexArgb);
    (void)pass->foregroundColor().name(QColor::HexArgb);
    (void)pass->labelColor().name(QColor::HexArgb);
    (void)pass->relevantDate().toString(Qt::ISODate);
    (void)pass->expirationDate().toMSecsSinceEpoch();
    (void)pass->isVoided();
    (void)pass->passUpdateUrl().toString();
    // The fields as a property consumer sees them: each gadget property read.
    TesseraFuzz::readVariant(pass->property("primaryFields"));
    for (const char *name : { "backgroundColor", "foregroundColor", "labelColor", "relevantDate",
                              "relevantDates", "expirationDate", "isVoided" })
        TesseraFuzz::readVariant(pass->property(name));
    return 0;
}
