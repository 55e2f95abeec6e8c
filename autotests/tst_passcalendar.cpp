// SPDX-License-Identifier: MIT
// A pass's events as iCalendar: what each kind of pass gives, read back field by field with
// libical's parser; escaping and folding; stable UIDs; hostile texts and dates bounded.

#include "eventfinder_p.h"
#include "packagebuilder.h"

#include <Tessera/pass.h>
#include <Tessera/passcalendar.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <libical/ical.h>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// toICalendar() takes the time stamp from its caller, so the tests pass a fixed one. It must come
// back as DTSTAMP 20250102T030405Z in calendarProperties().
const QDateTime stamp(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC);

// Builds a pass of the given style from four default members plus those of the test. The default
// description, "A test pass", is what the tests expect as SUMMARY wherever no event name or
// journey is given. Callers check the result for null before using it.
std::unique_ptr<Pass> passOf(const QString &style, const QJsonObject &members)
{
    QJsonObject all{ { QStringLiteral("passTypeIdentifier"), QStringLiteral("pass.example.test") },
                     { QStringLiteral("serialNumber"), QStringLiteral("A-1") },
                     { QStringLiteral("organizationName"), QStringLiteral("Example Org") },
                     { QStringLiteral("description"), QStringLiteral("A test pass") } };
    // insert() replaces a value already there, so a test can override a default: stableUid() does
    // so with the serial number, escaping() and folding() with the description.
    for (auto it = members.begin(); it != members.end(); ++it)
        all.insert(it.key(), it.value());
    // fromData() hands over a raw pointer, which the unique_ptr owns from here on.
    return std::unique_ptr<Pass>(
            Pass::fromData(PackageBuilder().addPassJson(passJsonOfStyle(style, all)).build()));
}

// Frees a parsed calendar together with the components inside it. The event pointers from
// eventsOf() therefore last only as long as the Component they came from, and the tests keep that
// in a named variable while they use them.
struct ComponentDeleter
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// libical's getters return null for a missing text; this turns it into a null QString and copies
// anything else as UTF-8.
QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// A date property as "20250614T063500Z", or "Europe/Lisbon 20250614T073500" with its TZID.
QString dateOf(icalcomponent *event, icalproperty_kind kind)
{
    icalproperty *property = icalcomponent_get_first_property(event, kind);
    if (!property)
        return QString();
    const icaltimetype time = icalvalue_get_datetime(icalproperty_get_value(property));
    // icaltime_as_ical_string() returns a buffer that libical reuses later, so the text is copied
    // at once.
    const QString written = text(icaltime_as_ical_string(time));
    // With a TZID the time is local and has no "Z", so the zone name goes in front to keep it from
    // being mistaken for another zone's time. A UTC time has no such parameter and shows its "Z".
    icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (tzid)
        return text(icalparameter_get_tzid(tzid)) + QLatin1Char(' ') + written;
    return written;
}

// One VEVENT read back, one "NAME value" line per property this library writes.
QString eventLines(icalcomponent *event)
{
    // DTSTART and SUMMARY get a line even when their text is empty, so a missing one shows up as a
    // difference. The other properties are optional, and their lines are left out when they are
    // absent.
    QStringList lines;
    lines << QStringLiteral("DTSTART ") + dateOf(event, ICAL_DTSTART_PROPERTY);
    const QString end = dateOf(event, ICAL_DTEND_PROPERTY);
    if (!end.isEmpty())
        lines << QStringLiteral("DTEND ") + end;
    lines << QStringLiteral("SUMMARY ") + text(icalcomponent_get_summary(event));
    // Tests for the property, not for its text, so that an empty LOCATION written by mistake would
    // still show up as a line.
    if (icalcomponent_get_first_property(event, ICAL_LOCATION_PROPERTY))
        lines << QStringLiteral("LOCATION ") + text(icalcomponent_get_location(event));
    if (icalproperty *geo = icalcomponent_get_first_property(event, ICAL_GEO_PROPERTY)) {
        const icalgeotype position = icalproperty_get_geo(geo);
        // arg() writes a floating-point number with at most six significant digits. Coordinates in
        // the tables must stay within that, as 38.7742 and -9.1342 do, or the texts will not
        // match.
        lines << QStringLiteral("GEO %1;%2").arg(position.lat).arg(position.lon);
    }
    return lines.join(QLatin1Char('\n'));
}

