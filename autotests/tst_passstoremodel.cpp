// SPDX-License-Identifier: MIT
// PassStoreModel as QML uses it, on a store in a temporary folder: adding packages and
// bundles, the roles and the store's order, removing and restoring, relevance, changes made
// by another store seen after the model's poll, stored passes through PassLoader, the errors
// of a damaged store, and passes updated from the test web service.

#include "packagebuilder.h"
#include "testwebserver.h"

#include <Tessera/field.h>
#include <Tessera/pass.h>
#include <Tessera/passstore.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Tessera::PassStore;
using TesseraTest::PackageBuilder;

namespace {

// The roles a delegate reads, gathered into one object per row by a Repeater.
const char rootQml[] = R"(
import QtQuick 2.15
import Tessera 1.0
Item {
    id: root
    property string directory
    property alias store: store
    property alias rows: rows
    readonly property bool damaged: store.error === PassStore.DamagedError
    PassStoreModel { id: store; directory: root.directory }
    Repeater {
        id: rows
        model: store
        delegate: Item {
            // A row keeps its pass: an item made for one never shows another.
            property var madeFor
            Component.onCompleted: madeFor = model.id
            property var roles: ({
                id: model.id, passTypeIdentifier: model.passTypeIdentifier,
                serialNumber: model.serialNumber, teamIdentifier: model.teamIdentifier,
                type: model.type, organizationName: model.organizationName,
                description: model.description, logoText: model.logoText,
                relevantDate: model.relevantDate, relevantDates: model.relevantDates,
                expirationDate: model.expirationDate, voided: model.voided,
                expired: model.expired, groupingIdentifier: model.groupingIdentifier,
                maximumDistance: model.maximumDistance, authentic: model.authentic,
                verificationText: model.verificationText, addedAt: model.addedAt,
                changedAt: model.changedAt, hasPreviousVersion: model.hasPreviousVersion,
                size: model.size, relevant: model.relevant,
                relevanceReason: model.relevanceReason, relevantText: model.relevantText,
                relevanceDate: model.relevanceDate, distance: model.distance,
                source: model.source, updatable: model.updatable, updating: model.updating,
                lastUpdateCheck: model.lastUpdateCheck, updateError: model.updateError,
                nextUpdateAllowed: model.nextUpdateAllowed
            })
        }
    }
    function outcomeName(result) {
        return result.outcome === PassStore.Added ? "added"
             : result.outcome === PassStore.Replaced ? "replaced"
             : result.outcome === PassStore.Unchanged ? "unchanged" : "refused"
    }
    function reasonName(reason) {
        return reason === Relevance.DateReason ? "date"
             : reason === Relevance.IntervalReason ? "interval"
             : reason === Relevance.LocationReason ? "location" : "none"
    }
    function isPassStyle(type, name) { return type === Pass[name] }
    function updateOutcomeName(outcome) {
        return outcome === PassStoreUpdater.Updated ? "updated"
             : outcome === PassStoreUpdater.NotModified ? "not modified"
             : outcome === PassStoreUpdater.Failed ? "failed" : "skipped"
    }
}
)";

// Whole seconds in UTC: Qt::ISODate drops the milliseconds, so isoNow() lies up to a second in the
// past and isoNow(2) ends between one and two seconds from now. A negative offset gives a time
// gone by.
QString isoNow(qint64 offsetSeconds = 0)
{
    return QDateTime::currentDateTimeUtc().addSecs(offsetSeconds).toString(Qt::ISODate);
}

// A generic pass of identity (pass.test.model, @p serial) with @p members over its defaults.
QByteArray package(const QString &serial, const QJsonObject &members = QJsonObject())
{
    // Type, serial and team stay fixed for a serial unless the members say otherwise, so two calls
    // with the same serial make two versions of one pass. The names carry the serial, which lets
    // rolesAndOrder() work out the expected text from the entry alone.
    QJsonObject passJson = TesseraTest::passJsonOfStyle(
            QStringLiteral("generic"),
            QJsonObject{ { QStringLiteral("passTypeIdentifier"), QStringLiteral("pass.test.model") },
                         { QStringLiteral("serialNumber"), serial },
                         { QStringLiteral("teamIdentifier"), QStringLiteral("TEAM42") },
                         { QStringLiteral("organizationName"), QString(QLatin1String("Org ") + serial) },
                         { QStringLiteral("description"), QString(QLatin1String("Pass ") + serial) } });
    // QJsonObject::insert() overwrites a key that exists, so a member given here wins over the
    // default above: removeAndRestore() passes a description of "New A" in place of "Pass A".
    for (auto it = members.begin(); it != members.end(); ++it)
        passJson.insert(it.key(), it.value());
    return PackageBuilder().addPassJson(passJson).build();
}

// "added refused" as a list of its words.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

// A pass of @p serial served by @p server with @p token, whose offer field tells a wallet
// when it changes.
QByteArray updatablePackage(const QString &serial, const QUrl &server, const QString &offer,
                            const QString &token = QStringLiteral("model-token-0123456789"))
{
    // The pass carries the address and token that the model will send. With the default token it
    // matches what updates() and cancelUpdates() register for A at the server.
    QJsonObject members{ { QStringLiteral("webServiceURL"), server.toString() },
                         { QStringLiteral("authenticationToken"), token } };
    // This replaces the whole "generic" object of the defaults, not just its primary fields. The
    // %@ in the change message stands for the field's new value: going from "10%" to "50%" gives
    // "Offer now 50%", which updates() expects as the notification.
    members.insert(
            QStringLiteral("generic"),
            QJsonObject{ { QStringLiteral("primaryFields"),
                           QJsonArray{ QJsonObject{ { QStringLiteral("key"), QStringLiteral("offer") },
                                                    { QStringLiteral("value"), offer },
                                                    { QStringLiteral("changeMessage"),
                                                      QStringLiteral("Offer now %@") } } } } });
    return package(serial, members);
}

// A zip whose entries are themselves packages, named 0.pkpass, 1.pkpass and so on in the given
// order. The contents are not checked here, so a test can slip in a member that is no package.
QByteArray bundle(const QVector<QByteArray> &members)
{
    PackageBuilder builder;
    for (int i = 0; i < members.size(); ++i)
        builder.addFile(QStringLiteral("%1.pkpass").arg(i), members.at(i));
    return builder.build();
}

} // namespace

