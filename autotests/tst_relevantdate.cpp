// SPDX-License-Identifier: MIT
// Relevant dates: the "relevantDates" list of dates and intervals, as values and through the
// property table; and the one reading of date texts that every date of a pass shares.

#include "packagebuilder.h"

#include <Tessera/pass.h>
#include <Tessera/relevantdate.h>

#include <QJsonArray>
#include <QTest>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// Builds an event ticket package around the given value and reads it back with Pass::fromData, so
// the tests see dates as they come out of a whole package. It takes a QJsonValue rather than an
// array so that a row can pass something that is not a list. The returned pointer may be null,
// which callers check before use.
std::unique_ptr<Pass> passWithRelevantDates(const QJsonValue &dates)
{
    return std::unique_ptr<Pass>(Pass::fromData(
            PackageBuilder()
                    .addPassJson(passJsonOfStyle(QStringLiteral("eventTicket"),
                                                 { { QStringLiteral("relevantDates"), dates } }))
                    .build()));
}

// A day of October 2024 at UTC+01:00, the offset the texts below are written in.
QDateTime octoberAtPlusOne(int day, int hour)
{
    // The offset is in seconds: 3600 is one hour, so hour 17 here is the instant 16:00 UTC.
    return QDateTime(QDate(2024, 10, day), QTime(hour, 0), Qt::OffsetFromUTC, 3600);
}

} // namespace

// Qt Test runs each slot by itself and calls the _data slot of the same name first, so the two
// names must stay paired. The slots share no members: each builds its own pass, and the
// table-driven ones build one per row.
class TestRelevantDate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void elements_data();
    void elements();
    void emptyValue();
    void propertyTable();
    void everyDateReadAlike_data();
    void everyDateReadAlike();
};

void TestRelevantDate::elements_data()
{
    // Names and types here must match the QFETCH calls in elements(), and each row streams its
    // values in this order. An invalid QDateTime stands for a date the element does not have.
    QTest::addColumn<QJsonValue>("json");
    QTest::addColumn<int>("count");
    QTest::addColumn<QDateTime>("date"); // of the first element
    QTest::addColumn<QDateTime>("startDate");
    QTest::addColumn<QDateTime>("endDate");
    QTest::addColumn<bool>("valid");

    const QString start = QStringLiteral("2024-10-09T17:00:00+01:00");
    const QString end = QStringLiteral("2024-10-09T23:00+01:00"); // minutes without seconds
    QTest::newRow("an interval") << QJsonValue(QJsonArray{ QJsonObject{
            { QStringLiteral("startDate"), start }, { QStringLiteral("endDate"), end } } })
                                 << 1 << QDateTime() << octoberAtPlusOne(9, 17)
                                 << octoberAtPlusOne(9, 23) << true;
    // The empty object still counts as an element, hence 2. It also gives elements() a second
    // value that must differ from the first.
    QTest::newRow("a date") << QJsonValue(
            QJsonArray{ QJsonObject{ { QStringLiteral("date"), start } }, QJsonObject() })
                            << 2 << octoberAtPlusOne(9, 17) << QDateTime() << QDateTime() << true;
    // The start stays readable although the element as a whole is invalid: an interval needs both
    // ends.
    QTest::newRow("a start without its end")
            << QJsonValue(QJsonArray{ QJsonObject{ { QStringLiteral("startDate"), start } } }) << 1
            << QDateTime() << octoberAtPlusOne(9, 17) << QDateTime() << false;
    // One text that is no date and one number where text belongs: both dates come out invalid, yet
    // the element keeps its place in the list.
    QTest::newRow("dates not ISO 8601") << QJsonValue(QJsonArray{ QJsonObject{
            { QStringLiteral("date"), QStringLiteral("tomorrow") }, { QStringLiteral("endDate"), 5 } } })
                                        << 1 << QDateTime() << QDateTime() << QDateTime() << false;
    // The text is a good date, but outside an object it is not taken as one. The element is kept
    // as an invalid one, so the count is 1 and not 0.
    QTest::newRow("element not an object") << QJsonValue(QJsonArray{ start }) << 1 << QDateTime()
                                           << QDateTime() << QDateTime() << false;
    // A lone object is not read as a list of one, even with a good date in it.
    QTest::newRow("not a list") << QJsonValue(QJsonObject{ { QStringLiteral("date"), start } }) << 0
                                << QDateTime() << QDateTime() << QDateTime() << false;
}

