// SPDX-License-Identifier: MIT
#include "storedata.h"

#include "packagebuilder.h"

#include <Tessera/passstore.h>

#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace TesseraBench {

// Builds numbered sample passes as complete packages and fills a pass store with them. The JSON
// fields that vary are worked out from the pass's index and from the fixed instant returned here,
// so a given index describes the same pass on every run. fillStore hands the packages to the store
// in index order, and it asks the store at that same instant whether it is already filled.
QDateTime listingTime()
{
    return QDateTime(QDate(2027, 3, 1), QTime(12, 0), Qt::UTC);
}

// Index 0 is relevant 4380 hours before the listing time, index 4380 exactly at it and index 8759
// 4379 hours after it; index 8760 starts the year again.
QByteArray listedPassPackage(int index, int payload)
{
    // Dates spread over a year around the listing time, an hour apart.
    const QDateTime relevant = listingTime().addSecs(qint64(index % 8760 - 4380) * 3600);
    // The serial number carries the whole index and so tells the passes apart, while the other
    // fields repeat with periods of their own, such as 97 organisations and 13 logo texts.
    QJsonObject passJson = TesseraTest::passJsonOfStyle(
            index % 5 == 0 ? QStringLiteral("eventTicket") : QStringLiteral("storeCard"),
            QJsonObject{
                    { QStringLiteral("passTypeIdentifier"), QStringLiteral("pass.org.tessera.bench") },
                    { QStringLiteral("serialNumber"), QStringLiteral("bench-%1").arg(index) },
                    { QStringLiteral("teamIdentifier"), QStringLiteral("BENCHTEAM1") },
                    { QStringLiteral("organizationName"),
                      QStringLiteral("Organisation %1").arg(index % 97) },
                    { QStringLiteral("description"),
                      QStringLiteral("Benchmark pass number %1").arg(index) },
                    { QStringLiteral("logoText"), QStringLiteral("Logo %1").arg(index % 13) },
                    { QStringLiteral("relevantDate"), relevant.toString(Qt::ISODate) },
                    { QStringLiteral("locations"),
                      QJsonArray{ QJsonObject{
                              { QStringLiteral("latitude"), 48.0 + double(index % 100) / 100.0 },
                              { QStringLiteral("longitude"), 11.0 + double(index % 37) / 37.0 },
                              { QStringLiteral("relevantText"),
                                QStringLiteral("Near shop %1").arg(index % 100) } } } },
            });
    // The pass expires a day after its relevant date, so some are past at the listing time and
    // some are not: index 4361 is relevant 19 hours before it and expires 5 hours after it.
    if (index % 7 == 0)
        passJson.insert(QStringLiteral("expirationDate"), relevant.addDays(1).toString(Qt::ISODate));
    if (index % 11 == 0)
        passJson.insert(QStringLiteral("voided"), true);
    // These are the event tickets, and the integer division puts four in a group: 0, 5, 10 and 15
    // share trip-0, and 20 begins trip-1.
    if (index % 5 == 0)
        passJson.insert(QStringLiteral("groupingIdentifier"), QStringLiteral("trip-%1").arg(index / 20));
    TesseraTest::PackageBuilder builder;
    builder.addPassJson(passJson);
    if (payload > 0)
        builder.addFile(QStringLiteral("payload.bin"),
                        TesseraTest::randomBytes(payload, quint32(index)),
                        TesseraTest::PackageBuilder::Stored);
    return builder.build();
}

bool fillStore(const QString &directory, int count, int payload)
{
    Tessera::PassStore store;
    if (!store.open(directory)) {
        std::fprintf(stderr, "store in %s: %s\n", qPrintable(directory),
                     qPrintable(store.errorString()));
        return false;
    }
    // Only the number of passes is compared, not their payload, so keep a directory to one payload
    // size.
    if (store.passes(listingTime()).size() == count)
        return true;
    for (int i = 0; i < count; ++i) {
        // A refusal ends the filling at once; any other outcome counts as success.
        const Tessera::PassStore::AddResult result = store.addData(listedPassPackage(i, payload));
        if (result.outcome == Tessera::PassStore::Refused) {
            std::fprintf(stderr, "pass %d refused: %s\n", i, qPrintable(result.errorString));
            return false;
        }
    }
    return true;
}

} // namespace TesseraBench
