// SPDX-License-Identifier: MIT
// What changed between two versions of a pass: field values through their display rules,
// fields added, removed and moved, the notifications, and the pass's dates, voided state,
// locations and barcode messages.

#include "packagebuilder.h"

#include <Tessera/field.h>
#include <Tessera/pass.h>
#include <Tessera/passchanges.h>

#include <QJsonArray>
#include <QLocale>
#include <QMetaProperty>
#include <QTest>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// Compares two in-memory passes and checks the differences reported between them. The helpers here
// build pass JSON, and ticket() packs and parses it, so the tests work on parsed passes rather
// than on hand-made field objects. Two table-driven tests feed pairs of old and new JSON through
// PassChanges::between(), one varying fields and the other pass-level members, while a third test
// checks copying, equality, swapping and property access. The expected texts are written for US
// English, so the default locale is switched before the tests and restored afterwards.
QJsonObject field(const QString &key, const QJsonValue &value, const QJsonObject &extra = QJsonObject())
{
    // Starting from the extra members means that key, label and value given here replace any of
    // the same name in extra.
    QJsonObject object = extra;
    object.insert(QStringLiteral("key"), key);
    object.insert(QStringLiteral("label"), key.toUpper());
    object.insert(QStringLiteral("value"), value);
    return object;
}

// An event ticket with @p groups as its style object and @p members at the top.
std::unique_ptr<Pass> ticket(const QJsonObject &groups, const QJsonObject &members = QJsonObject())
{
    // members goes in through the pass builder, then the insert below replaces whatever stands
    // under eventTicket, so groups is the style object even if members carries that key too.
    QJsonObject json = passJsonOfStyle(QStringLiteral("eventTicket"), members);
    json.insert(QStringLiteral("eventTicket"), groups);
    // The unique_ptr takes ownership of the parsed pass. It can end up null, so callers check it
    // before dereferencing.
    return std::unique_ptr<Pass>(Pass::fromData(PackageBuilder().addPassJson(json).build()));
}

// Wraps one field array as a style object with a single member, so {gate} under primaryFields
// becomes {"primaryFields": [gate]}. Callers pass a braced list of field() results, which converts
// to the array.
QJsonObject group(const QString &name, const QJsonArray &fields)
{
    return { { name, fields } };
}

} // namespace

// Qt Test calls the private slots by name: initTestCase() once before the tests, cleanupTestCase()
// once after them, and a slot ending in _data() before the test it is named after, to fill that
// test's table.
class TestPassChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void fields_data();
    void fields();
    void passAttributes_data();
    void passAttributes();
    void valueAndProperties();

private:
    // The default locale found at the start, kept so that cleanupTestCase() can put it back.
    QLocale m_savedLocale;
};