// The calendar parsed by libical; null when it does not parse as one VCALENDAR.
Component parsed(const QByteArray &ics)
{
    // Several components at the top level come back wrapped in an XROOT component, so the check of
    // the kind refuses them as well. The unique_ptr frees whatever was parsed when null is
    // returned.
    Component calendar(icalparser_parse_string(ics.constData()));
    if (calendar && icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
        return nullptr;
    return calendar;
}

// The pointers are borrowed from the calendar and must not be freed by the caller.
QVector<icalcomponent *> eventsOf(icalcomponent *calendar)
{
    QVector<icalcomponent *> events;
    // libical keeps the position of this walk inside the calendar itself, so a second walk over
    // the same calendar would disturb it. Collecting the events first lets callers search freely
    // in their loops.
    for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
        events.append(event);
    return events;
}

// Wraps the tags as the members passOf() expects. Members outside the semantics can be inserted
// into the result, as the rows for unannounced starts do.
QJsonObject semantics(const QJsonObject &tags)
{
    return QJsonObject{ { QStringLiteral("semantics"), tags } };
}

// The same two keys serve for a location among the semantics and for an entry of the pass's
// "locations"; the latter adds a relevantText.
QJsonObject place(double latitude, double longitude)
{
    return QJsonObject{ { QStringLiteral("latitude"), latitude },
                        { QStringLiteral("longitude"), longitude } };
}

} // namespace

// Most tests follow one path: passOf() builds a pass, PassCalendar finds its events and writes
// them, and parsed() reads the text back. Checks on the raw bytes are added where a parser would
// hide the detail, as with escapes, folds and line ends.
class TestPassCalendar : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void calendarProperties();
    void timeZonesDescribed();
    void noDate();
    void escaping();
    void folding();
    void stableUid();
    void hostile_data();
    void hostile();
};

