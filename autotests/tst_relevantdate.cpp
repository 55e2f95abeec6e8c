// Relevant dates: the "relevantDates" list of dates and intervals, as values and through the
// property table.

#include "packagebuilder.h"

#include <Tessera/pass.h>
#include <Tessera/relevantdate.h>

#include <QJsonArray>
#include <QTest>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// Builds an event ticket in memory whose pass.json carries the given value under relevantDates,
// and hands the parsed pass to the caller, who owns it. The parameter is a QJsonValue and not an
// array, so that a row can put something other than a list there. Callers check the pointer before
// they use it.
std::unique_ptr<Pass> passWithRelevantDates(const QJsonValue &dates)
{
    return std::unique_ptr<Pass>(Pass::fromData(
            PackageBuilder()
                    .addPassJson(passJsonOfStyle(QStringLiteral("eventTicket"),
                                                 { { QStringLiteral("relevantDates"), dates } }))
                    .build()));
}

// A time in October 2024 at a fixed offset of 3600 seconds, +01:00, whatever the machine's own
// time zone: berlinSummer(9, 17) is 2024-10-09T17:00+01:00, which is 16:00 UTC.
QDateTime berlinSummer(int day, int hour)
{
    return QDateTime(QDate(2024, 10, day), QTime(hour, 0), Qt::OffsetFromUTC, 3600);
}

} // namespace

class TestRelevantDate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void elements_data();
    void elements();
    void emptyValue();
    void propertyTable();
};

void TestRelevantDate::elements_data()
{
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
                                 << 1 << QDateTime() << berlinSummer(9, 17) << berlinSummer(9, 23)
                                 << true;
    // The empty second object counts as an element too, hence 2, and gives elements() a neighbour
    // that must differ from the first.
    QTest::newRow("a date") << QJsonValue(
            QJsonArray{ QJsonObject{ { QStringLiteral("date"), start } }, QJsonObject() })
                            << 2 << berlinSummer(9, 17) << QDateTime() << QDateTime() << true;
    // The start can still be read, but without an end the element is not valid.
    QTest::newRow("a start without its end")
            << QJsonValue(QJsonArray{ QJsonObject{ { QStringLiteral("startDate"), start } } }) << 1
            << QDateTime() << berlinSummer(9, 17) << QDateTime() << false;
    // Text that is no date and a number where text belongs both read as invalid dates, while the
    // element itself stays in the list.
    QTest::newRow("dates not ISO 8601") << QJsonValue(QJsonArray{ QJsonObject{
            { QStringLiteral("date"), QStringLiteral("tomorrow") }, { QStringLiteral("endDate"), 5 } } })
                                        << 1 << QDateTime() << QDateTime() << QDateTime() << false;
    // A bare string keeps its place as an element without dates, so the count is 1 and not 0.
    QTest::newRow("element not an object") << QJsonValue(QJsonArray{ start }) << 1 << QDateTime()
                                           << QDateTime() << QDateTime() << false;
    // An object in place of the list gives no elements, yet the pass must still load, since
    // elements() checks the pointer before the count.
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
    // first() may not be called on an empty vector.
    if (count == 0)
        return;
    const RelevantDate first = dates.first();
    QCOMPARE(first.date(), date);
    QCOMPARE(first.startDate(), startDate);
    QCOMPARE(first.endDate(), endDate);
    QCOMPARE(first.isValid(), valid);
    QCOMPARE(first, pass->relevantDates().first()); // equal by content, read again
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
    // The date moves to b and the empty state to a, and the two checks after this look at one side
    // each.
    swap(a, b);
    QVERIFY(!a.isValid());
    QCOMPARE(b.date(), QDateTime(QDate(2024, 10, 3), QTime(17, 0), Qt::UTC));
}

// The list as QML and the tool see it, each element a gadget whose properties read the dates.
void TestRelevantDate::propertyTable()
{
    // An interval without a "date" member, so that the last check of this test can see that
    // property read as invalid.
    const auto pass = passWithRelevantDates(QJsonArray{ QJsonObject{
            { QStringLiteral("startDate"), QStringLiteral("2024-10-03T17:00:00+00:00") },
            { QStringLiteral("endDate"), QStringLiteral("2024-10-03T23:00:00+00:00") } } });
    QVERIFY(pass);
    const QVariantList list = pass->property("relevantDates").toList();
    QCOMPARE(list.size(), 1);
    // readOnGadget() takes an untyped pointer and cannot check what lies behind it, so the type
    // held by the variant is settled first.
    QCOMPARE(list.first().userType(), qMetaTypeId<RelevantDate>());
    const QMetaObject &meta = RelevantDate::staticMetaObject;
    // Points into the variant's own storage, so it holds only as long as list does.
    const void *gadget = list.first().constData();
    // indexOfProperty() gives -1 for an unknown name, and the read would then yield an invalid
    // date, so this comparison pins the property's name as well as its value.
    QCOMPARE(meta.property(meta.indexOfProperty("startDate")).readOnGadget(gadget).toDateTime(),
             QDateTime(QDate(2024, 10, 3), QTime(17, 0), Qt::UTC));
    QCOMPARE(meta.property(meta.indexOfProperty("endDate")).readOnGadget(gadget).toDateTime(),
             QDateTime(QDate(2024, 10, 3), QTime(23, 0), Qt::UTC));
    QVERIFY(!meta.property(meta.indexOfProperty("date")).readOnGadget(gadget).toDateTime().isValid());
}

QTEST_MAIN(TestRelevantDate)

#include "tst_relevantdate.moc"