void TestPassChanges::initTestCase()
{
    // A default-constructed QLocale is a copy of the current default, so this has to run before
    // setDefault() below replaces it.
    m_savedLocale = QLocale();
    // Expected texts such as "€1,234.00" and "Jun 14, 2025" hold only under US English formatting;
    // without this the results would follow the locale of the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestPassChanges::cleanupTestCase()
{
    QLocale::setDefault(m_savedLocale);
}

// Each row gives the style objects of the two passes and then the expected lists, with every
// reported change flattened into one string in the format noted beside its column.
void TestPassChanges::fields_data()
{
    // The values streamed into a row must follow the order of these columns, and the column names
    // and types must match the QFETCH calls in fields().
    QTest::addColumn<QJsonObject>("oldGroups");
    QTest::addColumn<QJsonObject>("newGroups");
    QTest::addColumn<QStringList>("changed"); // "key: old -> new | notification"
    QTest::addColumn<QStringList>("added"); // "key LABEL new"
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("moved"); // "key oldGroup -> newGroup"
    QTest::addColumn<QStringList>("notifications");

    const QString primary = QStringLiteral("primaryFields");
    const QString back = QStringLiteral("backFields");
    // The %@ stands for the field's new value as displayed, so a change to C7 gives "Gate changed
    // to C7".
    const QJsonObject gateMessage{ { QStringLiteral("changeMessage"),
                                     QStringLiteral("Gate changed to %@") } };
    const QJsonObject plainMessage{ { QStringLiteral("changeMessage"),
                                      QStringLiteral("Your seat changed") } };

    const QJsonObject two{ { primary,
                             QJsonArray{ field(QStringLiteral("gate"), QStringLiteral("B2")),
                                         field(QStringLiteral("seat"), QStringLiteral("12A")) } },
                           { back,
                             QJsonArray{ field(QStringLiteral("terms"), QStringLiteral("None")) } } };
    // QJsonObject keeps its members sorted by key, so writing backFields first makes no difference
    // to the data. What really differs from two is the array order: seat now comes before gate.
    const QJsonObject reordered{
        { back, QJsonArray{ field(QStringLiteral("terms"), QStringLiteral("None")) } },
        { primary,
          QJsonArray{ field(QStringLiteral("seat"), QStringLiteral("12A")),
                      field(QStringLiteral("gate"), QStringLiteral("B2")) } }
    };
    QTest::newRow("identical") << two << two << QStringList() << QStringList() << QStringList()
                               << QStringList() << QStringList();
    // Position inside a group is not a change: gate and seat swap places but keep their group and
    // value, so all lists stay empty.
    QTest::newRow("reordered") << two << reordered << QStringList() << QStringList()
                               << QStringList() << QStringList() << QStringList();

    // Without a changeMessage the edit is still reported, but its notification is empty. That is
    // why the expected text ends in "| " and the notifications list has no entry.
    QTest::newRow("value edit without message")
            << group(primary, { field(QStringLiteral("gate"), QStringLiteral("B2")) })
            << group(primary, { field(QStringLiteral("gate"), QStringLiteral("C7")) })
            << QStringList{ QStringLiteral("gate: B2 -> C7 | ") } << QStringList() << QStringList()
            << QStringList() << QStringList();
    // The new field's message counts, not the old one's.
    QTest::newRow("message with %@")
            << group(primary, { field(QStringLiteral("gate"), QStringLiteral("B2")) })
            << group(primary, { field(QStringLiteral("gate"), QStringLiteral("C7"), gateMessage) })
            << QStringList{ QStringLiteral("gate: B2 -> C7 | Gate changed to C7") } << QStringList()
            << QStringList() << QStringList() << QStringList{ QStringLiteral("Gate changed to C7") };
    // A message with no placeholder is used as it stands, and 14C does not appear in it.
    QTest::newRow("message without %@")
            << group(back, { field(QStringLiteral("seat"), QStringLiteral("12A"), plainMessage) })
            << group(back, { field(QStringLiteral("seat"), QStringLiteral("14C"), plainMessage) })
            << QStringList{ QStringLiteral("seat: 12A -> 14C | Your seat changed") } << QStringList()
            << QStringList() << QStringList() << QStringList{ QStringLiteral("Your seat changed") };
    // A changeMessage alone triggers nothing; the value has to differ as well.
    QTest::newRow("unchanged value with message is silent")
            << group(primary, { field(QStringLiteral("gate"), QStringLiteral("B2"), gateMessage) })
            << group(primary, { field(QStringLiteral("gate"), QStringLiteral("B2"), gateMessage) })
            << QStringList() << QStringList() << QStringList() << QStringList() << QStringList();

    const QJsonObject amount{ { QStringLiteral("currencyCode"), QStringLiteral("EUR") },
                              { QStringLiteral("changeMessage"), QStringLiteral("Now %@") } };
    // The notification takes the formatted text, not the raw number: 1234 with currency EUR gives
    // "Now €1,234.00", with the grouping comma and two decimals.
    QTest::newRow("number through its display rules")
            << group(primary, { field(QStringLiteral("price"), 12.5, amount) })
            << group(primary, { field(QStringLiteral("price"), 1234, amount) })
            << QStringList{ QStringLiteral("price: €12.50 -> €1,234.00 | Now €1,234.00") }
            << QStringList() << QStringList() << QStringList()
            << QStringList{ QStringLiteral("Now €1,234.00") };
    // The same instant written with another offset shows the same and is no change.
    const QJsonObject dateStyles{ { QStringLiteral("dateStyle"), QStringLiteral("PKDateStyleMedium") },
                                  { QStringLiteral("timeStyle"), QStringLiteral("PKDateStyleNone") },
                                  { QStringLiteral("ignoresTimeZone"), true } };
    // Only the date shows, since the time style is none. 20:00+02:00 is 18:00 UTC, which is
    // already the next day in zones from +06:00 eastwards, so ignoresTimeZone keeps the expected
    // day independent of the machine's zone. There is no changeMessage, hence the empty
    // notification.
    QTest::newRow("date through its display rules")
            << group(primary,
                     { field(QStringLiteral("day"), QStringLiteral("2025-06-14T20:00+02:00"), dateStyles) })
            << group(primary,
                     { field(QStringLiteral("day"), QStringLiteral("2025-06-15T20:00+02:00"), dateStyles) })
            << QStringList{ QStringLiteral("day: Jun 14, 2025 -> Jun 15, 2025 | ") }
            << QStringList() << QStringList() << QStringList() << QStringList();

    // The field is matched by key across groups, so it counts as moved rather than removed and
    // added. Its value is still B2, so it is not in the changed list and the new message stays
    // silent.
    QTest::newRow("move between groups, same value")
            << group(primary, { field(QStringLiteral("gate"), QStringLiteral("B2")) })
            << group(back, { field(QStringLiteral("gate"), QStringLiteral("B2"), gateMessage) })
            << QStringList() << QStringList() << QStringList()
            << QStringList{ QStringLiteral("gate primaryFields -> backFields") } << QStringList();
    // One field can be in two lists: gate is both changed and moved here, yet its notification is
    // listed once.
    QTest::newRow("move with a new value")
            << group(primary, { field(QStringLiteral("gate"), QStringLiteral("B2")) })
            << group(QStringLiteral("additionalInfoFields"),
                     { field(QStringLiteral("gate"), QStringLiteral("C7"), gateMessage) })
            << QStringList{ QStringLiteral("gate: B2 -> C7 | Gate changed to C7") } << QStringList()
            << QStringList()
            << QStringList{ QStringLiteral("gate primaryFields -> additionalInfoFields") }
            << QStringList{ QStringLiteral("Gate changed to C7") };

    // The unchanged gate must not show up in any list. The added field has a changeMessage but no
    // old value to change from, so no notification is expected.
    QTest::newRow("added and removed")
            << group(primary,
                     { field(QStringLiteral("gate"), QStringLiteral("B2")),
                       field(QStringLiteral("old"), QStringLiteral("gone")) })
            << group(primary,
                     { field(QStringLiteral("gate"), QStringLiteral("B2")),
                       field(QStringLiteral("new"), QStringLiteral("here"), gateMessage) })
            << QStringList() << QStringList{ QStringLiteral("new NEW here") }
            << QStringList{ QStringLiteral("old OLD gone") } << QStringList() << QStringList();
}

// Runs once per row of fields_data(), turning the reported changes into strings so that a failing
// comparison shows readable text.
void TestPassChanges::fields()
{
    QFETCH(QJsonObject, oldGroups);
    QFETCH(QJsonObject, newGroups);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, added);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, moved);
    QFETCH(QStringList, notifications);

    const auto oldPass = ticket(oldGroups);
    const auto newPass = ticket(newGroups);
    // QVERIFY returns from the test on failure, so the dereferences below are reached only with
    // two parsed passes.
    QVERIFY(oldPass && newPass);
    const PassChanges changes = PassChanges::between(*oldPass, *newPass);

    QStringList actualChanged;
    for (const PassFieldChange &change : changes.changedFields()) {
        // field() sets each label to the upper-case key, so gate must be reported as GATE. This is
        // checked here because the compared string leaves the label out.
        QCOMPARE(change.label(), change.key().toUpper());
        // Passing all four texts to one arg() call substitutes them in a single pass. With chained
        // calls, a value that itself contained something like %2 would be replaced again.
        actualChanged.append(QStringLiteral("%1: %2 -> %3 | %4")
                                     .arg(change.key(), change.oldValue(), change.newValue(),
                                          change.notification()));
    }
    QCOMPARE(actualChanged, changed);
    QStringList actualAdded;
    for (const PassFieldChange &change : changes.addedFields())
        actualAdded.append(change.key() + QLatin1Char(' ') + change.label() + QLatin1Char(' ')
                           + change.newValue());
    QCOMPARE(actualAdded, added);
    QStringList actualRemoved;
    for (const PassFieldChange &change : changes.removedFields())
        actualRemoved.append(change.key() + QLatin1Char(' ') + change.label() + QLatin1Char(' ')
                             + change.oldValue());
    QCOMPARE(actualRemoved, removed);
    QStringList actualMoved;
    for (const PassFieldChange &change : changes.movedFields())
        actualMoved.append(change.key() + QLatin1Char(' ') + change.oldGroup()
                           + QLatin1String(" -> ") + change.newGroup());
    QCOMPARE(actualMoved, moved);
    QCOMPARE(changes.notifications(), notifications);
    // A move alone makes the result non-empty. Notifications need no term of their own, as in
    // these rows they occur only together with a changed field.
    QCOMPARE(changes.isEmpty(),
             changed.isEmpty() && added.isEmpty() && removed.isEmpty() && moved.isEmpty());
}