void TestPassCalendar::roundTrip_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QJsonObject>("members");
    // One text per expected event, in the form eventLines() gives and in the order of the
    // calendar.
    QTest::addColumn<QStringList>("events");

    // Without a time zone name the offset is resolved into UTC: 19:45+02:00 becomes 17:45Z and
    // 22:00+02:00 becomes 20:00Z. Venue and room share one LOCATION, joined by a comma.
    QTest::newRow("event ticket: start, end and venue")
            << QStringLiteral("eventTicket")
            << semantics({ { QStringLiteral("eventName"), QStringLiteral("Night concert") },
                           { QStringLiteral("eventStartDate"), QStringLiteral("2025-07-05T19:45+02:00") },
                           { QStringLiteral("eventEndDate"), QStringLiteral("2025-07-05T22:00+02:00") },
                           { QStringLiteral("venueName"), QStringLiteral("Harbour Hall") },
                           { QStringLiteral("venueRoom"), QStringLiteral("Room 2") },
                           { QStringLiteral("venueLocation"), place(51.905, 4.4828) } })
            << QStringList{ QStringLiteral("DTSTART 20250705T174500Z\nDTEND 20250705T200000Z\n"
                                           "SUMMARY Night concert\n"
                                           "LOCATION Harbour Hall, Room 2\nGEO 51.905;4.4828") };

    // The updated start wins over the first one, so the event falls on 6 July, not 5 July. With no
    // event name, SUMMARY falls back to the pass's description.
    QTest::newRow("event ticket: a moved start, no end, no venue")
            << QStringLiteral("eventTicket")
            << semantics({ { QStringLiteral("eventStartDate"), QStringLiteral("2025-07-05T19:45+02:00") },
                           { QStringLiteral("updatedEventStartDate"),
                             QStringLiteral("2025-07-06T19:45+02:00") } })
            << QStringList{ QStringLiteral("DTSTART 20250706T174500Z\nSUMMARY A test pass") };

    // The flag outweighs the date: an end is given, but as it counts as unannounced no DTEND may
    // be written.
    QTest::newRow("event ticket: an end still to be announced")
            << QStringLiteral("eventTicket")
            << semantics({ { QStringLiteral("eventStartDate"), QStringLiteral("2025-07-05T19:45+02:00") },
                           { QStringLiteral("eventEndDate"), QStringLiteral("2025-07-05T22:00+02:00") },
                           { QStringLiteral("eventEndDateUnannounced"), true } })
            << QStringList{ QStringLiteral("DTSTART 20250705T174500Z\nSUMMARY A test pass") };
    // Either flag alone must rule out the event's start date, although one is given. The event
    // then moves to the relevant date, from 5 July to 1 July.
    for (const char *unannounced : { "eventStartDateUnannounced", "eventStartTimeUnannounced" }) {
        QJsonObject members = semantics(
                { { QStringLiteral("eventStartDate"), QStringLiteral("2025-07-05T19:45+02:00") },
                  { QLatin1String(unannounced), true } });
        // The relevant date is a member of the pass itself, so it goes beside the semantics, not
        // into them.
        members.insert(QStringLiteral("relevantDate"), QStringLiteral("2025-07-01T10:00Z"));
        QTest::addRow("event ticket: %s, the relevant date instead", unannounced)
                << QStringLiteral("eventTicket") << members
                << QStringList{ QStringLiteral("DTSTART 20250701T100000Z\nSUMMARY A test pass") };
    }

    // Each end of the journey is written in its own zone: 07:35+01:00 is 07:35 in Lisbon, and
    // 11:20+02:00 is 11:20 in Berlin. The current departure wins over the original 07:00. SUMMARY
    // takes the airport codes, while LOCATION takes the departure airport's name.
    QTest::newRow("boarding pass: departure, arrival and airports in their time zones")
            << QStringLiteral("boardingPass")
            << semantics({ { QStringLiteral("flightCode"), QStringLiteral("VT417") },
                           { QStringLiteral("departureAirportCode"), QStringLiteral("LIS") },
                           { QStringLiteral("departureAirportName"), QStringLiteral("Lisbon") },
                           { QStringLiteral("destinationAirportCode"), QStringLiteral("HAM") },
                           { QStringLiteral("departureLocation"), place(38.7742, -9.1342) },
                           { QStringLiteral("departureLocationTimeZone"), QStringLiteral("Europe/Lisbon") },
                           { QStringLiteral("destinationLocationTimeZone"),
                             QStringLiteral("Europe/Berlin") },
                           { QStringLiteral("originalDepartureDate"),
                             QStringLiteral("2025-06-14T07:00+01:00") },
                           { QStringLiteral("currentDepartureDate"),
                             QStringLiteral("2025-06-14T07:35+01:00") },
                           { QStringLiteral("currentArrivalDate"),
                             QStringLiteral("2025-06-14T11:20+02:00") } })
            << QStringList{ QStringLiteral("DTSTART Europe/Lisbon 20250614T073500\n"
                                           "DTEND Europe/Berlin 20250614T112000\n"
                                           "SUMMARY VT417 LIS \u2192 HAM\nLOCATION Lisbon\n"
                                           "GEO 38.7742;-9.1342") };

    // With no current dates the original ones are used, and with no zones they are written in UTC:
    // 09:13+01:00 becomes 08:13Z and 13:05+01:00 becomes 12:05Z. Station names stand in SUMMARY
    // where the flight has airport codes.
    QTest::newRow("train: the original dates, stations, no time zone")
            << QStringLiteral("boardingPass")
            << semantics({ { QStringLiteral("vehicleNumber"), QStringLiteral("ICE 578") },
                           { QStringLiteral("departureStationName"), QStringLiteral("Basel SBB") },
                           { QStringLiteral("destinationStationName"), QStringLiteral("Köln Hbf") },
                           { QStringLiteral("originalDepartureDate"),
                             QStringLiteral("2025-03-01T09:13+01:00") },
                           { QStringLiteral("originalArrivalDate"),
                             QStringLiteral("2025-03-01T13:05+01:00") } })
            << QStringList{ QStringLiteral(
                       "DTSTART 20250301T081300Z\nDTEND 20250301T120500Z\n"
                       "SUMMARY ICE 578 Basel SBB \u2192 Köln Hbf\nLOCATION Basel SBB") };

    // Four entries for three events. The first is a full interval and the second a single date.
    // The third has a start but neither end nor date, and gives nothing. The fourth ends an hour
    // before it starts, so it keeps its start and loses its end.
    const QJsonArray relevantDates{
        QJsonObject{ { QStringLiteral("startDate"), QStringLiteral("2025-05-01T10:00Z") },
                     { QStringLiteral("endDate"), QStringLiteral("2025-05-01T12:00Z") } },
        QJsonObject{ { QStringLiteral("date"), QStringLiteral("2025-05-02T10:00Z") } },
        QJsonObject{ { QStringLiteral("startDate"), QStringLiteral("2025-05-03T10:00Z") } },
        QJsonObject{ { QStringLiteral("startDate"), QStringLiteral("2025-05-04T10:00Z") },
                     { QStringLiteral("endDate"), QStringLiteral("2025-05-04T09:00Z") } },
    };
    // The single relevantDate in September must add no fourth event, since the list already gives
    // some.
    QTest::newRow("relevant dates: intervals and a date; no start alone, no end before a start")
            << QStringLiteral("generic")
            << QJsonObject{ { QStringLiteral("relevantDates"), relevantDates },
                            { QStringLiteral("relevantDate"), QStringLiteral("2025-09-09T10:00Z") } }
            << QStringList{
                   QStringLiteral("DTSTART 20250501T100000Z\nDTEND 20250501T120000Z\n"
                                  "SUMMARY A test pass"),
                   QStringLiteral("DTSTART 20250502T100000Z\nSUMMARY A test pass"),
                   QStringLiteral("DTSTART 20250504T100000Z\nSUMMARY A test pass"),
               };

    QJsonObject shop = place(48.8566, 2.3522);
    // The location has no name of its own, so this text is what LOCATION is expected to show.
    shop.insert(QStringLiteral("relevantText"), QStringLiteral("The shop is near"));
    // 12:00+02:00 is written as 10:00Z. Place and coordinates come from the first entry of
    // "locations", as this pass has no semantics to take them from.
    QTest::newRow("a single relevant date, at the first location")
            << QStringLiteral("coupon")
            << QJsonObject{ { QStringLiteral("relevantDate"), QStringLiteral("2025-09-09T12:00+02:00") },
                            { QStringLiteral("locations"), QJsonArray{ shop } } }
            << QStringList{ QStringLiteral("DTSTART 20250909T100000Z\nSUMMARY A test pass\n"
                                           "LOCATION The shop is near\nGEO 48.8566;2.3522") };
}

