// SPDX-License-Identifier: MIT
#include "packagebuilder.h"

#include <Tessera/passstore.h>
#include <Tessera/passstoreentry.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <limits>
#include <memory>

using Tessera::GeoPosition;
using Tessera::Pass;
using Tessera::PassStore;
using Tessera::PassStoreEntry;
using Tessera::Relevance;

namespace {

// Added to a pass by add() unless its members name another type, so passes stored without one
// share it. walletGroups() relies on that, as its legs form one group only while their pass types
// agree.
const QString PassType = QStringLiteral("pass.org.example.relevance");

// The moment every test asks about, a summer noon in UTC.
const QDateTime Noon = QDateTime::fromString(QStringLiteral("2026-06-15T12:00:00Z"), Qt::ISODate);

// Fills the fields directly and checks nothing, so NaN, infinite and out-of-range values reach the
// library unchanged. positions() and hostilePlaces() depend on this.
GeoPosition position(double latitude, double longitude)
{
    GeoPosition at;
    at.latitude = latitude;
    at.longitude = longitude;
    return at;
}

// A place in Lyon, and positions at a given distance due north of it (along a meridian the
// great-circle distance is the arc of the latitudes' difference).
const GeoPosition Place = position(45.764, 4.8357);
// Mean earth radius times pi / 180, about 111195.08 m. The library must use the same radius: one
// that differed by a metre would shift the pole to pole row of distances_data() by 3.14 m, far
// over its tolerance of 0.001 m.
constexpr double MetresPerDegree = 6371008.8 * 3.14159265358979323846 / 180.0;

// Only the latitude moves: 1000 m is 1000 / 111195.08, or about 0.008993 degrees. Two results for
// the same distance are exactly equal, which severalReasons_data() uses to make a tie.
GeoPosition northOfPlace(double metres)
{
    return position(Place.latitude + metres / MetresPerDegree, Place.longitude);
}

// A date as pass.json writes it, in a zone other than UTC so that offsets are honoured.
QString dateText(const QDateTime &time)
{
    // Noon becomes 2026-06-15T14:00:00+02:00, the same instant under another clock reading, so a
    // reader that dropped the offset would be two hours out. Qt::ISODate writes whole seconds,
    // which loses nothing here because the tests move dates in whole seconds.
    return time.toOffsetFromUtc(2 * 3600).toString(Qt::ISODate);
}

// The coordinates are written as given, even when out of range, so that hostilePlaces() can store
// places that cannot exist.
QJsonObject locationAt(const GeoPosition &at, const QString &relevantText = QString())
{
    QJsonObject location{ { QStringLiteral("latitude"), at.latitude },
                          { QStringLiteral("longitude"), at.longitude } };
    // With no text the key is left out altogether rather than written as an empty string.
    if (!relevantText.isEmpty())
        location.insert(QStringLiteral("relevantText"), relevantText);
    return location;
}

// Element for "relevantDates" holding a single moment. The tests expect a window of time around
// it, unlike the element with a start and an end.
QJsonObject dateElement(const QDateTime &date)
{
    return QJsonObject{ { QStringLiteral("date"), dateText(date) } };
}

// The order of the two dates is not checked, because interval_data() also needs an interval that
// ends before it starts.
QJsonObject intervalElement(const QDateTime &start, const QDateTime &end)
{
    return QJsonObject{ { QStringLiteral("startDate"), dateText(start) },
                        { QStringLiteral("endDate"), dateText(end) } };
}

// Keeps the order of the entries, so comparing the result with a list of serials checks both which
// passes are there and how they are sorted.
QStringList serialsOf(const QVector<PassStoreEntry> &entries)
{
    QStringList serials;
    for (const PassStoreEntry &entry : entries)
        serials.append(entry.serialNumber());
    return serials;
}

// Overload for the results of relevantAt(), where the entry sits inside the relevance. The order
// is kept here too.
QStringList serialsOf(const QVector<Relevance> &relevances)
{
    QStringList serials;
    for (const Relevance &relevance : relevances)
        serials.append(relevance.entry.serialNumber());
    return serials;
}

} // namespace

// Qt Test calls init() and cleanup() around each data row as well as around each plain test, so no
// row sees the passes of another. The tests state the time they ask about, so results do not
// depend on the day they run; only walletChangedAt() reads the clock.
class tst_Relevance : public QObject
{
    Q_OBJECT

private:
    // Stores a pass of @p styleKey with @p members, returning its entry as the store reads it.
    PassStoreEntry add(const QString &serial, const QJsonObject &members = QJsonObject(),
                       const QString &styleKey = QStringLiteral("boardingPass"))
    {
        // The members go in first and the fixed fields are inserted afterwards.
        // QJsonObject::insert() replaces an existing key, so the serial argument wins over a
        // "serialNumber" among the members.
        QJsonObject passJson = TesseraTest::passJsonOfStyle(styleKey, members);
        passJson.insert(QStringLiteral("serialNumber"), serial);
        // Members may bring their own pass type, which must survive. The "other issuer" pass of
        // walletGroups() differs from the trip in just this.
        if (!passJson.contains(QStringLiteral("passTypeIdentifier")))
            passJson.insert(QStringLiteral("passTypeIdentifier"), PassType);
        passJson.insert(QStringLiteral("teamIdentifier"), QStringLiteral("TEAM000001"));
        passJson.insert(QStringLiteral("organizationName"), QStringLiteral("Example"));
        passJson.insert(QStringLiteral("description"), serial);
        // The pass travels as a built package, so the tests cover reading the JSON from it as well
        // as the rules of relevance.
        const QByteArray package = TesseraTest::PackageBuilder().addPassJson(passJson).build();
        // The first pass of a test opens the store and later ones find it open. QVERIFY returns
        // without a value and so cannot be used in a function that returns an entry; a failure is
        // logged here and shows up in the comparisons of the calling test.
        if (!m_store->isOpen() && !m_store->open(m_dir->path()))
            qWarning() << "store not opened:" << m_store->errorString();
        const PassStore::AddResult added = m_store->addData(package);
        if (added.outcome == PassStore::Refused)
            qWarning() << "not stored:" << added.errorString;
        // The entry is looked up again by its id rather than built from the JSON, so the callers
        // examine what the store holds.
        return m_store->entry(added.id);
    }

