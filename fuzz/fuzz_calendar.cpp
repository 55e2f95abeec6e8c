// SPDX-License-Identifier: MIT
// Arbitrary bytes as a JSON object that is both the members of pass.json and its "semantics",
// inside a fixed package: the pass's events found and written as iCalendar.
#include "fuzzcommon.h"

#include "packagebuilder.h"

#include <Tessera/passcalendar.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    TesseraFuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const QJsonObject members = QJsonDocument::fromJson(bytes).object();
    QJsonObject passJson = TesseraTest::passJsonOfStyle(QStringLiteral("boardingPass"), members);
    if (!members.contains(QStringLiteral("semantics")))
        passJson.insert(QStringLiteral("semantics"), members);
    const std::unique_ptr<Tessera::Pass> pass(
            Tessera::Pass::fromData(TesseraTest::PackageBuilder().addPassJson(passJson).build()));
    if (!pass)
        return 0;
    const Tessera::PassCalendar calendar(*pass);
    for (const Tessera::PassEvent &event : calendar.events())
        (void)event.uid();
    (void)calendar.toICalendar();
    return 0;
}