void TestPassCalendar::roundTrip()
{
    QFETCH(QString, style);
    QFETCH(QJsonObject, members);
    QFETCH(QStringList, events);

    const std::unique_ptr<Pass> pass = passOf(style, members);
    QVERIFY(pass);
    const PassCalendar calendar(*pass);
    // Checked before anything is written, so a wrong number of events is told apart from a fault
    // in the text.
    QCOMPARE(calendar.events().size(), events.size());
    const Component parsedCalendar = parsed(calendar.toICalendar(stamp));
    QVERIFY(parsedCalendar);
    QStringList found;
    for (icalcomponent *event : eventsOf(parsedCalendar.get()))
        found.append(eventLines(event));
    // Compares whole lists, so the number and order of the events in the text count as well as
    // their lines.
    QCOMPARE(found, events);
}

// Covers what eventLines() leaves out: the frame of the calendar, its PRODID and VERSION, and the
// UID, DTSTAMP and DESCRIPTION of each event. Two relevant dates give two events, so that their
// UIDs can be compared.
void TestPassCalendar::calendarProperties()
{
    QJsonObject shop = place(1, 2);
    shop.insert(QStringLiteral("relevantText"), QStringLiteral("Show this at the desk"));
    const QJsonObject members{
        { QStringLiteral("relevantDates"),
          QJsonArray{ QJsonObject{ { QStringLiteral("date"), QStringLiteral("2025-05-02T10:00Z") } },
                      QJsonObject{ { QStringLiteral("date"), QStringLiteral("2025-05-03T10:00Z") } } } },
        { QStringLiteral("locations"), QJsonArray{ shop } }
    };
    const std::unique_ptr<Pass> pass = passOf(QStringLiteral("generic"), members);
    QVERIFY(pass);
    const QByteArray ics = PassCalendar(*pass).toICalendar(stamp);
    // Checked on the bytes, since the parsed calendar no longer tells which line ends were
    // written.
    QVERIFY(ics.startsWith("BEGIN:VCALENDAR\r\n"));
    QVERIFY(ics.endsWith("END:VCALENDAR\r\n"));
    const Component calendar = parsed(ics);
    QVERIFY(calendar);
    QVERIFY(text(icalproperty_get_prodid(
                         icalcomponent_get_first_property(calendar.get(), ICAL_PRODID_PROPERTY)))
                    .startsWith(QLatin1String("-//Tessera//")));
    QCOMPARE(text(icalproperty_get_version(
                     icalcomponent_get_first_property(calendar.get(), ICAL_VERSION_PROPERTY))),
             QStringLiteral("2.0"));
    const QVector<icalcomponent *> events = eventsOf(calendar.get());
    QCOMPARE(events.size(), 2);
    QStringList uids;
    for (icalcomponent *event : events) {
        uids.append(text(icalcomponent_get_uid(event)));
        // The stamp is the one handed to toICalendar(), the same for both events.
        QCOMPARE(text(icaltime_as_ical_string(icalcomponent_get_dtstamp(event))),
                 QStringLiteral("20250102T030405Z"));
        // DESCRIPTION joins the pass's description, its organisation and the location's relevant
        // text, one to a line. Both events carry the same text, as it comes from the pass and not
        // from the date.
        QCOMPARE(text(icalcomponent_get_description(event)),
                 QStringLiteral("A test pass\nExample Org\nShow this at the desk"));
    }
    QCOMPARE(uids.size(), 2);
    // Two events with one UID would be taken for one by a calendar program, so the dates of a pass
    // need separate UIDs. The ending "-1" shows that they are numbered from 1.
    QVERIFY(uids.at(0) != uids.at(1));
    QVERIFY(uids.at(0).endsWith(QLatin1String("-1")));
}