    // Declared before the store so that it is destroyed after it: members are destroyed in reverse
    // order, and QTemporaryDir removes its files when it goes.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PassStore> m_store;

private Q_SLOTS:
    void init()
    {
        // Each test starts from an empty store, opened when the first pass is added.
        m_dir = std::make_unique<QTemporaryDir>();
        // Constructed but not opened. A test that adds no pass, such as distances(), never touches
        // the directory.
        m_store = std::make_unique<PassStore>();
        QVERIFY(m_dir->isValid());
    }

    void cleanup()
    {
        // The store must go first, since resetting the directory deletes the files it works on.
        m_store.reset();
        m_dir.reset();
    }

    // Rows of the first part use points whose separation is a plain fraction of a circle, so the
    // expected value needs no distance formula. The city rows then cover ordinary pairs with a
    // looser tolerance of one metre.
    void distances_data()
    {
        QTest::addColumn<GeoPosition>("a");
        QTest::addColumn<GeoPosition>("b");
        QTest::addColumn<double>("metres");
        QTest::addColumn<double>("tolerance");

        // Shapes of the sphere that fix the answer whatever the formula.
        const double degree = MetresPerDegree;
        QTest::newRow("identical points") << Place << Place << 0.0 << 1e-6;
        QTest::newRow("one degree of the equator")
                << position(0, 10) << position(0, 11) << degree << 1e-3;
        // The longitudes differ by 359 as numbers but by one degree on the ground, so the short
        // way round must be taken.
        QTest::newRow("across the antimeridian")
                << position(0, 179.5) << position(0, -179.5) << degree << 1e-3;
        // Both longitudes name the same meridian, so these are two spellings of one point.
        QTest::newRow("across the antimeridian, -180 and 180")
                << position(-20, -180) << position(-20, 180) << 0.0 << 1e-3;
        // A pole is a quarter circle from the equator at any longitude, here about 10007557 m.
        QTest::newRow("pole and equator") << position(90, 0) << position(0, 77) << 90 * degree << 1e-3;
        // Longitude has no meaning at a pole, so a difference of 135 degrees must add nothing.
        QTest::newRow("one pole, two longitudes") << position(90, 0) << position(90, 135) << 0.0 << 1e-3;
        // 30 and -150 are opposite meridians. The shortest way leads over the pole, one degree up
        // and one degree down, and not along the parallel.
        QTest::newRow("over the north pole")
                << position(89, 30) << position(89, -150) << 2 * degree << 1e-3;
        // Half a degree to the pole on either side adds up to one degree.
        QTest::newRow("over the south pole")
                << position(-89.5, 0) << position(-89.5, 180) << degree << 1e-3;
        QTest::newRow("pole to pole") << position(90, 0) << position(-90, 0) << 180 * degree << 1e-3;
        // Half the circumference is the greatest distance there is. Rounding at this extreme can
        // push the argument of an inverse sine or cosine just past 1, which gives NaN, and a NaN
        // fails the comparison in distances().
        QTest::newRow("antipodes") << position(0, 0) << position(0, 180) << 180 * degree << 1e-3;
        // Guards precision at short range. A metre is an angle of about 1.6e-7 radians, whose
        // cosine differs from 1 by only about 1.2e-14, so the spherical law of cosines in doubles
        // would miss the tolerance of a millionth of a metre.
        QTest::newRow("a metre apart") << Place << northOfPlace(1) << 1.0 << 1e-6;

        // City centres, against the spherical distance worked out by another formula.
        QTest::newRow("Paris, London")
                << position(48.8566, 2.3522) << position(51.5074, -0.1278) << 343556.5 << 1.0;
        QTest::newRow("New York, Los Angeles")
                << position(40.7128, -74.0060) << position(34.0522, -118.2437) << 3935751.7 << 1.0;
        // Crosses both the equator and the antimeridian: the longitudes are 332.6 degrees apart as
        // numbers, 27.4 the short way.
        QTest::newRow("Auckland, Honolulu")
                << position(-36.8485, 174.7633) << position(21.3069, -157.8583) << 7075742.9 << 1.0;
        QTest::newRow("Tokyo, San Francisco")
                << position(35.6762, 139.6503) << position(37.7749, -122.4194) << 8274626.4 << 1.0;
        QTest::newRow("Suva, Apia") << position(-18.1416, 178.4419) << position(-13.8507, -171.7514)
                                    << 1151347.4 << 1.0;
    }

    void distances()
    {
        QFETCH(GeoPosition, a);
        QFETCH(GeoPosition, b);
        QFETCH(double, metres);
        QFETCH(double, tolerance);

        // Measured in both directions, because the distance must not depend on which point comes
        // first.
        const double there = Relevance::distanceBetween(a, b);
        const double back = Relevance::distanceBetween(b, a);
        // Written as "within the tolerance" so that a NaN fails, as no comparison with NaN is
        // true. The value found is printed on failure.
        QVERIFY2(std::abs(there - metres) <= tolerance, qPrintable(QString::number(there, 'f', 4)));
        QVERIFY2(std::abs(back - metres) <= tolerance, qPrintable(QString::number(back, 'f', 4)));
    }