// Each test builds a QML scene with createRoot() on its own temporary folder, then drives the
// model by name through the meta-object, as QML would, and reads rows back through a Repeater's
// items. Where a test needs an independent view of the folder it opens a second PassStore on it.
// The engine is shared by the tests; the folder, the scene and the model tester are made anew.
class TestPassStoreModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Lets "import Tessera 1.0" find the module in the build tree. Once is enough, because the
    // engine lives as long as the test object.
    void initTestCase() { m_engine.addImportPath(QStringLiteral(TESSERA_QML_BUILD_DIR)); }

    // QTest calls this before every test function and every data row, so no row sees passes stored
    // by an earlier one. The previous folder is deleted by the assignment, after cleanup() has
    // already destroyed the scene that used it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // Runs after a failed test too. The tester goes first because it watches the model that the
    // root owns. Resetting an empty pointer does nothing, so tests that never made a root, or
    // dropped it themselves, need no special case.
    void cleanup()
    {
        m_tester.reset();
        m_root.reset();
    }

    // The outcomes and the error describe the last file alone; the files before it only prepare
    // the store. The count is what the store holds at the end.
    void add_data()
    {
        QTest::addColumn<QVector<QByteArray>>("files"); // added in turn
        QTest::addColumn<QStringList>("outcomes"); // of the last one's members
        QTest::addColumn<QString>("error"); // in the last one's first refusal
        QTest::addColumn<int>("count");
        const QByteArray a = package(QStringLiteral("A"));
        const QByteArray b = package(QStringLiteral("B"));
        // Same type and serial as a, but with one more member, so the bytes differ while the
        // identity does not. That is what separates "replaced" from "unchanged" below.
        const QByteArray otherA = package(QStringLiteral("A"), { { QStringLiteral("voided"), true } });
        QTest::newRow("package") << QVector<QByteArray>{ a } << words("added") << QString() << 1;
        QTest::newRow("same bytes again")
                << QVector<QByteArray>{ a, a } << words("unchanged") << QString() << 1;
        QTest::newRow("same identity, other bytes")
                << QVector<QByteArray>{ a, otherA } << words("replaced") << QString() << 1;
        QTest::newRow("bundle") << QVector<QByteArray>{ bundle({ a, b }) } << words("added added")
                                << QString() << 2;
        // One bad member must not stop those after it: a is added, the text is refused, b is still
        // added, which leaves two passes.
        QTest::newRow("bundle with a broken member")
                << QVector<QByteArray>{ bundle({ a, "not a package", b }) }
                << words("added refused added") << QStringLiteral("zip") << 2;
        QTest::newRow("not a package") << QVector<QByteArray>{ "plain text" } << words("refused")
                                       << QStringLiteral("zip") << 0;
        // The type identifier is given but no serial number. Without both, the store has no
        // identity to file the pass under, and the message has to name the missing key.
        QTest::newRow("no serial number")
                << QVector<QByteArray>{ PackageBuilder()
                                                .addPassJson(TesseraTest::passJsonOfStyle(
                                                        QStringLiteral("generic"),
                                                        { { QStringLiteral("passTypeIdentifier"),
                                                            QStringLiteral("pass.test.model") } }))
                                                .build() }
                << words("refused") << QStringLiteral("serialNumber") << 0;
    }

    void add()
    {
        QFETCH(QVector<QByteArray>, files);
        QFETCH(QStringList, outcomes);
        QFETCH(QString, error);
        QFETCH(int, count);
        QVERIFY(createRoot());
        QVariantMap result;
        // The files get separate names, 0.pkpass, 1.pkpass and so on, and each result overwrites
        // the one before, so the checks below see the last.
        for (int i = 0; i < files.size(); ++i)
            result = add(files.at(i), QStringLiteral("%1.pkpass").arg(i));

        const QVariantList members = result.value(QStringLiteral("results")).toList();
        QStringList memberOutcomes;
        QString firstRefusal;
        // A single package is reported through the same "results" list as a bundle, with one
        // member, so one loop serves both. Later refusals do not replace the first message found.
        for (const QVariant &member : members) {
            memberOutcomes.append(outcomeName(member));
            const QVariantMap map = member.toMap();
            if (firstRefusal.isEmpty()
                && map.value(QStringLiteral("outcome")).toInt() == PassStore::Refused)
                firstRefusal = map.value(QStringLiteral("errorString")).toString();
        }
        QCOMPARE(memberOutcomes, outcomes);
        // An empty expected error is contained in every string, so rows without a refusal pass
        // here with an empty firstRefusal.
        QVERIFY2(firstRefusal.contains(error, Qt::CaseInsensitive), qPrintable(firstRefusal));
        // The sum of a bundle: refused only when every member was.
        QCOMPARE(outcomeName(result) == QLatin1String("refused"),
                 !outcomes.contains(QStringLiteral("added"))
                         && !outcomes.contains(QStringLiteral("replaced"))
                         && !outcomes.contains(QStringLiteral("unchanged")));
        // The id tells the caller which pass to show, so it must be positive as soon as one member
        // was taken. For "added refused added" the sum is not "refused" and an id is required.
        QCOMPARE(result.value(QStringLiteral("id")).toLongLong() > 0,
                 outcomeName(result) != QLatin1String("refused"));
        QCOMPARE(store()->property("count").toInt(), count);
        QCOMPARE(rows()->property("count").toInt(), count);
        // A refused file is reported in the result and is no error of the store itself, so the
        // property stays at NoError even for the rows that refuse.
        QCOMPARE(store()->property("error").toInt(), int(PassStore::NoError));
    }

    void addRefusesOtherUrls_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("error");
        QTest::newRow("network") << QUrl(QStringLiteral("https://example.com/a.pkpass"))
                                 << QStringLiteral("only files");
        // The wording of a failed file open is not pinned down: the empty text matches everything,
        // and the test then asks just for a message that is not empty.
        QTest::newRow("missing file")
                << QUrl::fromLocalFile(QStringLiteral("/no/such/a.pkpass")) << QString();
    }

    // Both addresses reach the model's add() directly, without the helper that first writes a
    // file.
    void addRefusesOtherUrls()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, error);
        QVERIFY(createRoot());
        const QVariantMap result = add(url);
        QCOMPARE(outcomeName(result), QStringLiteral("refused"));
        const QString reason = result.value(QStringLiteral("errorString")).toString();
        QVERIFY(!reason.isEmpty());
        QVERIFY2(reason.contains(error), qPrintable(reason));
        QCOMPARE(store()->property("count").toInt(), 0);
    }

    // Every role says what the store's entry says, in the store's order.
    void rolesAndOrder()
    {
        QVERIFY(createRoot());
        // Three days ahead is far enough that the pass counts as upcoming for the order but not
        // yet as relevant: the loop below expects no relevance for every row, this one included.
        const QJsonObject dated{ { QStringLiteral("relevantDate"), isoNow(3 * 24 * 3600) },
                                 { QStringLiteral("logoText"), QStringLiteral("Logo") },
                                 { QStringLiteral("groupingIdentifier"), QStringLiteral("trip") },
                                 { QStringLiteral("maxDistance"), 250 } };
        // An hour ago, so that the pass has already expired when the model reads it. The "expired"
        // role is computed from such a date, whereas "voided" is a member of the pass.
        const QJsonObject expired{ { QStringLiteral("expirationDate"), isoNow(-3600) } };
        add(package(QStringLiteral("plain")));
        add(package(QStringLiteral("dated"), dated));
        add(package(QStringLiteral("expired"), expired));
        add(package(QStringLiteral("voided"), { { QStringLiteral("voided"), true } }));

        // A second store reads the same folder, so the roles are compared with what was stored and
        // not with the model's own idea of it. Its passes() also gives the order the rows must
        // have.
        PassStore other;
        QVERIFY2(other.open(m_dir->path()), qPrintable(other.errorString()));
        const QVector<Tessera::PassStoreEntry> entries = other.passes();
        QCOMPARE(rows()->property("count").toInt(), entries.size());
        for (int i = 0; i < entries.size(); ++i) {
            const Tessera::PassStoreEntry &entry = entries.at(i);
            const QVariantMap roles = rolesOf(i);
            // The row at index i is compared with the entry at index i, so a wrong order already
            // fails here, before the other roles are looked at.
            QCOMPARE(roles.value(QStringLiteral("id")).toLongLong(), entry.id());
            QCOMPARE(roles.value(QStringLiteral("passTypeIdentifier")).toString(),
                     entry.passTypeIdentifier());
            QCOMPARE(roles.value(QStringLiteral("serialNumber")).toString(), entry.serialNumber());
            QCOMPARE(roles.value(QStringLiteral("teamIdentifier")).toString(), QStringLiteral("TEAM42"));
            QVERIFY(isPassStyle(roles.value(QStringLiteral("type")), QStringLiteral("Generic")));
            QCOMPARE(roles.value(QStringLiteral("organizationName")).toString(),
                     QLatin1String("Org ") + entry.serialNumber());
            QCOMPARE(roles.value(QStringLiteral("description")).toString(),
                     QLatin1String("Pass ") + entry.serialNumber());
            QCOMPARE(roles.value(QStringLiteral("logoText")).toString(), entry.logoText());
            QCOMPARE(roles.value(QStringLiteral("relevantDate")).toDateTime(), entry.relevantDate());
            QCOMPARE(roles.value(QStringLiteral("relevantDates")).toList().size(),
                     entry.relevantDates().size());
            QCOMPARE(roles.value(QStringLiteral("expirationDate")).toDateTime(),
                     entry.expirationDate());
            QCOMPARE(roles.value(QStringLiteral("voided")).toBool(),
                     entry.serialNumber() == QLatin1String("voided"));
            // Just the pass with the past expirationDate may be expired. The other three have no
            // such date, and a missing one must not read as expired.
            QCOMPARE(roles.value(QStringLiteral("expired")).toBool(),
                     entry.serialNumber() == QLatin1String("expired"));
            QCOMPARE(roles.value(QStringLiteral("groupingIdentifier")).toString(),
                     entry.groupingIdentifier());
            QCOMPARE(roles.value(QStringLiteral("maximumDistance")).toInt(), entry.maximumDistance());
            QCOMPARE(roles.value(QStringLiteral("authentic")).toBool(), false); // not signed
            // An unsigned pass is not authentic, but the user still needs to be told so; the text
            // must therefore be there even when the verdict is negative.
            QVERIFY(!roles.value(QStringLiteral("verificationText")).toString().isEmpty());
            QCOMPARE(roles.value(QStringLiteral("addedAt")).toDateTime(), entry.addedAt());
            QCOMPARE(roles.value(QStringLiteral("changedAt")).toDateTime(), entry.changedAt());
            QCOMPARE(roles.value(QStringLiteral("hasPreviousVersion")).toBool(), false);
            QCOMPARE(roles.value(QStringLiteral("size")).toLongLong(), entry.size());
            QVERIFY(!roles.value(QStringLiteral("relevant")).toBool());
            QCOMPARE(reasonName(roles.value(QStringLiteral("relevanceReason"))), QStringLiteral("none"));
            QVERIFY(!roles.value(QStringLiteral("source")).toUrl().isEmpty());
        }
        // A relevant date to come puts a pass first.
        QCOMPARE(rolesOf(0).value(QStringLiteral("serialNumber")).toString(), QStringLiteral("dated"));
    }

    void removeAndRestore()
    {
        QVERIFY(createRoot());
        // The ids are kept because rows shift as passes change. Later steps find a pass again with
        // indexOf(id) and never rely on an old row number.
        const qint64 a = add(package(QStringLiteral("A"))).value(QStringLiteral("id")).toLongLong();
        const qint64 b = add(package(QStringLiteral("B"))).value(QStringLiteral("id")).toLongLong();
        const QVariantMap replaced = add(package(
                QStringLiteral("A"), { { QStringLiteral("description"), QStringLiteral("New A") } }));
        QCOMPARE(outcomeName(replaced), QStringLiteral("replaced"));
        // A new version takes over the id of the pass it replaces, so ids held by QML stay valid
        // across a replacement.
        QCOMPARE(replaced.value(QStringLiteral("id")).toLongLong(), a);
        const int row = indexOf(a);
        QCOMPARE(rolesOf(row).value(QStringLiteral("description")).toString(), QStringLiteral("New A"));
        QVERIFY(rolesOf(row).value(QStringLiteral("hasPreviousVersion")).toBool());

        // Created after the adds and read at the very end: neither restoring nor removing may
        // reset the model, since a view would lose its items and position.
        QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
        bool done = false;
        // The two checks differ: invokeMethod() is true when a method of that name and signature
        // could be called, and done holds what the method itself returned.
        QVERIFY(QMetaObject::invokeMethod(store(), "restorePrevious", Q_RETURN_ARG(bool, done),
                                          Q_ARG(qint64, a)));
        QVERIFY(done);
        QCOMPARE(rolesOf(indexOf(a)).value(QStringLiteral("description")).toString(),
                 QStringLiteral("Pass A"));
        // One version back is all there is. Restoring uses up the kept version, so the pass ends
        // with no previous one.
        QVERIFY(!rolesOf(indexOf(a)).value(QStringLiteral("hasPreviousVersion")).toBool());

        // The count must come from a proper row removal, one signal for one pass, so that a view
        // can animate it.
        QSignalSpy removed(model(), &QAbstractItemModel::rowsRemoved);
        QVERIFY(QMetaObject::invokeMethod(store(), "remove", Q_RETURN_ARG(bool, done),
                                          Q_ARG(qint64, b)));
        QVERIFY(done);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(store()->property("count").toInt(), 1);
        QCOMPARE(indexOf(b), -1);
        // A second time there is nothing to remove.
        QVERIFY(QMetaObject::invokeMethod(store(), "remove", Q_RETURN_ARG(bool, done),
                                          Q_ARG(qint64, b)));
        QVERIFY(!done);
        // Removing an id that is gone returns false and leaves NotFoundError in the store's error
        // property, where QML can read it.
        QCOMPARE(store()->property("error").toInt(), int(PassStore::NotFoundError));
        QCOMPARE(resets.count(), 0);
    }

    // QTest calls this once before the rows run, so the dates are fixed then. A "now" is already
    // slightly past when its row is tested, which the model's idea of relevance has to allow for.
    void relevance_data()
    {
        QTest::addColumn<QJsonObject>("members");
        QTest::addColumn<QString>("reason"); // at the test's time and place
        QTest::addColumn<QString>("relevantText");
        // One ten-thousandth of a degree from the test's position in both directions: about 11 m
        // in latitude and 7 m in longitude, so roughly 13 m away. That is inside the 50 m that
        // relevance() accepts and still more than zero.
        const QJsonObject here{ { QStringLiteral("latitude"), 48.8584 },
                                { QStringLiteral("longitude"), 2.2945 },
                                { QStringLiteral("relevantText"), QStringLiteral("At the tower") } };
        QTest::newRow("relevant date now")
                << QJsonObject{ { QStringLiteral("relevantDate"), isoNow() } }
                << QStringLiteral("date") << QString();
        QTest::newRow("interval around now") << QJsonObject{
            { QStringLiteral("relevantDates"),
              QJsonArray{ QJsonObject{ { QStringLiteral("startDate"), isoNow(-600) },
                                       { QStringLiteral("endDate"), isoNow(600) } } } }
        } << QStringLiteral("interval") << QString();
        QTest::newRow("location here")
                << QJsonObject{ { QStringLiteral("locations"), QJsonArray{ here } } }
                << QStringLiteral("location") << QStringLiteral("At the tower");
        // The same date as in the first row, which would make the pass relevant; being voided
        // outweighs it, so nothing is to be suggested.
        QTest::newRow("voided, relevant date now")
                << QJsonObject{ { QStringLiteral("relevantDate"), isoNow() },
                                { QStringLiteral("voided"), true } }
                << QStringLiteral("none") << QString();
        QTest::newRow("date a year away")
                << QJsonObject{ { QStringLiteral("relevantDate"), isoNow(365 * 24 * 3600) } }
                << QStringLiteral("none") << QString();
    }

    // relevantOnly lists the passes to suggest at the model's position now; the full list
    // gives each row its relevance.
    void relevance()
    {
        QFETCH(QJsonObject, members);
        QFETCH(QString, reason);
        QFETCH(QString, relevantText);
        QVERIFY(createRoot());
        // Through the property system, as a QML binding to a position source would do it. The
        // position is set before the passes are added, so the rows are judged with it from the
        // start.
        store()->setProperty("latitude", 48.8583);
        store()->setProperty("longitude", 2.2944);
        // A pass with no date and no place. It gives the list a row that must stay irrelevant
        // whatever the tested pass does.
        add(package(QStringLiteral("other")));
        const qint64 id =
                add(package(QStringLiteral("tested"), members)).value(QStringLiteral("id")).toLongLong();
        const QVariantMap roles = rolesOf(indexOf(id));
        QCOMPARE(reasonName(roles.value(QStringLiteral("relevanceReason"))), reason);
        QCOMPARE(roles.value(QStringLiteral("relevant")).toBool(), reason != QLatin1String("none"));
        QCOMPARE(roles.value(QStringLiteral("relevantText")).toString(), relevantText);
        // A distance makes sense just for a location match. In the other cases the role is NaN,
        // not 0, since 0 would mean standing on the spot.
        if (reason == QLatin1String("location")) {
            const double distance = roles.value(QStringLiteral("distance")).toDouble();
            QVERIFY2(distance > 0 && distance < 50, qPrintable(QString::number(distance)));
        } else {
            QVERIFY(qIsNaN(roles.value(QStringLiteral("distance")).toDouble()));
        }
        // The date role is filled when time is the reason; for a location or no reason it has to
        // be an invalid QDateTime.
        QCOMPARE(roles.value(QStringLiteral("relevanceDate")).toDateTime().isValid(),
                 reason == QLatin1String("date") || reason == QLatin1String("interval"));
        // There are two rows, so the other pass is at 1 when the tested one is at 0, and at 0
        // otherwise.
        QCOMPARE(rolesOf(indexOf(id) == 0 ? 1 : 0).value(QStringLiteral("relevant")).toBool(), false);

        // The filter takes effect within the property write: the count is read straight after,
        // with no event loop in between.
        store()->setProperty("relevantOnly", true);
        QCOMPARE(store()->property("count").toInt(), reason == QLatin1String("none") ? 0 : 1);
        if (reason != QLatin1String("none"))
            QCOMPARE(rolesOf(0).value(QStringLiteral("id")).toLongLong(), id);
        // Without a position, a location counts no more.
        store()->setProperty("latitude", qQNaN());
        QCOMPARE(store()->property("count").toInt(),
                 reason == QLatin1String("none") || reason == QLatin1String("location") ? 0 : 1);
    }

    // As time passes the model works relevance out again by itself: an interval that ends
    // takes its pass out of the suggestions within the model's ten seconds.
    void relevanceAsTimePasses()
    {
        QVERIFY(createRoot());
        // The filter is on before the pass arrives, so the row appears by being relevant and must
        // vanish by ceasing to be.
        store()->setProperty("relevantOnly", true);
        // Started a minute ago and over in two seconds at most: long enough for the count of 1 to
        // be read after add(), short enough to end soon while the test waits.
        const QJsonObject interval{ { QStringLiteral("startDate"), isoNow(-60) },
                                    { QStringLiteral("endDate"), isoNow(2) } };
        add(package(QStringLiteral("A"),
                    { { QStringLiteral("relevantDates"), QJsonArray{ interval } } }));
        QCOMPARE(store()->property("count").toInt(), 1);
        QSignalSpy removed(model(), &QAbstractItemModel::rowsRemoved);
        // Twenty seconds is twice the ten that the model may take, which leaves room for a slow
        // machine. QTRY runs the event loop meanwhile, so the model's timers can fire.
        QTRY_COMPARE_WITH_TIMEOUT(store()->property("count").toInt(), 0, 20000);
        QCOMPARE(removed.count(), 1);
    }

    // Another store on the folder (another process, as far as the model knows) adds, replaces
    // and removes; the model follows after its poll, with rows inserted, moved, changed and
    // removed rather than reset.
    void changesByAnotherStore()
    {
        QVERIFY(createRoot());
        const qint64 a = add(package(QStringLiteral("A"))).value(QStringLiteral("id")).toLongLong();
        // The order puts the last changed pass first. Without the pause A and B could share a
        // millisecond and their order would not be certain.
        QTest::qWait(5); // apart in changedAt
        add(package(QStringLiteral("B")));
        QCOMPARE(rolesOf(0).value(QStringLiteral("serialNumber")).toString(), QStringLiteral("B"));
        // A is at row 1 here, below B. Its source is kept to show later that a new version gets a
        // different one.
        const QUrl oldSource = rolesOf(1).value(QStringLiteral("source")).toUrl();

        // The spies start after A and B are in, so their counts cover just the changes made by the
        // other store.
        QSignalSpy inserted(model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy moved(model(), &QAbstractItemModel::rowsMoved);
        QSignalSpy removed(model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(model(), &QAbstractItemModel::dataChanged);
        QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
        PassStore other;
        QVERIFY2(other.open(m_dir->path()), qPrintable(other.errorString()));

        QTest::qWait(5);
        const PassStore::AddResult c = other.addData(package(QStringLiteral("C")));
        QCOMPARE(c.outcome, PassStore::Added);
        // Nothing tells the model of the change; the wait runs the event loop until its poll finds
        // the third pass.
        QTRY_COMPARE(store()->property("count").toInt(), 3);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(indexOf(c.id), 0);

        // A replaced pass is the last changed: it moves to the top, with its new source.
        QTest::qWait(5);
        QCOMPARE(other.addData(package(QStringLiteral("A"),
                                       { { QStringLiteral("description"), QStringLiteral("New A") } }))
                         .outcome,
                 PassStore::Replaced);
        // Waits on the description because the count stays at 3 when a pass is replaced. A goes
        // from the last row, below C and B, to the first.
        QTRY_COMPARE(rolesOf(0).value(QStringLiteral("description")).toString(),
                     QStringLiteral("New A"));
        QCOMPARE(moved.count(), 1);
        QVERIFY(changed.count() >= 1);
        // The source differs between versions of a pass although the id is the same. If it stayed
        // equal, a binding on it would not change and the card would keep showing the old version.
        QVERIFY(rolesOf(0).value(QStringLiteral("source")).toUrl() != oldSource);

        QVERIFY(other.remove(a));
        QTRY_COMPARE(store()->property("count").toInt(), 2);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(resets.count(), 0);
    }

    // Several changes at once, as a poll may find them: the rows end in the store's order,
    // each step of the way as a view can follow it (the model tester checks every signal).
    void manyChangesAtOnce()
    {
        QVERIFY(createRoot());
        PassStore other;
        QVERIFY2(other.open(m_dir->path()), qPrintable(other.errorString()));
        // Serials 0 to 11 exist at the start, while the picks below go from 0 to 23, so the rounds
        // meet known passes as well as new ones.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(other.addData(package(QString::number(i))).outcome, PassStore::Added);
        // A fixed seed gives the same series of changes on every run, so a failure can be
        // repeated.
        QRandomGenerator random(42);
        QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy moved(model(), &QAbstractItemModel::rowsMoved);
        QSignalSpy removed(model(), &QAbstractItemModel::rowsRemoved);
        for (int round = 0; round < 10; ++round) {
            for (int change = 0; change < 5; ++change) {
                const int pick = int(random.bounded(24));
                const QString serial = QString::number(pick);
                // Picks 0, 5, 10, 15 and 20 remove. The first three exist at the start and can go
                // once; 15 and 20 are never added, so find() returns an invalid entry for them and
                // there is nothing to remove.
                if (pick % 5 == 0) {
                    const Tessera::PassStoreEntry entry =
                            other.find(QStringLiteral("pass.test.model"), serial);
                    if (entry.isValid())
                        QVERIFY(other.remove(entry.id()));
                } else {
                    // Replaced: to the top; voided: to the end; with a date to come: first.
                    QJsonObject members{ { QStringLiteral("description"),
                                           QStringLiteral("round %1").arg(round) } };
                    // Picks 1, 6, 11, 16 and 21 become voided; 2, 7, 12, 17 and 22 get a date a
                    // day ahead. Adding the pick in seconds keeps the dates apart: 2 gives 86402 s
                    // and 7 gives 86407 s, so their order does not hang on a tie.
                    if (pick % 5 == 1)
                        members.insert(QStringLiteral("voided"), true);
                    else if (pick % 5 == 2)
                        members.insert(QStringLiteral("relevantDate"), isoNow(24 * 3600 + pick));
                    // A pick may be new, known, or repeated within the round with the same
                    // content, so more than one outcome is right here; a refusal is not among
                    // them.
                    QVERIFY(other.addData(package(serial, members)).outcome != PassStore::Refused);
                }
            }
            // Reads the folder at once instead of waiting for the poll, so the model has to take
            // the round's changes in one go. The first refresh also brings in the twelve passes
            // added above.
            QMetaObject::invokeMethod(store(), "refresh");
            QVector<qint64> expected;
            for (const Tessera::PassStoreEntry &entry : other.passes())
                expected.append(entry.id());
            QVector<qint64> shown;
            QVector<qint64> madeFor;
            for (int row = 0; row < store()->property("count").toInt(); ++row) {
                shown.append(rolesOf(row).value(QStringLiteral("id")).toLongLong());
                // An item sets madeFor once, when it is completed, while its id role follows the
                // model. If a move were announced wrongly, a row could show the right id in an
                // item made for another pass; this comparison catches that, the one of ids alone
                // would not.
                madeFor.append(itemAt(row)->property("madeFor").toLongLong());
            }
            QCOMPARE(shown, expected);
            QCOMPARE(madeFor, expected);
        }
        QCOMPARE(resets.count(), 0);
        // Guards the test itself: the random rounds must really have led to insertions, moves and
        // removals, or the checks above would have proved little.
        QVERIFY(inserted.count() > 0 && moved.count() > 0 && removed.count() > 0);
    }

    // A stored pass for the card: from pass(), owned by the engine, and through a PassLoader.
    void storedPass()
    {
        QVERIFY(createRoot());
        const qint64 id = add(package(QStringLiteral("A"))).value(QStringLiteral("id")).toLongLong();

        // Reads the pass as C++ does, through the invokable method. Tessera::Pass must be known to
        // the meta-object system under that name for the return value to arrive.
        Tessera::Pass *pass = nullptr;
        QVERIFY(QMetaObject::invokeMethod(store(), "pass", Q_RETURN_ARG(Tessera::Pass *, pass),
                                          Q_ARG(qint64, id)));
        QVERIFY(pass);
        QCOMPARE(pass->property("organizationName").toString(), QStringLiteral("Org A"));
        QCOMPARE(QQmlEngine::objectOwnership(pass), QQmlEngine::JavaScriptOwnership);
        // JavaScriptOwnership lets the QML collector free a pass that script holds. No script has
        // seen this one, so the test frees it itself.
        delete pass;

        QQmlComponent component(&m_engine);
        // The binding goes through the loader's pass and falls back to an empty string, so it
        // holds while nothing is loaded and after a failed load.
        component.setData("import Tessera 1.0\nPassLoader {\n"
                          "  property string organization: pass ? pass.organizationName : ''\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> loader(component.create());
        QVERIFY2(loader, qPrintable(component.errorString()));
        const QUrl source = rolesOf(0).value(QStringLiteral("source")).toUrl();
        // The load completes within the property write, so the binding can be read on the next
        // line without waiting.
        loader->setProperty("source", source);
        QCOMPARE(loader->property("organization").toString(), QStringLiteral("Org A"));
        QVERIFY(!loader->property("passId").toString().isEmpty()); // its images are served

        // The fragment of the URL selects the pass within the store. Changing just that keeps the
        // store right and asks for an id that is not in it, which must clear the old pass and give
        // a reason.
        QUrl missing = source;
        missing.setFragment(QStringLiteral("999"));
        loader->setProperty("source", missing);
        QCOMPARE(loader->property("pass").value<QObject *>(), nullptr);
        QVERIFY(!loader->property("errorString").toString().isEmpty());

        // Once no model has the store open, its URLs load nothing: the loader opens no store.
        m_tester.reset();
        // The root owns the model and with it the open store. From here on store(), model() and
        // rows() may not be called, as they go through m_root.
        m_root.reset();
        loader->setProperty("source", QUrl());
        loader->setProperty("source", source);
        QVERIFY2(loader->property("errorString").toString().contains(QStringLiteral("PassStoreModel")),
                 qPrintable(loader->property("errorString").toString()));
    }

    void damagedStore()
    {
        // The database is put in place before the model exists, so the model meets the damage when
        // it opens the store.
        QFile file(m_dir->filePath(QStringLiteral("passes.sqlite")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray garbage = TesseraTest::randomBytes(8192, 7);
        file.write(garbage);
        file.close();
        // Succeeds even so: a damaged store is reported through the model's properties and does
        // not keep the QML scene from being created.
        QVERIFY(createRoot());
        QCOMPARE(store()->property("error").toInt(), int(PassStore::DamagedError));
        QVERIFY(m_root->property("damaged").toBool());
        QVERIFY(!store()->property("errorString").toString().isEmpty());
        QCOMPARE(store()->property("count").toInt(), 0);
        QCOMPARE(outcomeName(add(package(QStringLiteral("A")))), QStringLiteral("refused"));
        QMetaObject::invokeMethod(store(), "refresh");
        // Refreshing must not clear the error or make the store look empty and usable; the damage
        // is still there.
        QCOMPARE(store()->property("error").toInt(), int(PassStore::DamagedError));
        // The file must be byte for byte what was written, after the open, the refused add and the
        // refresh. The store may not replace a damaged database by an empty one, since something
        // might still be recovered from it.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), garbage);
    }

    void directories_data()
    {
        QTest::addColumn<QString>("directory"); // "@" for the temporary folder
        QTest::addColumn<QString>("opened"); // below the temporary folder
        QTest::newRow("folder path") << QStringLiteral("@/passes") << QStringLiteral("passes");
        QTest::newRow("file URL") << QStringLiteral("file://@/passes") << QStringLiteral("passes");
        // Without a directory, the store that Tessera's programs share.
        QTest::newRow("empty") << QString() << QStringLiteral("data/tessera/passes");
    }

    void directories()
    {
        QFETCH(QString, directory);
        QFETCH(QString, opened);
        // The shared store lies under XDG_DATA_HOME. Pointing that into the temporary folder keeps
        // the "empty" row away from the passes of whoever runs the test.
        const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));
        // The replacement is a no-op for the empty directory, which reaches the model still empty.
        // The result is kept instead of checked here, because a failing QVERIFY would return
        // before the environment is restored.
        const bool created = createRoot(directory.replace(QLatin1Char('@'), m_dir->path()));
        if (oldDataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome);
        QVERIFY(created);
        QCOMPARE(store()->property("error").toInt(), int(PassStore::NoError));
        const qint64 id = add(package(QStringLiteral("A"))).value(QStringLiteral("id")).toLongLong();
        PassStore other;
        // Finding the id through a store opened on the expected folder proves where the model put
        // the pass; the model's own answer would not.
        QVERIFY(other.open(m_dir->filePath(opened)));
        QVERIFY(other.entry(id).isValid());
    }

    // updateAll() through the test web service: a new version stored and shown in its row
    // with its notification, a refused token recorded in the row's update state, a pass
    // without a web service left out; the rows change in place, never reset.
    void updates()
    {
        TesseraTest::TestWebServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(createRoot());
        // The server's certificate comes from its own test authority, so the model has to trust
        // that before an update is asked for.
        QVERIFY(trustServer(server));
        const QString token = QStringLiteral("model-token-0123456789");
        const qint64 a =
                add(updatablePackage(QStringLiteral("A"), server.url(), QStringLiteral("10%")))
                        .value(QStringLiteral("id"))
                        .toLongLong();
        const qint64 b =
                add(updatablePackage(QStringLiteral("B"), server.url(), QStringLiteral("10%")))
                        .value(QStringLiteral("id"))
                        .toLongLong();
        const qint64 c = add(package(QStringLiteral("C"))).value(QStringLiteral("id")).toLongLong();
        const QString type = QStringLiteral("pass.test.model");
        // The server holds a newer A under the token that the stored pass carries, and a newer B
        // under a different one. A's request is therefore answered with the new version and B's is
        // refused.
        server.putPass(type, QStringLiteral("A"),
                       updatablePackage(QStringLiteral("A"), server.url(), QStringLiteral("50%")),
                       token);
        server.putPass(type, QStringLiteral("B"),
                       updatablePackage(QStringLiteral("B"), server.url(), QStringLiteral("50%")),
                       QStringLiteral("another-token-0123456789"));
        QVERIFY(rolesOf(indexOf(a)).value(QStringLiteral("updatable")).toBool());
        QVERIFY(!rolesOf(indexOf(c)).value(QStringLiteral("updatable")).toBool());
        QVERIFY(!rolesOf(indexOf(a)).value(QStringLiteral("lastUpdateCheck")).toDateTime().isValid());

        // The model's C++ class is not included here; it is known as a QObject, so its signals are
        // named by the string form with exact argument types.
        QSignalSpy notifications(store(), SIGNAL(notification(qint64, QString)));
        QSignalSpy finished(store(), SIGNAL(updateFinished(qint64, int, QString)));
        QSignalSpy updating(store(), SIGNAL(updatingChanged()));
        QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
        // A second of slack, so that a time stored with less precision than this clock still
        // compares as later.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        int queued = 0;
        QVERIFY(QMetaObject::invokeMethod(store(), "updateAll", Q_RETURN_ARG(int, queued)));
        // A and B have a web service and are queued; C has none and is not counted.
        QCOMPARE(queued, 2);
        QVERIFY(store()->property("updating").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 20000);
        QVERIFY(!store()->property("updating").toBool());
        // Once to true and once to false for the whole run, not once for each pass, so that a busy
        // indicator does not flicker.
        QCOMPARE(updating.count(), 2);

        QCOMPARE(notifications.count(), 1);
        QCOMPARE(notifications.first().at(0).toLongLong(), a);
        QCOMPARE(notifications.first().at(1).toString(), QStringLiteral("Offer now 50%"));
        QHash<qint64, QString> outcomes;
        // The arguments are the id, the outcome and an error text. The two may finish in either
        // order, so the outcomes are gathered by id; the text must be empty for A, which
        // succeeded, and filled for B.
        for (const QList<QVariant> &done : finished) {
            outcomes.insert(done.at(0).toLongLong(),
                            callRoot("updateOutcomeName", done.at(1)).toString());
            QCOMPARE(done.at(2).toString().isEmpty(), done.at(0).toLongLong() == a);
        }
        QCOMPARE(outcomes.value(a), QStringLiteral("updated"));
        QCOMPARE(outcomes.value(b), QStringLiteral("failed"));

        const QVariantMap updated = rolesOf(indexOf(a));
        QVERIFY(updated.value(QStringLiteral("hasPreviousVersion")).toBool());
        QVERIFY(!updated.value(QStringLiteral("updating")).toBool());
        QVERIFY(updated.value(QStringLiteral("lastUpdateCheck")).toDateTime() >= before);
        QCOMPARE(updated.value(QStringLiteral("updateError")).toString(), QString());
        // pass() hands over a new object that no script holds, so the unique_ptr frees it.
        std::unique_ptr<Tessera::Pass> stored(storedPass(a));
        QVERIFY(stored);
        // value(0) gives a default field when the list is empty, so a pass without primary fields
        // fails the comparison and does not crash the test.
        QCOMPARE(stored->primaryFields().value(0).value().toString(), QStringLiteral("50%"));
        const QVariantMap refused = rolesOf(indexOf(b));
        // A failed update leaves the stored pass as it was, so there is no earlier version, and
        // its error and next permitted time are shown in its row.
        QVERIFY(!refused.value(QStringLiteral("hasPreviousVersion")).toBool());
        QVERIFY(!refused.value(QStringLiteral("updateError")).toString().isEmpty());
        QVERIFY(refused.value(QStringLiteral("nextUpdateAllowed")).toDateTime() > before);
        QCOMPARE(resets.count(), 0);

        // Left alone after its failure, B is not asked again; nor is C ever.
        QVERIFY(QMetaObject::invokeMethod(store(), "updateAll", Q_RETURN_ARG(int, queued)));
        // A may be asked for again, so the run has to end before the requests are looked at.
        QTRY_VERIFY(!store()->property("updating").toBool());
        // Starts as true, so that the check below passes only if update() really returned false.
        bool asked = true;
        QVERIFY(QMetaObject::invokeMethod(store(), "update", Q_RETURN_ARG(bool, asked),
                                          Q_ARG(qint64, c)));
        QVERIFY(!asked);
        for (const TesseraTest::TestWebServer::Request &request : server.requests())
            QVERIFY2(!request.path.endsWith(QLatin1String("/C")), qPrintable(request.path));
    }

    // cancelUpdates() ends a request that the server holds: it finishes as failed at once.
    void cancelUpdates()
    {
        TesseraTest::TestWebServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(createRoot());
        QVERIFY(trustServer(server));
        const qint64 a =
                add(updatablePackage(QStringLiteral("A"), server.url(), QStringLiteral("10%")))
                        .value(QStringLiteral("id"))
                        .toLongLong();
        const QString type = QStringLiteral("pass.test.model");
        server.putPass(type, QStringLiteral("A"),
                       updatablePackage(QStringLiteral("A"), server.url(), QStringLiteral("50%")),
                       QStringLiteral("model-token-0123456789"));
        // The answer would come after 30 seconds, far beyond the 5 that the test waits for the
        // end. A finish within that time is therefore the work of the cancellation.
        TesseraTest::TestWebServer::Behaviour slow;
        slow.delayMs = 30000;
        server.setPassBehaviour(type, QStringLiteral("A"), slow);

        QSignalSpy finished(store(), SIGNAL(updateFinished(qint64, int, QString)));
        bool asked = false;
        QVERIFY(QMetaObject::invokeMethod(store(), "update", Q_RETURN_ARG(bool, asked),
                                          Q_ARG(qint64, a)));
        QVERIFY(asked);
        // The role must turn true while the request is under way, and false again below; a view
        // shows its progress from this.
        QTRY_VERIFY(rolesOf(indexOf(a)).value(QStringLiteral("updating")).toBool());
        QTRY_VERIFY(!server.requests().isEmpty()); // the server holds it
        QVERIFY(QMetaObject::invokeMethod(store(), "cancelUpdates"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QCOMPARE(callRoot("updateOutcomeName", finished.first().at(1)).toString(),
                 QStringLiteral("failed"));
        QVERIFY(!store()->property("updating").toBool());
        QVERIFY(!rolesOf(indexOf(a)).value(QStringLiteral("updating")).toBool());
        // Cancelling stores nothing: had the new version been taken, the old one would now be kept
        // as the previous.
        QVERIFY(!rolesOf(indexOf(a)).value(QStringLiteral("hasPreviousVersion")).toBool());
    }

private:
    // What follows are helpers, not slots, so QTest does not run them, even where they overload
    // the name of a test, as add() and storedPass() do.
    bool createRoot() { return createRoot(m_dir->path()); }

    // The model trusts the server's authority, from a PEM file as an application's would be.
    bool trustServer(const TesseraTest::TestWebServer &server)
    {
        const QString fileName = m_dir->filePath(QStringLiteral("ca.pem"));
        QFile file(fileName);
        // A short write counts as a failure, so that a cut PEM file is not taken for a model that
        // refuses good certificates.
        if (!file.open(QIODevice::WriteOnly) || file.write(server.caPem()) != server.caPem().size())
            return false;
        file.close();
        bool added = false;
        QMetaObject::invokeMethod(store(), "addCaCertificates", Q_RETURN_ARG(bool, added),
                                  Q_ARG(QUrl, QUrl::fromLocalFile(fileName)));
        return added;
    }

    // Returns null when the call fails. The caller owns the object.
    Tessera::Pass *storedPass(qint64 id) const
    {
        Tessera::Pass *pass = nullptr;
        QMetaObject::invokeMethod(store(), "pass", Q_RETURN_ARG(Tessera::Pass *, pass),
                                  Q_ARG(qint64, id));
        return pass;
    }

    // Builds the scene on the directory and attaches the tester. It returns false with the QML
    // errors printed if the scene cannot be created; a store that fails to open is no reason for
    // false. The other helpers need a root made here.
    bool createRoot(const QString &directory)
    {
        auto component = std::make_unique<QQmlComponent>(&m_engine);
        component->setData(rootQml, QUrl());
        // Creation is split in two so that the directory is set before the bindings are first
        // evaluated and the components completed. With a plain create() the model would start with
        // an empty directory, which stands for the shared store.
        m_root.reset(component->beginCreate(m_engine.rootContext()));
        if (!m_root) {
            qWarning() << component->errorString();
            return false;
        }
        m_root->setProperty("directory", directory);
        component->completeCreate();
        // Attached last, it checks the model's consistency at every later signal and reports a
        // breach as a failure of the running test.
        m_tester = std::make_unique<QAbstractItemModelTester>(
                model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        return true;
    }

    QObject *store() const { return m_root->property("store").value<QObject *>(); }
    // The model object itself is the item model. The cast gives null if the property held
    // something else.
    QAbstractItemModel *model() const { return qobject_cast<QAbstractItemModel *>(store()); }
    QObject *rows() const { return m_root->property("rows").value<QObject *>(); }

    // Writes the content as a file beside the store's own and adds it by URL. The default name is
    // reused, so a second call overwrites the first file; passes added earlier have to live on in
    // the store without it. Returns an empty map when the file cannot be written.
    QVariantMap add(const QByteArray &content, const QString &name = QStringLiteral("file.pkpass"))
    {
        const QString fileName = m_dir->filePath(QStringLiteral("in-") + name);
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        // Closing flushes the buffer. Without it the model might read a file that is still empty
        // or cut short.
        file.close();
        return add(QUrl::fromLocalFile(fileName));
    }

    QVariantMap add(const QUrl &url)
    {
        QVariantMap result;
        QMetaObject::invokeMethod(store(), "add", Q_RETURN_ARG(QVariantMap, result), Q_ARG(QUrl, url));
        return result;
    }

    QQuickItem *itemAt(int row) const
    {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(rows(), "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
        return item;
    }

    // Reads the object that the delegate binds to its roles, so a value arrives here just when the
    // model has signalled its change. A row without an item, such as -1, gives an empty map, and
    // the comparison fails without a crash.
    QVariantMap rolesOf(int row) const
    {
        const QQuickItem *item = itemAt(row);
        return item ? item->property("roles").toMap() : QVariantMap();
    }

    // Gives -1 for an id that is not among the rows, and also when the call itself fails.
    int indexOf(qint64 id) const
    {
        int row = -1;
        QMetaObject::invokeMethod(store(), "indexOf", Q_RETURN_ARG(int, row), Q_ARG(qint64, id));
        return row;
    }

    // The naming is done in QML so that the test compares with the enum values as QML sees them.
    // Whatever is not one of the three successes is named "refused", and that includes an empty
    // map from a failed call.
    QString outcomeName(const QVariant &result) const
    {
        return callRoot("outcomeName", result).toString();
    }
    QString reasonName(const QVariant &reason) const
    {
        return callRoot("reasonName", reason).toString();
    }
    // Compares strictly with the enum member of that name on the QML type Pass. It takes two
    // arguments, so callRoot() does not fit.
    bool isPassStyle(const QVariant &type, const QString &name) const
    {
        QVariant returned;
        QMetaObject::invokeMethod(m_root.get(), "isPassStyle", Q_RETURN_ARG(QVariant, returned),
                                  Q_ARG(QVariant, type), Q_ARG(QVariant, name));
        return returned.toBool();
    }

    // A QML function without declared types takes and returns QVariant, so both sides must be
    // wrapped as that for invokeMethod() to find it. An invalid QVariant comes back when it does
    // not.
    QVariant callRoot(const char *function, const QVariant &argument) const
    {
        QVariant returned;
        QMetaObject::invokeMethod(m_root.get(), function, Q_RETURN_ARG(QVariant, returned),
                                  Q_ARG(QVariant, argument));
        return returned;
    }

    // Members are destroyed in reverse order: the tester before the model it watches, the scene
    // before the folder it has open, and the engine last, since the QML objects depend on it.
    QQmlEngine m_engine;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QObject> m_root;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// Runs the slots inside an application object, which Qt Quick items and the event loop behind the
// waits need. The moc file is included because the class with Q_OBJECT is declared in a source
// file, not in a header.
QTEST_MAIN(TestPassStoreModel)
#include "tst_passstoremodel.moc"