// One known and one unknown zone in the same event. Lisbon is at UTC in January, so 07:35Z stays
// 07:35 but is written as local time with its TZID. The unknown zone cannot be described, so the
// arrival stays 11:20Z.
void TestPassCalendar::timeZonesDescribed()
{
    const std::unique_ptr<Pass> pass = passOf(
            QStringLiteral("boardingPass"),
            semantics(
                    { { QStringLiteral("departureLocationTimeZone"), QStringLiteral("Europe/Lisbon") },
                      { QStringLiteral("destinationLocationTimeZone"), QStringLiteral("Nowhere/Atlantis") },
                      { QStringLiteral("currentDepartureDate"), QStringLiteral("2025-01-14T07:35Z") },
                      { QStringLiteral("currentArrivalDate"), QStringLiteral("2025-01-14T11:20Z") } }));
    QVERIFY(pass);
    const Component calendar = parsed(PassCalendar(*pass).toICalendar(stamp));
    QVERIFY(calendar);
    QStringList zones;
    // An event that uses a TZID needs a VTIMEZONE of that name in the same calendar; this collects
    // the names that are described.
    for (icalcomponent *zone =
                 icalcomponent_get_first_component(calendar.get(), ICAL_VTIMEZONE_COMPONENT);
         zone; zone = icalcomponent_get_next_component(calendar.get(), ICAL_VTIMEZONE_COMPONENT))
        zones.append(text(
                icalproperty_get_tzid(icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY))));
    // Each zone an event names is described; an unknown one leaves its date in UTC.
    QCOMPARE(zones, QStringList{ QStringLiteral("Europe/Lisbon") });
    const QString lines = eventLines(eventsOf(calendar.get()).value(0));
    // Only the two dates matter here, so the rest of the event is not compared.
    QVERIFY2(lines.startsWith(QLatin1String("DTSTART Europe/Lisbon 20250114T073500\n"
                                            "DTEND 20250114T112000Z")),
             qPrintable(lines));
}

// Both sources of a date are filled but unusable: a word in one, and in the other a text with a
// space in place of "T" and no offset. The result is no events and an empty text, not a VCALENDAR
// frame with nothing in it.
void TestPassCalendar::noDate()
{
    // Dates that are not date texts, or beyond what iCalendar writes, make no event either.
    const std::unique_ptr<Pass> pass =
            passOf(QStringLiteral("eventTicket"),
                   QJsonObject{ { QStringLiteral("relevantDate"), QStringLiteral("tomorrow") },
                                { QStringLiteral("semantics"),
                                  QJsonObject{ { QStringLiteral("eventStartDate"),
                                                 QStringLiteral("2025-07-05 19:45") } } } });
    QVERIFY(pass);
    const PassCalendar calendar(*pass);
    QVERIFY(calendar.isEmpty());
    QVERIFY(calendar.events().isEmpty());
    QVERIFY(calendar.toICalendar(stamp).isEmpty());
}