    // The limits themselves, 90 and 180 degrees, still count as positions. One bad coordinate is
    // enough to spoil a position, so the rows break only one at a time.
    void positions_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<bool>("valid");

        const double nan = std::nan("");
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("corner north-east") << 90.0 << 180.0 << true;
        QTest::newRow("corner south-west") << -90.0 << -180.0 << true;
        QTest::newRow("no latitude") << nan << 4.8 << false;
        QTest::newRow("no longitude") << 45.7 << nan << false;
        // Just past the limit, to show that values are refused there rather than rounded or
        // clamped to the pole.
        QTest::newRow("latitude beyond the pole") << 90.0001 << 4.8 << false;
        QTest::newRow("latitude below the south pole") << -91.0 << 4.8 << false;
        QTest::newRow("longitude beyond 180") << 45.7 << 180.5 << false;
        QTest::newRow("longitude below -180") << 45.7 << -181.0 << false;
        QTest::newRow("infinite latitude") << infinity << 4.8 << false;
        QTest::newRow("infinite longitude") << 45.7 << -infinity << false;
    }

    // One validity flag settles the results of isValid(), distanceBetween() and the comparison
    // operators, so the three cannot drift apart unnoticed.
    void positions()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(bool, valid);

        const GeoPosition at = position(latitude, longitude);
        QCOMPARE(at.isValid(), valid);
        // An invalid position on either side must give NaN rather than a number. NaN compares
        // false with any limit, so such a distance cannot pass for a near one.
        QCOMPARE(std::isnan(Relevance::distanceBetween(at, Place)), !valid);
        QCOMPARE(std::isnan(Relevance::distanceBetween(Place, at)), !valid);
        // Invalid positions are all equal to the default one, whatever numbers they hold, while a
        // valid one differs from it.
        QCOMPARE(at == GeoPosition(), !valid);
        // Not a matter of course: NaN is unequal to itself, so comparing the fields alone would
        // make the "no latitude" row differ from its own copy.
        QCOMPARE(at == position(latitude, longitude), true);
        QCOMPARE(at != Place, true);
    }

    // Distances in metres that apply when a pass sets no smaller one: 1000 for boarding passes and
    // event tickets, 100 for the other styles. The rows of locations_data() sit just inside and
    // outside these limits, so both tables must change together.
    void defaultDistances_data()
    {
        QTest::addColumn<Pass::Type>("type");
        QTest::addColumn<int>("metres");

        QTest::newRow("boarding pass") << Pass::BoardingPass << 1000;
        QTest::newRow("event ticket") << Pass::EventTicket << 1000;
        QTest::newRow("coupon") << Pass::Coupon << 100;
        QTest::newRow("store card") << Pass::StoreCard << 100;
        QTest::newRow("generic") << Pass::Generic << 100;
    }

    void defaultDistances()
    {
        QFETCH(Pass::Type, type);
        QFETCH(int, metres);
        QCOMPARE(Relevance::defaultDistance(type), metres);
    }

    void dateWindow_data()
    {
        QTest::addColumn<bool>("inRelevantDates");
        QTest::addColumn<qint64>("offset"); // of the time from the date, in seconds
        QTest::addColumn<bool>("relevant");

        // Taken from the library, so the edge rows follow if the windows change length.
        // dateWindow() separately sets the least they may be.
        const qint64 before = Relevance::relevanceWindowBefore();
        const qint64 after = Relevance::relevanceWindowAfter();
        // Both ways of writing a date go through the same five offsets, so the single key and the
        // list must obey the same window.
        for (const bool inList : { false, true }) {
            const char *key = inList ? "relevantDates" : "relevantDate";
            // Offsets run from the date to the time asked about, so a negative one lies before the
            // date. The window includes both its ends: -before counts and -before - 1 does not.
            QTest::addRow("%s, a second before the window", key) << inList << -before - 1 << false;
            QTest::addRow("%s, the window opens", key) << inList << -before << true;
            // The cast matters: the column holds qint64, and Qt Test rejects a plain int in it.
            QTest::addRow("%s, at the date", key) << inList << qint64(0) << true;
            QTest::addRow("%s, the window closes", key) << inList << after << true;
            QTest::addRow("%s, a second after the window", key) << inList << after + 1 << false;
        }
    }

    void dateWindow()
    {
        QFETCH(bool, inRelevantDates);
        QFETCH(qint64, offset);
        QFETCH(bool, relevant);

        // Windows a traveller expects: hours on the way to the gate, and a while after.
        QVERIFY(Relevance::relevanceWindowBefore() >= 2 * 3600);
        // relevantAtOrder() needs both bounds, as it counts passes dated exactly two hours ahead
        // and exactly one hour ago as relevant.
        QVERIFY(Relevance::relevanceWindowAfter() >= 3600);

        QJsonObject members;
        if (inRelevantDates)
            members.insert(QStringLiteral("relevantDates"), QJsonArray{ dateElement(Noon) });
        else
            members.insert(QStringLiteral("relevantDate"), dateText(Noon));
        // The pass has a place with a text although no position is ever given, so that a text
        // leaking into a date's result would be noticed.
        members.insert(QStringLiteral("locations"),
                       QJsonArray{ locationAt(Place, QStringLiteral("Gate")) });
        const PassStoreEntry entry = add(QStringLiteral("dated"), members);
        QVERIFY(entry.isValid());

        // Moves the time asked about and leaves the pass alone; the date in the pass is Noon in
        // each row.
        const Relevance relevance = entry.relevanceAt(Noon.addSecs(offset));
        QCOMPARE(relevance.isRelevant(), relevant);
        QCOMPARE(relevance.entry, entry);
        QCOMPARE(relevance.reason, relevant ? Relevance::DateReason : Relevance::NotRelevant);
        // QDateTime compares instants, so a date read with the +02:00 offset equals Noon in UTC.
        // When nothing counts the date must be invalid rather than the one that was missed.
        QCOMPARE(relevance.date, relevant ? Noon : QDateTime());
        // NaN stands for "no place counted". It is unequal to itself, so it has to be tested with
        // std::isnan.
        QVERIFY(std::isnan(relevance.distance));
        // A date carries no text of its own, and the location's is not borrowed.
        QCOMPARE(relevance.relevantText, QString());
    }

    // Both ends belong to the interval, so a second outside either end is already too far.
    void interval_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<bool>("relevant");

        const QDateTime start = Noon;
        const QDateTime end = Noon.addDays(2);
        QTest::newRow("a second before the start") << start << end << start.addSecs(-1) << false;
        QTest::newRow("at the start") << start << end << start << true;
        QTest::newRow("within") << start << end << start.addDays(1) << true;
        QTest::newRow("at the end") << start << end << end << true;
        QTest::newRow("a second after the end") << start << end << end.addSecs(1) << false;
        // No window around an interval: it says exactly when.
        QTest::newRow("an hour before the start") << start << end << start.addSecs(-3600) << false;
        QTest::newRow("an hour after the end") << start << end << end.addSecs(3600) << false;
        // Start and end coincide, and since both ends are included that one second still counts.
        QTest::newRow("a single instant") << start << start << start << true;
        // The bounds are swapped, and the time asked about lies between the two dates. It must not
        // count, so the dates may not be put in order silently.
        QTest::newRow("ending before it starts") << end << start << start.addDays(1) << false;
    }

    void interval()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, time);
        QFETCH(bool, relevant);

        const PassStoreEntry entry =
                add(QStringLiteral("interval"),
                    { { QStringLiteral("relevantDates"), QJsonArray{ intervalElement(start, end) } } },
                    QStringLiteral("eventTicket"));
        const Relevance relevance = entry.relevanceAt(time);
        QCOMPARE(relevance.reason, relevant ? Relevance::IntervalReason : Relevance::NotRelevant);
        // The date reported is the start of the interval, even for a time a day into it. Choosing
        // between several dates and sorting use that same start.
        QCOMPARE(relevance.date, relevant ? start : QDateTime());
    }

    void expiredAndVoided_data()
    {
        QTest::addColumn<QJsonObject>("members");
        QTest::addColumn<bool>("relevant");

        const QJsonArray near{ locationAt(Place) };
        // Carries both a date and a place that would count, so a row expecting no relevance proves
        // that neither gets through.
        const QJsonObject dated{ { QStringLiteral("relevantDate"), dateText(Noon) },
                                 { QStringLiteral("locations"), near } };
        // Takes the members by value, so the shared object stays as it was and a row adds only its
        // own key.
        auto with = [](QJsonObject members, const char *key, const QJsonValue &value) {
            members.insert(QLatin1String(key), value);
            return members;
        };
        QTest::newRow("neither") << dated << true;
        QTest::newRow("expiring a second later")
                << with(dated, "expirationDate", dateText(Noon.addSecs(1))) << true;
        // The moment of expiry already counts as expired, while the row above, one second short of
        // it, does not.
        QTest::newRow("expiring at the time") << with(dated, "expirationDate", dateText(Noon)) << false;
        QTest::newRow("expired before")
                << with(dated, "expirationDate", dateText(Noon.addDays(-1))) << false;
        QTest::newRow("voided") << with(dated, "voided", true) << false;
        QTest::newRow("not voided") << with(dated, "voided", false) << true;
        // The interval runs a day either side of Noon and the pass expired a minute before, so
        // expiry must win over an interval still under way.
        QTest::newRow("interval, expired within it")
                << QJsonObject{ { QStringLiteral("relevantDates"),
                                  QJsonArray{ intervalElement(Noon.addDays(-1), Noon.addDays(1)) } },
                                { QStringLiteral("expirationDate"), dateText(Noon.addSecs(-60)) },
                                { QStringLiteral("locations"), near } }
                << false;
    }

    void expiredAndVoided()
    {
        QFETCH(QJsonObject, members);
        QFETCH(bool, relevant);

        const PassStoreEntry entry = add(QStringLiteral("ending"), members);
        // Neither by date nor by place.
        QCOMPARE(entry.relevanceAt(Noon).isRelevant(), relevant);
        QCOMPARE(entry.relevanceAt(Noon, Place).isRelevant(), relevant);
        // Ten days earlier none of the rows has expired, the earliest expiry being one day before
        // Noon, and no date is near, so the place alone decides. Expiry is thus judged at the time
        // asked about, while voiding holds at any time.
        QCOMPARE(entry.relevanceAt(Noon.addDays(-10), Place).isRelevant(), !entry.isVoided());
        // The store holds just this pass, so its answer must agree with the entry's own.
        QCOMPARE(m_store->relevantAt(Noon, Place).size(), relevant ? 1 : 0);
    }

    // The distance that applies is the smaller of the style's default and a positive
    // "maxDistance". The rows keep some distance from the limit, so that rounding in the latitude
    // cannot tip them over.
    void locations_data()
    {
        QTest::addColumn<QString>("styleKey");
        QTest::addColumn<QJsonValue>("maxDistance"); // undefined: absent
        QTest::addColumn<double>("metres"); // of the position from the place
        QTest::addColumn<bool>("relevant");

        // Undefined is not a JSON value but a marker for the test, which then leaves the key out.
        const QJsonValue absent(QJsonValue::Undefined);
        const QString boarding = QStringLiteral("boardingPass");
        const QString event = QStringLiteral("eventTicket");
        const QString store = QStringLiteral("storeCard");
        const QString coupon = QStringLiteral("coupon");
        const QString generic = QStringLiteral("generic");

        QTest::newRow("boarding pass, within the default") << boarding << absent << 990.0 << true;
        // Stops ten centimetres short of 1000 m, since a computed distance of exactly 1000 could
        // round to either side.
        QTest::newRow("boarding pass, at the default") << boarding << absent << 999.9 << true;
        QTest::newRow("boarding pass, beyond the default") << boarding << absent << 1010.0 << false;
        QTest::newRow("event ticket, within the default") << event << absent << 990.0 << true;
        QTest::newRow("store card, within the default") << store << absent << 95.0 << true;
        QTest::newRow("store card, beyond the default") << store << absent << 105.0 << false;
        QTest::newRow("coupon, beyond the default") << coupon << absent << 105.0 << false;
        QTest::newRow("generic, within the default") << generic << absent << 99.0 << true;
        QTest::newRow("at the place") << store << absent << 0.0 << true;
        // The smaller of "maxDistance" and the default counts.
        QTest::newRow("smaller maxDistance, within it") << store << QJsonValue(50) << 45.0 << true;
        QTest::newRow("smaller maxDistance, beyond it") << store << QJsonValue(50) << 55.0 << false;
        // The smaller of 300 and 1000 is 300, so 310 m is too far even though the default would
        // allow it.
        QTest::newRow("smaller maxDistance, boarding pass")
                << boarding << QJsonValue(300) << 310.0 << false;
        // The smaller of 5000 and 1000 is 1000, so a pass cannot extend its reach and 1010 m stays
        // outside.
        QTest::newRow("larger maxDistance, beyond the default")
                << boarding << QJsonValue(5000) << 1010.0 << false;
        QTest::newRow("larger maxDistance, store card") << store << QJsonValue(500) << 105.0 << false;
        QTest::newRow("larger maxDistance, within the default")
                << store << QJsonValue(500) << 95.0 << true;
        // Taken literally, a limit of 0 would leave the pass out at 95 m. Zero and negative values
        // are ignored instead, and the 100 m of a store card apply.
        QTest::newRow("maxDistance 0 means the default") << store << QJsonValue(0) << 95.0 << true;
        QTest::newRow("negative maxDistance means the default")
                << boarding << QJsonValue(-20) << 990.0 << true;
    }

    void locations()
    {
        QFETCH(QString, styleKey);
        QFETCH(QJsonValue, maxDistance);
        QFETCH(double, metres);
        QFETCH(bool, relevant);

        QJsonObject members{ { QStringLiteral("locations"),
                               QJsonArray{ locationAt(Place, QStringLiteral("Shop on the corner")) } } };
        if (!maxDistance.isUndefined())
            members.insert(QStringLiteral("maxDistance"), maxDistance);
        const PassStoreEntry entry = add(QStringLiteral("placed"), members, styleKey);

        // The pass has no dates, so whatever the result says comes from the place.
        const Relevance relevance = entry.relevanceAt(Noon, northOfPlace(metres));
        QCOMPARE(relevance.reason, relevant ? Relevance::LocationReason : Relevance::NotRelevant);
        if (relevant) {
            // One centimetre leaves room for rounding on the way through degrees and JSON.
            QVERIFY(std::abs(relevance.distance - metres) < 0.01);
            QCOMPARE(relevance.relevantText, QStringLiteral("Shop on the corner"));
        } else {
            QVERIFY(std::isnan(relevance.distance));
            QCOMPARE(relevance.relevantText, QString());
        }
        QVERIFY(!relevance.date.isValid());
        // Without a position only dates count.
        QCOMPARE(entry.relevanceAt(Noon).reason, Relevance::NotRelevant);
        // An invalid position is the same as none, and must not be treated as a point at 0, 0.
        QCOMPARE(entry.relevanceAt(Noon, GeoPosition()).reason, Relevance::NotRelevant);
        QCOMPARE(m_store->relevantAt(Noon).size(), 0);
    }

    void hostilePlaces()
    {
        // Places out of range never count, even where the position could be taken to meet them.
        const PassStoreEntry entry =
                add(QStringLiteral("far out"),
                    { { QStringLiteral("locations"),
                        QJsonArray{ locationAt(position(91, 0)), locationAt(position(0, 540)),
                                    QJsonObject{ { QStringLiteral("latitude"), 0 } } } } },
                    QStringLiteral("generic"));
        // Latitude 91 on meridian 0, carried on over the pole, would be 89 on meridian 180, the
        // very position asked about.
        QCOMPARE(entry.relevanceAt(Noon, position(89, 180)).reason, Relevance::NotRelevant);
        // 540 less a full turn is 180, so wrapping the longitude would make this a match.
        QCOMPARE(entry.relevanceAt(Noon, position(0, 180)).reason, Relevance::NotRelevant);
        // The third place has latitude 0 and no longitude. Reading the missing one as 0 would put
        // the place exactly here.
        QCOMPARE(entry.relevanceAt(Noon, position(0, 0)).reason, Relevance::NotRelevant);
        // Nor does a time that is not one.
        const PassStoreEntry dated =
                add(QStringLiteral("dated"), { { QStringLiteral("relevantDate"), dateText(Noon) } });
        QCOMPARE(dated.relevanceAt(QDateTime()).reason, Relevance::NotRelevant);
    }

    // Rows have several dates or places competing, and the expected values tell which one won. An
    // invalid date, a NaN distance and an empty text mean that the result must not carry that
    // part.
    void severalReasons_data()
    {
        QTest::addColumn<QJsonObject>("members");
        QTest::addColumn<GeoPosition>("at");
        QTest::addColumn<Relevance::Reason>("reason");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<double>("metres");
        QTest::addColumn<QString>("relevantText");

        const QDateTime none;
        const double nan = std::nan("");
        // The nearest place is not listed first and two share one spot, so neither taking the
        // first place nor letting a later equal one replace it gives the right text.
        const QJsonArray places{ locationAt(northOfPlace(600), QStringLiteral("Terminal 2")),
                                 locationAt(northOfPlace(200), QStringLiteral("Terminal 1")),
                                 locationAt(northOfPlace(200), QStringLiteral("Terminal 1 again")) };
        // The date is ten minutes ahead and a place 200 m away, so both would count. The date
        // wins, and the result then has neither distance nor text of the place.
        QTest::newRow("a date before a place")
                << QJsonObject{ { QStringLiteral("relevantDate"), dateText(Noon.addSecs(600)) },
                                { QStringLiteral("locations"), places } }
                << Place << Relevance::DateReason << Noon.addSecs(600) << nan << QString();
        QTest::newRow("a place when the date is far")
                << QJsonObject{ { QStringLiteral("relevantDate"), dateText(Noon.addDays(3)) },
                                { QStringLiteral("locations"), places } }
                << Place << Relevance::LocationReason << none << 200.0
                << QStringLiteral("Terminal 1");
        // Seen from 350 m, the place at 600 m is 250 m away and the two at 200 m are 150 m away.
        // The tie goes to the one listed first.
        QTest::newRow("the nearest place, the first of equals")
                << QJsonObject{ { QStringLiteral("locations"), places } } << northOfPlace(350)
                << Relevance::LocationReason << none << 150.0 << QStringLiteral("Terminal 1");
        // Nearness is counted on either side of the time: the gaps are 7200, 1800 and 3600
        // seconds. The winner stands in the middle of the list, so taking the first or the last
        // would fail.
        QTest::newRow("the nearest date")
                << QJsonObject{ { QStringLiteral("relevantDates"),
                                  QJsonArray{ dateElement(Noon.addSecs(-7200)),
                                              dateElement(Noon.addSecs(1800)),
                                              dateElement(Noon.addSecs(3600)) } } }
                << GeoPosition() << Relevance::DateReason << Noon.addSecs(1800) << nan << QString();
        // An interval competes by the distance to its start, here 600 seconds against three hours
        // for the date.
        QTest::newRow("an interval whose start is nearer than a date")
                << QJsonObject{ { QStringLiteral("relevantDates"),
                                  QJsonArray{ dateElement(Noon.addSecs(-3 * 3600)),
                                              intervalElement(Noon.addSecs(-600), Noon.addDays(1)) } } }
                << GeoPosition() << Relevance::IntervalReason << Noon.addSecs(-600) << nan
                << QString();
        // The interval is under way, yet its start is a day off, so a date one hour ahead is the
        // nearer reason.
        QTest::newRow("a date nearer than an interval's start")
                << QJsonObject{ { QStringLiteral("relevantDates"),
                                  QJsonArray{ intervalElement(Noon.addDays(-1), Noon.addDays(1)),
                                              dateElement(Noon.addSecs(3600)) } } }
                << GeoPosition() << Relevance::DateReason << Noon.addSecs(3600) << nan << QString();
        // The newer list replaces the single date when a pass gives both.
        QTest::newRow("relevantDates over relevantDate")
                << QJsonObject{ { QStringLiteral("relevantDate"), dateText(Noon) },
                                { QStringLiteral("relevantDates"),
                                  QJsonArray{ dateElement(Noon.addDays(2)) } } }
                << GeoPosition() << Relevance::NotRelevant << none << nan << QString();
    }

    // The passes are boarding passes, the default of add(), so their reach is 1000 m and each of
    // the three places lies within it from both positions used.
    void severalReasons()
    {
        QFETCH(QJsonObject, members);
        QFETCH(GeoPosition, at);
        QFETCH(Relevance::Reason, reason);
        QFETCH(QDateTime, date);
        QFETCH(double, metres);
        QFETCH(QString, relevantText);

        const PassStoreEntry entry = add(QStringLiteral("several"), members);
        const Relevance relevance = entry.relevanceAt(Noon, at);
        QCOMPARE(relevance.reason, reason);
        QCOMPARE(relevance.date, date);
        // NaN in the column means that no distance is expected, and it needs its own branch
        // because no tolerance can be met by NaN.
        if (std::isnan(metres))
            QVERIFY(std::isnan(relevance.distance));
        else
            QVERIFY2(std::abs(relevance.distance - metres) < 0.01,
                     qPrintable(QString::number(relevance.distance)));
        QCOMPARE(relevance.relevantText, relevantText);
    }

    // Passes are stored in an order unlike the expected one, so the sorting has to do the work.
    // Those relevant by date come first, nearest date first, then those relevant by place, nearest
    // place first.
    void relevantAtOrder()
    {
        const QJsonObject nothing;
        add(QStringLiteral("in two hours"),
            { { QStringLiteral("relevantDate"), dateText(Noon.addSecs(7200)) } });
        add(QStringLiteral("shop at 60 m"),
            { { QStringLiteral("locations"), QJsonArray{ locationAt(northOfPlace(60)) } } },
            QStringLiteral("storeCard"));
        add(QStringLiteral("not relevant"), nothing);
        add(QStringLiteral("began half an hour ago"),
            { { QStringLiteral("relevantDates"),
                QJsonArray{ intervalElement(Noon.addSecs(-1800), Noon.addDays(1)) } } },
            QStringLiteral("eventTicket"));
        add(QStringLiteral("voided, now"),
            { { QStringLiteral("relevantDate"), dateText(Noon) }, { QStringLiteral("voided"), true } });
        add(QStringLiteral("airport at 400 m"),
            { { QStringLiteral("locations"), QJsonArray{ locationAt(northOfPlace(400)) } } });
        add(QStringLiteral("shop at 20 m"),
            { { QStringLiteral("locations"), QJsonArray{ locationAt(northOfPlace(20)) } } },
            QStringLiteral("coupon"));
        add(QStringLiteral("an hour ago"),
            { { QStringLiteral("relevantDate"), dateText(Noon.addSecs(-3600)) } });
        add(QStringLiteral("also an hour ago"),
            { { QStringLiteral("relevantDate"), dateText(Noon.addSecs(-3600)) } });

        // Seconds from Noon are 1800, 3600, 3600 and 7200, past and future alike. Of the two
        // passes with the same date the later stored comes first.
        const QStringList byDate{ QStringLiteral("began half an hour ago"),
                                  QStringLiteral("also an hour ago"), QStringLiteral("an hour ago"),
                                  QStringLiteral("in two hours") };
        QCOMPARE(serialsOf(m_store->relevantAt(Noon)), byDate);
        const QStringList byPlace{ QStringLiteral("shop at 20 m"), QStringLiteral("shop at 60 m"),
                                   QStringLiteral("airport at 400 m") };
        // Giving a position appends the near places and leaves the dated passes in order. The
        // places are sorted by metres and not by style: 20, 60, then 400, which only the boarding
        // pass's 1000 m reach lets in.
        QCOMPARE(serialsOf(m_store->relevantAt(Noon, Place)), byDate + byPlace);
        // A week later the windows and the interval are over, which leaves the three passes with
        // places.
        QCOMPARE(m_store->relevantAt(Noon.addDays(7), Place).size(), 3);
    }

    // Unlike relevantAt(), passes() leaves nothing out: it sorts the whole store into relevant
    // now, still to come, the others, and ended. The passes are added in mixed order so that the
    // groups cannot arise by chance.
    void walletOrder()
    {
        const QJsonObject nothing;
        add(QStringLiteral("plain, older"), nothing, QStringLiteral("storeCard"));
        add(QStringLiteral("in three days"),
            { { QStringLiteral("relevantDate"), dateText(Noon.addDays(3)) } });
        add(QStringLiteral("voided"),
            { { QStringLiteral("relevantDate"), dateText(Noon) }, { QStringLiteral("voided"), true } });
        // Its date is past and outside the window, so it ranks with the undated passes by when it
        // was stored.
        add(QStringLiteral("yesterday"),
            { { QStringLiteral("relevantDate"), dateText(Noon.addDays(-1)) } });
        add(QStringLiteral("now, in an hour"),
            { { QStringLiteral("relevantDate"), dateText(Noon.addSecs(3600)) } });
        // Its date alone would place it among the relevant ones. Having expired a second ago sends
        // it to the end.
        add(QStringLiteral("expired"),
            { { QStringLiteral("relevantDate"), dateText(Noon.addSecs(3600)) },
              { QStringLiteral("expirationDate"), dateText(Noon.addSecs(-1)) } });
        add(QStringLiteral("festival from tomorrow"),
            { { QStringLiteral("relevantDates"),
                QJsonArray{ intervalElement(Noon.addDays(1), Noon.addDays(4)) } } },
            QStringLiteral("eventTicket"));
        // Also keeps the window before a date under ten hours: with a longer one this pass would
        // be relevant now and, at ten hours, stand before the festival that began a day ago.
        add(QStringLiteral("in ten hours"),
            { { QStringLiteral("relevantDate"), dateText(Noon.addSecs(10 * 3600)) } });
        add(QStringLiteral("festival, going on"),
            { { QStringLiteral("relevantDates"),
                QJsonArray{ intervalElement(Noon.addDays(-1), Noon.addDays(1)) } } },
            QStringLiteral("eventTicket"));
        add(QStringLiteral("plain, newer"), nothing, QStringLiteral("generic"));
        // Near places do not count here: a list has no position.
        add(QStringLiteral("placed"),
            { { QStringLiteral("locations"), QJsonArray{ locationAt(Place) } } });

        const QStringList expected{
            // Relevant now, the date that counts nearest first.
            QStringLiteral("now, in an hour"), QStringLiteral("festival, going on"),
            // To come, the soonest first.
            QStringLiteral("in ten hours"), QStringLiteral("festival from tomorrow"),
            QStringLiteral("in three days"),
            // The others, the last stored first.
            QStringLiteral("placed"), QStringLiteral("plain, newer"), QStringLiteral("yesterday"),
            QStringLiteral("plain, older"),
            // Expired and voided, the last stored first.
            QStringLiteral("expired"), QStringLiteral("voided")
        };
        // The time given decides the grouping, so the same store yields another order for a later
        // time below, without any pass being changed.
        QCOMPARE(serialsOf(m_store->passes(Noon)), expected);

        // Five days on, every date has passed: the last stored first, the ended ones last.
        const QStringList later{ QStringLiteral("placed"),
                                 QStringLiteral("plain, newer"),
                                 QStringLiteral("festival, going on"),
                                 QStringLiteral("in ten hours"),
                                 QStringLiteral("festival from tomorrow"),
                                 QStringLiteral("now, in an hour"),
                                 QStringLiteral("yesterday"),
                                 QStringLiteral("in three days"),
                                 QStringLiteral("plain, older"),
                                 QStringLiteral("expired"),
                                 QStringLiteral("voided") };
        QCOMPARE(serialsOf(m_store->passes(Noon.addDays(5))), later);
    }

    // Passes with the same grouping identifier, pass type and style stand together, at the place
    // their foremost member would take alone. Ended passes are grouped separately from the live
    // ones.
    void walletGroups()
    {
        const QString trip = QStringLiteral("trip");
        // An invalid departure leaves the date out, which gives a leg that must come after the
        // dated ones.
        auto leg = [&](const QDateTime &departure) {
            QJsonObject members{ { QStringLiteral("groupingIdentifier"), trip } };
            if (departure.isValid())
                members.insert(QStringLiteral("relevantDate"), dateText(departure));
            return members;
        };
        add(QStringLiteral("plain"), QJsonObject(), QStringLiteral("storeCard"));
        // The return is stored before the outward leg, so the order within the trip can only come
        // from the dates.
        add(QStringLiteral("return leg"), leg(Noon.addDays(6)));
        add(QStringLiteral("in two days"),
            { { QStringLiteral("relevantDate"), dateText(Noon.addDays(2)) } });
        add(QStringLiteral("leg without a date"), leg(QDateTime()));
        add(QStringLiteral("outward leg"), leg(Noon.addDays(1)));
        add(QStringLiteral("connecting leg"), leg(Noon.addDays(1).addSecs(4 * 3600)));
        // Shares the identifier but not the pass type, or not the style: not of the trip.
        add(QStringLiteral("other issuer"),
            { { QStringLiteral("groupingIdentifier"), trip },
              { QStringLiteral("passTypeIdentifier"), QStringLiteral("pass.org.example.other") } });
        add(QStringLiteral("concert of the trip"),
            { { QStringLiteral("groupingIdentifier"), trip } }, QStringLiteral("eventTicket"));
        add(QStringLiteral("expired leg"),
            { { QStringLiteral("groupingIdentifier"), trip },
              { QStringLiteral("relevantDate"), dateText(Noon.addDays(-2)) },
              { QStringLiteral("expirationDate"), dateText(Noon.addDays(-1)) } });
        add(QStringLiteral("expired, alone"),
            { { QStringLiteral("expirationDate"), dateText(Noon.addDays(-1)) } });
        add(QStringLiteral("voided leg"),
            { { QStringLiteral("groupingIdentifier"), trip }, { QStringLiteral("voided"), true } });

        // The return leg, six days off, stands before a pass two days off because the trip takes
        // the place of its outward leg at one day. Among the ended passes the voided leg was
        // stored last and so leads; it draws the expired leg to it, which goes first because it
        // has a date. The lone expired pass follows, though it was stored after the expired leg.
        const QStringList expected{
            // The trip stands where its outward leg does, its legs in the order of their dates.
            QStringLiteral("outward leg"), QStringLiteral("connecting leg"),
            QStringLiteral("return leg"), QStringLiteral("leg without a date"),
            QStringLiteral("in two days"), QStringLiteral("concert of the trip"),
            QStringLiteral("other issuer"), QStringLiteral("plain"),
            // An expired or voided leg leaves the trip for the end, where the group meets again.
            QStringLiteral("expired leg"), QStringLiteral("voided leg"), QStringLiteral("expired, alone")
        };
        QCOMPARE(serialsOf(m_store->passes(Noon)), expected);
    }

    // The store stamps its changes from the real clock, so this test must wait for time to pass
    // rather than choose it.
    void walletChangedAt()
    {
        const PassStoreEntry first =
                add(QStringLiteral("first"), QJsonObject(), QStringLiteral("generic"));
        const PassStoreEntry second =
                add(QStringLiteral("second"), QJsonObject(), QStringLiteral("generic"));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(serialsOf(m_store->passes(Noon)),
                 (QStringList{ QStringLiteral("second"), QStringLiteral("first") }));

        // Replacing the first makes it the last changed, once the clock has moved on.
        while (QDateTime::currentDateTimeUtc() <= second.changedAt())
            QThread::msleep(1);
        // Same serial and pass type as the first pass but different content, so this updates that
        // pass. The wait above ensures a later time than the second's, since two changes in one
        // millisecond could otherwise carry equal times.
        const PassStoreEntry replaced = add(QStringLiteral("first"),
                                            { { QStringLiteral("logoText"), QStringLiteral("New") } },
                                            QStringLiteral("generic"));
        // An unchanged id shows that the pass was replaced and not stored beside the old one; the
        // list of two serials below confirms it.
        QCOMPARE(replaced.id(), first.id());
        QVERIFY(replaced.changedAt() > second.changedAt());
        QCOMPARE(serialsOf(m_store->passes(Noon)),
                 (QStringList{ QStringLiteral("first"), QStringLiteral("second") }));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Relevance)
#include "tst_relevance.moc"