// Rows differ only in top-level pass members, and each names at most one flag, which lets
// passAttributes() also check that the other flags stay false.
void TestPassChanges::passAttributes_data()
{
    QTest::addColumn<QJsonObject>("oldMembers");
    QTest::addColumn<QJsonObject>("newMembers");
    QTest::addColumn<QString>("changed"); // the one flag expected, empty for none

    // Builds a one-element barcodes array in which only the message varies, so a difference
    // between two results can come from nothing else.
    const auto barcode = [](const QString &message) {
        return QJsonArray{ QJsonObject{
                { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                { QStringLiteral("message"), message },
                { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") } } };
    };
    // The longitude is fixed at 8.5, leaving latitude as the only difference.
    const auto location = [](double latitude) {
        return QJsonArray{ QJsonObject{ { QStringLiteral("latitude"), latitude },
                                        { QStringLiteral("longitude"), 8.5 } } };
    };
    const QString relevantDate = QStringLiteral("relevantDate");
    const QString expirationDate = QStringLiteral("expirationDate");

    // Dates are compared as instants: 20:00 at +02:00 and 18:00Z are the same moment, so no flag
    // is expected.
    QTest::newRow("same date, other offset")
            << QJsonObject{ { relevantDate, QStringLiteral("2025-06-14T20:00+02:00") } }
            << QJsonObject{ { relevantDate, QStringLiteral("2025-06-14T18:00Z") } } << QString();
    QTest::newRow("relevantDate")
            << QJsonObject{ { relevantDate, QStringLiteral("2025-06-14T20:00+02:00") } }
            << QJsonObject{ { relevantDate, QStringLiteral("2025-06-14T21:00+02:00") } }
            << QStringLiteral("relevantDatesChanged");
    // The array form raises the same flag as the single relevantDate. Here the dates vanish from
    // the new pass, so a removal counts as a change.
    QTest::newRow("relevantDates") << QJsonObject{
        { QStringLiteral("relevantDates"),
          QJsonArray{ QJsonObject{ { QStringLiteral("date"), QStringLiteral("2025-06-14T20:00Z") } } } }
    } << QJsonObject() << QStringLiteral("relevantDatesChanged");
    // The opposite direction: the old pass has no expiration date and the new one gains it.
    QTest::newRow("expirationDate")
            << QJsonObject() << QJsonObject{ { expirationDate, QStringLiteral("2025-06-15T00:00Z") } }
            << QStringLiteral("expirationDateChanged");
    // The old pass leaves voided out, which has to read as different from true.
    QTest::newRow("voided") << QJsonObject() << QJsonObject{ { QStringLiteral("voided"), true } }
                            << QStringLiteral("voidedChanged");
    QTest::newRow("locations") << QJsonObject{ { QStringLiteral("locations"), location(47.0) } }
                               << QJsonObject{ { QStringLiteral("locations"), location(47.5) } }
                               << QStringLiteral("locationsChanged");
    QTest::newRow("barcode message")
            << QJsonObject{ { QStringLiteral("barcodes"), barcode(QStringLiteral("A1")) } }
            << QJsonObject{ { QStringLiteral("barcodes"), barcode(QStringLiteral("A2")) } }
            << QStringLiteral("barcodeMessagesChanged");
}

// Reads the flags by property name through the meta-object, so a row can name its expected flag as
// a string and the properties are exercised too.
void TestPassChanges::passAttributes()
{
    QFETCH(QJsonObject, oldMembers);
    QFETCH(QJsonObject, newMembers);
    QFETCH(QString, changed);

    // Both style objects are empty, so there are no fields to differ and any change must come from
    // the members. The check for empty notifications further down relies on this.
    const auto oldPass = ticket(QJsonObject(), oldMembers);
    const auto newPass = ticket(QJsonObject(), newMembers);
    QVERIFY(oldPass && newPass);
    const PassChanges changes = PassChanges::between(*oldPass, *newPass);

    const QStringList flags{ QStringLiteral("relevantDatesChanged"),
                             QStringLiteral("expirationDateChanged"),
                             QStringLiteral("voidedChanged"), QStringLiteral("locationsChanged"),
                             QStringLiteral("barcodeMessagesChanged") };
    for (const QString &flag : flags) {
        const int index = PassChanges::staticMetaObject.indexOfProperty(flag.toLatin1().constData());
        // indexOfProperty() gives -1 for an unknown name. Without this check, reading such a
        // property would yield an invalid variant that converts to false and would pass as an
        // unset flag.
        QVERIFY(index >= 0);
        // PassChanges is read as a gadget, not a QObject, so the property is read through a
        // pointer to the value.
        const bool value =
                PassChanges::staticMetaObject.property(index).readOnGadget(&changes).toBool();
        // The flag must be true exactly when it is the one named by the row. For "voided" that is
        // voidedChanged alone; an empty name matches none, so all five must be false. The flag's
        // name is printed on failure.
        QVERIFY2(value == (flag == changed), qPrintable(flag));
    }
    QCOMPARE(changes.isEmpty(), changed.isEmpty());
    QVERIFY(changes.notifications().isEmpty());
    // The getters must return the value from the right side, old or new, including in rows where
    // that pass has no such member.
    QCOMPARE(changes.oldRelevantDate(), oldPass->relevantDate());
    QCOMPARE(changes.newExpirationDate(), newPass->expirationDate());
    QCOMPARE(changes.isVoided(), newPass->isVoided());
}

// Uses one pair of passes with a changed field and a dropped barcode, so that the result has
// content to copy, compare, swap and read as properties.
void TestPassChanges::valueAndProperties()
{
    const auto oldPass = ticket(
            group(QStringLiteral("primaryFields"),
                  { field(QStringLiteral("gate"), QStringLiteral("B2")) }),
            { { QStringLiteral("barcodes"),
                QJsonArray{ QJsonObject{
                        { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                        { QStringLiteral("message"), QStringLiteral("A1") },
                        { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") } } } } });
    // This pass has no barcodes member, so the new message list is expected to be empty while the
    // old one holds A1. Its field brings the changeMessage that produces "Gate C7".
    const auto newPass = ticket(
            group(QStringLiteral("primaryFields"),
                  { field(QStringLiteral("gate"), QStringLiteral("C7"),
                          { { QStringLiteral("changeMessage"), QStringLiteral("Gate %@") } }) }));
    QVERIFY(oldPass && newPass);
    const PassChanges changes = PassChanges::between(*oldPass, *newPass);
    QCOMPARE(changes.oldBarcodeMessages(), QStringList{ QStringLiteral("A1") });
    QVERIFY(changes.newBarcodeMessages().isEmpty());

    PassChanges copy = changes;
    QCOMPARE(copy, changes);
    // A default-constructed value stands for no changes, and has to equal the result of comparing
    // a pass with itself.
    PassChanges none;
    QVERIFY(none.isEmpty());
    QVERIFY(none != changes);
    QCOMPARE(none, PassChanges::between(*newPass, *newPass));
    // After the swap each variable must hold the other's content: copy becomes empty and none
    // equals changes.
    swap(copy, none);
    QVERIFY(copy.isEmpty());
    QCOMPARE(none, changes);

    // What QML reads: the gadget's properties, and those of each field change.
    const QVariant variant = QVariant::fromValue(changes);
    const QMetaObject &meta = PassChanges::staticMetaObject;
    const QVariantList changed =
            meta.property(meta.indexOfProperty("changedFields")).readOnGadget(&changes).toList();
    // Checked before first() is called, which must not be used on an empty list.
    QCOMPARE(changed.size(), 1);
    // value() returns a default-constructed object if the variant holds an unrelated type, and the
    // notification check that follows would then fail.
    const PassFieldChange gate = changed.first().value<PassFieldChange>();
    const QMetaObject &fieldMeta = PassFieldChange::staticMetaObject;
    QCOMPARE(fieldMeta.property(fieldMeta.indexOfProperty("notification")).readOnGadget(&gate).toString(),
             QStringLiteral("Gate C7"));
    QCOMPARE(meta.property(meta.indexOfProperty("notifications")).readOnGadget(&changes).toStringList(),
             QStringList{ QStringLiteral("Gate C7") });
    // The value must survive a round trip through QVariant unchanged.
    QVERIFY(variant.value<PassChanges>() == changes);
}

QTEST_MAIN(TestPassChanges)
#include "tst_passchanges.moc"