void TestPassCalendar::escaping()
{
    // The last backslash stands right before the line break on purpose. Escaped, the two become
    // "\\" and "\n", three backslashes and an "n" in a row, which come out wrong if the line break
    // is replaced before the backslashes are doubled.
    const QString awkward = QStringLiteral("Row 5, seat 7; gate \\B\\\nbring ID");
    const std::unique_ptr<Pass> pass = passOf(
            QStringLiteral("eventTicket"),
            QJsonObject{
                    { QStringLiteral("description"), awkward },
                    { QStringLiteral("semantics"),
                      QJsonObject{
                              { QStringLiteral("eventStartDate"), QStringLiteral("2025-07-05T19:45Z") },
                              { QStringLiteral("eventName"), QStringLiteral("A, B; C") },
                              { QStringLiteral("venueName"), QStringLiteral("Hall\r\nEast") } } } });
    QVERIFY(pass);
    const QByteArray ics = PassCalendar(*pass).toICalendar(stamp);
    // The raw bytes are checked as well as the parsed text, because a reader may accept a comma or
    // semicolon that was not escaped.
    QVERIFY2(ics.contains("SUMMARY:A\\, B\\; C\r\n"), ics.constData());
    // The search works only because the whole DESCRIPTION line stays under 75 octets; a longer one
    // would be folded and the text broken up by a line end.
    QVERIFY2(ics.contains("Row 5\\, seat 7\\; gate \\\\B\\\\\\nbring ID"), ics.constData());
    const Component calendar = parsed(ics);
    QVERIFY(calendar);
    icalcomponent *event = eventsOf(calendar.get()).value(0);
    QVERIFY(event);
    QCOMPARE(text(icalcomponent_get_summary(event)), QStringLiteral("A, B; C"));
    // After parsing, the escapes are gone and the awkward text is back unchanged, followed by the
    // organisation on a line of its own.
    QCOMPARE(text(icalcomponent_get_description(event)), awkward + QStringLiteral("\nExample Org"));
    // A place is one line.
    QCOMPARE(text(icalcomponent_get_location(event)), QStringLiteral("Hall East"));
}

// Folding counts octets, not characters, so the text mixes characters of one, two and three bytes
// in UTF-8. A round takes 19 bytes with a one-digit number and 20 with two digits, so the folds
// meet the characters at different places.
void TestPassCalendar::folding()
{
    QString longText;
    for (int i = 0; i < 40; ++i)
        longText += QStringLiteral("Zürich–東京 %1 ").arg(i);
    // Drops the space left by the last round, so that the comparison at the end does not hang on
    // trailing white space.
    longText = longText.trimmed();
    const std::unique_ptr<Pass> pass = passOf(
            QStringLiteral("generic"),
            QJsonObject{ { QStringLiteral("description"), longText },
                         { QStringLiteral("relevantDate"), QStringLiteral("2025-07-05T19:45Z") } });
    QVERIFY(pass);
    const QByteArray ics = PassCalendar(*pass).toICalendar(stamp);
    // Splitting at the line feed leaves the carriage return on each line, and an empty piece after
    // the last one.
    const QList<QByteArray> lines = ics.split('\n');
    QVERIFY(lines.size() > 10);
    for (const QByteArray &line : lines) {
        // Every line ends in CRLF and holds at most 75 octets; a fold never cuts a character.
        QVERIFY2(line.isEmpty() || line.endsWith('\r'), line.constData());
        // 75 octets and the carriage return that split() left make 76.
        QVERIFY2(line.size() <= 76, line.constData());
        // A character cut by a fold would be invalid UTF-8 and decode to a replacement character,
        // so encoding it again would give other bytes.
        QCOMPARE(QString::fromUtf8(line).toUtf8(), line);
    }
    const Component calendar = parsed(ics);
    QVERIFY(calendar);
    icalcomponent *event = eventsOf(calendar.get()).value(0);
    QVERIFY(event);
    // Unfolding must give back the whole text, with no space added or lost at the joins.
    QCOMPARE(text(icalcomponent_get_summary(event)), longText);
}