void TestRelevantDate::elements()
{
    QFETCH(QJsonValue, json);
    QFETCH(int, count);
    QFETCH(QDateTime, date);
    QFETCH(QDateTime, startDate);
    QFETCH(QDateTime, endDate);
    QFETCH(bool, valid);

    const auto pass = passWithRelevantDates(json);
    QVERIFY(pass);
    const QVector<RelevantDate> dates = pass->relevantDates();
    QCOMPARE(dates.size(), count);
    // Nothing is left to compare, and first() must not be called on an empty vector.
    if (count == 0)
        return;
    const RelevantDate first = dates.first();
    QCOMPARE(first.date(), date);
    QCOMPARE(first.startDate(), startDate);
    QCOMPARE(first.endDate(), endDate);
    QCOMPARE(first.isValid(), valid);
    QCOMPARE(first, pass->relevantDates().first()); // equal by content, read again
    // Applies to the row with two elements, where a dated value is compared with an empty one.
    if (count > 1)
        QVERIFY(first != dates.at(1));
}

void TestRelevantDate::emptyValue()
{
    const RelevantDate empty;
    QVERIFY(!empty.isValid());
    QVERIFY(!empty.date().isValid());
    QCOMPARE(empty, RelevantDate());

    const auto pass = passWithRelevantDates(QJsonArray{
            QJsonObject{ { QStringLiteral("date"), QStringLiteral("2024-10-03T17:00:00Z") } } });
    QVERIFY(pass);
    RelevantDate a = pass->relevantDates().first();
    RelevantDate b;
    // The contents change places: a ends up as the default value and b holds the date read from
    // the pass.
    swap(a, b);
    QVERIFY(!a.isValid());
    QCOMPARE(b.date(), QDateTime(QDate(2024, 10, 3), QTime(17, 0), Qt::UTC));

    // Built from its dates, as the pass store rebuilds one, it equals the one read: dates
    // compare as instants, whatever offset they were written with.
    const RelevantDate built(QDateTime(QDate(2024, 10, 3), QTime(19, 0), Qt::OffsetFromUTC, 2 * 3600));
    // 19:00 at two hours ahead of UTC is 17:00 UTC, the instant b was read with.
    QCOMPARE(built, b);
    QVERIFY(built.isValid());
    QVERIFY(built != RelevantDate(QDateTime(QDate(2024, 10, 3), QTime(17, 1), Qt::UTC)));
    const QDateTime start(QDate(2024, 10, 3), QTime(17, 0), Qt::UTC);
    // Two dates make an interval and leave date() invalid; the constructor with one date sets
    // date() instead.
    const RelevantDate interval(start, start.addSecs(3600));
    QVERIFY(interval.isValid());
    QVERIFY(!interval.date().isValid());
    QCOMPARE(interval.endDate(), start.addSecs(3600));
    // Both hold 17:00 UTC, one as its start and the other as its date, so equality depends on
    // which member holds the instant.
    QVERIFY(interval != built);
    // Half an interval is as invalid when built in code as when read from JSON.
    QVERIFY(!RelevantDate(start, QDateTime()).isValid());
    QCOMPARE(RelevantDate(QDateTime()), RelevantDate());
}

// The list as QML and the tool see it, each element a gadget whose properties read the dates.
void TestRelevantDate::propertyTable()
{
    const auto pass = passWithRelevantDates(QJsonArray{ QJsonObject{
            { QStringLiteral("startDate"), QStringLiteral("2024-10-03T17:00:00+00:00") },
            { QStringLiteral("endDate"), QStringLiteral("2024-10-03T23:00:00+00:00") } } });
    QVERIFY(pass);
    const QVariantList list = pass->property("relevantDates").toList();
    QCOMPARE(list.size(), 1);
    // Checked before the raw pointer below is used, because readOnGadget cannot verify what type a
    // void pointer refers to.
    QCOMPARE(list.first().userType(), qMetaTypeId<RelevantDate>());
    const QMetaObject &meta = RelevantDate::staticMetaObject;
    // Points into the variant held by the list, so the list must outlive the reads below.
    const void *gadget = list.first().constData();
    // If the property were missing, the index would be -1 and the read would yield an empty
    // variant, so the comparison fails rather than crashes.
    QCOMPARE(meta.property(meta.indexOfProperty("startDate")).readOnGadget(gadget).toDateTime(),
             QDateTime(QDate(2024, 10, 3), QTime(17, 0), Qt::UTC));
    QCOMPARE(meta.property(meta.indexOfProperty("endDate")).readOnGadget(gadget).toDateTime(),
             QDateTime(QDate(2024, 10, 3), QTime(23, 0), Qt::UTC));
    QVERIFY(!meta.property(meta.indexOfProperty("date")).readOnGadget(gadget).toDateTime().isValid());
}