void TestPassCalendar::stableUid()
{
    // Gives the UID of a pass's first event. Serial and date are the only things that vary; the
    // type identifier and the other members stay at the defaults of passOf().
    auto uidOf = [](const QString &serial, const QString &when) {
        const std::unique_ptr<Pass> pass =
                passOf(QStringLiteral("generic"),
                       QJsonObject{ { QStringLiteral("serialNumber"), serial },
                                    { QStringLiteral("relevantDate"), when } });
        return pass ? PassCalendar(*pass).events().value(0).uid() : QString();
    };
    const QString first = uidOf(QStringLiteral("A-1"), QStringLiteral("2025-07-05T19:45Z"));
    // Without this check, two empty UIDs would pass the comparison that follows.
    QVERIFY(!first.isEmpty());
    // A new version of the same pass, with another date, is the same event for a calendar.
    QCOMPARE(uidOf(QStringLiteral("A-1"), QStringLiteral("2025-08-05T19:45Z")), first);
    // The date is the same as for the first pass, so the difference has to come from the serial
    // number.
    QVERIFY(uidOf(QStringLiteral("A-2"), QStringLiteral("2025-07-05T19:45Z")) != first);
}

void TestPassCalendar::hostile_data()
{
    QTest::addColumn<QJsonObject>("members");
    // A number here, not a list of texts as in roundTrip_data(): the exact lines do not matter,
    // only how many events there are.
    QTest::addColumn<int>("events");

    // Two Mi characters, used four times in the row below, so that each text that reaches an event
    // is far too long.
    const QString huge(2 * 1024 * 1024, QLatin1Char('x'));
    QTest::newRow("huge texts") << QJsonObject{
        { QStringLiteral("description"), huge },
        { QStringLiteral("organizationName"), huge },
        { QStringLiteral("relevantDate"), QStringLiteral("2025-07-05T19:45Z") },
        { QStringLiteral("semantics"),
          QJsonObject{ { QStringLiteral("eventName"), huge },
                       { QStringLiteral("venueName"), huge },
                       { QStringLiteral("eventStartDate"), QStringLiteral("2025-07-05T19:45Z") } } }
    } << 1;

    QJsonArray manyDates;
    // All the dates are the same instant and still count one by one; merged, they would give a
    // single event. The row expects exactly the limit, so the number of entries must stay above
    // maxEventsPerPass.
    for (int i = 0; i < 20000; ++i)
        manyDates.append(QJsonObject{ { QStringLiteral("date"), QStringLiteral("2025-07-05T19:45Z") } });
    QTest::newRow("many relevant dates")
            << QJsonObject{ { QStringLiteral("relevantDates"), manyDates } } << maxEventsPerPass;

    // The description holds an escape, a bell, a delete and a high surrogate without its partner,
    // which has no valid form in UTF-8. The pass must still give its one event.
    QTest::newRow("control characters and a lone surrogate")
            << QJsonObject{ { QStringLiteral("description"),
                              QString(QStringLiteral("\x1b[31mred\x07\x7f") + QChar(0xd800)) },
                            { QStringLiteral("relevantDate"), QStringLiteral("2025-07-05T19:45Z") } }
            << 1;
}

// For each row the number of events is exact, the size of the text is bounded, and what is written
// is free of control characters and still parses as one calendar.
void TestPassCalendar::hostile()
{
    QFETCH(QJsonObject, members);
    QFETCH(int, events);

    const std::unique_ptr<Pass> pass = passOf(QStringLiteral("eventTicket"), members);
    QVERIFY(pass);
    const PassCalendar calendar(*pass);
    QCOMPARE(calendar.events().size(), events);
    const QByteArray ics = calendar.toICalendar(stamp);
    // Bounded by the event count and the text limits, never by the pass's texts.
    QVERIFY2(ics.size() < events * (maxDescriptionLength + 4 * maxLineLength) * 2 + 4096,
             QByteArray::number(ics.size()).constData());
    // The cast matters: where char is signed, the bytes of a non-ASCII character are negative and
    // would fail the comparison. Apart from the line ends nothing below 0x20 is accepted, not even
    // a tab.
    for (const char c : ics)
        QVERIFY(c == '\r' || c == '\n' || uchar(c) >= 0x20);
    // Delete is 0x7f and so passes the loop above; it needs a check of its own.
    QVERIFY(!ics.contains('\x7f'));
    QVERIFY(parsed(ics));
}

// These tests need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestPassCalendar)
#include "tst_passcalendar.moc"