void TestRelevantDate::everyDateReadAlike_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: no date

    const QDate day(2024, 10, 9);
    // The four rows that follow spell this same moment in different ways and must agree in offset
    // too.
    const QDateTime seventeen(day, QTime(17, 0), Qt::OffsetFromUTC, 3600);
    QTest::newRow("seconds and offset") << "2024-10-09T17:00:00+01:00" << seventeen;
    QTest::newRow("minutes only") << "2024-10-09T17:00+01:00" << seventeen;
    QTest::newRow("offset without colon") << "2024-10-09T17:00+0100" << seventeen;
    QTest::newRow("offset in hours") << "2024-10-09T17:00+01" << seventeen;
    QTest::newRow("lower-case t and z")
            << "2024-10-09t16:00:00z" << QDateTime(day, QTime(16, 0), Qt::UTC);
    // The expected value has the UTC time spec, not an offset of zero seconds;
    // everyDateReadAlike() compares the spec as well.
    QTest::newRow("zero offset is UTC")
            << "2024-10-09T16:00:00-00:00" << QDateTime(day, QTime(16, 0), Qt::UTC);
    // A comma serves as the decimal mark, and digits past the third are cut, not rounded: .1239
    // gives 123 ms, where rounding would give 124.
    QTest::newRow("fraction to the millisecond")
            << "2024-10-09T16:00:00,1239Z" << QDateTime(day, QTime(16, 0, 0, 123), Qt::UTC);
    // Without a zone the expected value is built in local time, so the row holds whatever time
    // zone the test runs in.
    QTest::newRow("no zone: local time") << "2024-10-09T17:00" << QDateTime(day, QTime(17, 0));
    QTest::newRow("date alone: local midnight") << "2024-10-09" << QDateTime(day, QTime(0, 0));
    // A date-time on Qt 6 alone, once: no date on either major.
    QTest::newRow("hour without minutes") << "2024-10-09T17+01:00" << QDateTime();
    QTest::newRow("space for T") << "2024-10-09 17:00" << QDateTime();
    QTest::newRow("fraction without seconds") << "2024-10-09T17:00.5Z" << QDateTime();
    QTest::newRow("empty fraction") << "2024-10-09T17:00:00.Z" << QDateTime();
    // Refused rather than carried over to midnight of the next day.
    QTest::newRow("hour 24") << "2024-10-09T24:00:00Z" << QDateTime();
    QTest::newRow("leap second") << "2016-12-31T23:59:60Z" << QDateTime();
    QTest::newRow("offset beyond 14 hours") << "2024-10-09T17:00+15:00" << QDateTime();
    QTest::newRow("text after the zone") << "2024-10-09T17:00Z!" << QDateTime();
    // The text is not trimmed first, so one leading space is enough to refuse it.
    QTest::newRow("white space around") << " 2024-10-09T17:00Z" << QDateTime();
    QTest::newRow("February 30") << "2024-02-30" << QDateTime();
    QTest::newRow("year 0") << "0000-01-01" << QDateTime();
    // Full-width digits are digits to Unicode, but here they make no date.
    QTest::newRow("other digits") << QString::fromUtf8("２０２４-10-09") << QDateTime();
}

// The same text in every place of pass.json that holds a date gives the same QDateTime.
void TestRelevantDate::everyDateReadAlike()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    // The key is what pass->field() looks the field up by further down.
    const QJsonObject field{ { QStringLiteral("key"), QStringLiteral("when") },
                             { QStringLiteral("value"), text } };
    const QJsonObject members{
        { QStringLiteral("relevantDate"), text },
        { QStringLiteral("expirationDate"), text },
        { QStringLiteral("relevantDates"), QJsonArray{ QJsonObject{ { QStringLiteral("date"), text } } } },
        { QStringLiteral("semantics"), QJsonObject{ { QStringLiteral("eventStartDate"), text } } },
        { QStringLiteral("eventTicket"),
          QJsonObject{ { QStringLiteral("primaryFields"), QJsonArray{ field } } } },
    };
    const std::unique_ptr<Pass> pass(Pass::fromData(
            PackageBuilder().addPassJson(passJsonOfStyle(QStringLiteral("eventTicket"), members)).build()));
    QVERIFY(pass);
    const QVariant fieldValue = pass->field(QStringLiteral("when")).value();
    // The type is tested first because toDateTime() on a text variant would apply Qt's own parsing
    // and could find a date the pass did not.
    const QDateTime fieldDate =
            fieldValue.userType() == QMetaType::QDateTime ? fieldValue.toDateTime() : QDateTime();
    // value(0) yields a default element if the list is empty, so a missing entry shows up as a
    // failed comparison instead of an out-of-range access.
    const QDateTime dates[] = { pass->relevantDate(), pass->expirationDate(),
                                pass->relevantDates().value(0).date(),
                                pass->semantics().eventStartDate(), fieldDate };
    for (const QDateTime &date : dates) {
        QCOMPARE(date.isValid(), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(date, expected);
            // Equality of QDateTime compares instants alone: 17:00+01:00 equals 16:00Z. Spec and
            // offset are therefore compared separately, to show that the zone was read alike too.
            QCOMPARE(date.timeSpec(), expected.timeSpec());
            QCOMPARE(date.offsetFromUtc(), expected.offsetFromUtc());
        }
    }
    if (!expected.isValid())
        QCOMPARE(fieldValue, QVariant(text)); // shown as written
}

QTEST_MAIN(TestRelevantDate)

#include "tst_relevantdate.moc"
