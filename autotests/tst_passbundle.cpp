// SPDX-License-Identifier: MIT
// Bundles of passes: order, members that fail beside those that open, the bounds, and
// passes that outlive their bundle.

#include "packagebuilder.h"

#include <Tessera/pass.h>
#include <Tessera/passbundle.h>

#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// Only the serial number differs between packages, so a test can tell from the serials alone which
// passes came out and in what order. The same serial has to give the same bytes each time, because
// passesOutliveTheBundle() compares a pass with a package built afresh.
QByteArray passPackage(const QString &serial)
{
    return PackageBuilder()
            .addPassJson(passJsonOfStyle(QStringLiteral("eventTicket"),
                                         { { QStringLiteral("serialNumber"), serial } }))
            .build();
}

// Members go in as a list of pairs, not a map, because their order in the archive is part of what
// the tests check. The result is itself plain bytes, so one bundle can be made a member of
// another.
QByteArray bundleOf(const QVector<QPair<QString, QByteArray>> &members)
{
    PackageBuilder builder;
    for (const auto &member : members)
        builder.addFile(member.first, member.second);
    return builder.build();
}

// Gives the serials in the order of passes(), without sorting, so that comparing the list also
// checks the order. The pointers still belong to the bundle here.
QStringList serials(const PassBundle &bundle)
{
    QStringList list;
    // A const local keeps the range-for from detaching the implicitly shared vector.
    const QVector<Pass *> passes = bundle.passes();
    for (const Pass *pass : passes)
        list.append(pass->serialNumber());
    return list;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a partner ending in _data once per row
// of that partner's table.
class TestPassBundle : public QObject
{
    Q_OBJECT

private slots:
    void members_data();
    void members();
    void bundleErrors_data();
    void bundleErrors();
    void passesOutliveTheBundle();
    void readAgainReplaces();
};

void TestPassBundle::members_data()
{
    QTest::addColumn<QByteArray>("bundle");
    QTest::addColumn<QStringList>("serials");
    QTest::addColumn<QString>("failedMember"); // empty: none fails
    // Position among the members, counted from 0. It is -1 where no member fails, and members()
    // then returns before reading it.
    QTest::addColumn<int>("failedIndex");
    // Both error enums go through the table as int, which needs no metatype declaration; the test
    // casts the actual values to match.
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("readerError");

    const QByteArray one = passPackage(QStringLiteral("one"));
    const QByteArray two = passPackage(QStringLiteral("two"));
    const QByteArray three = passPackage(QStringLiteral("three"));
    // Sorting by name would put a.pkpass first and give "one", "two"; archive order gives "two",
    // "one". The upper-case suffix of the third must count as well.
    QTest::newRow("three passes in archive order")
            << bundleOf({ { QStringLiteral("b.pkpass"), two },
                          { QStringLiteral("a.pkpass"), one },
                          { QStringLiteral("c.PKPASS"), three } })
            << QStringList{ QStringLiteral("two"), QStringLiteral("one"), QStringLiteral("three") }
            << QString() << -1 << int(PassBundle::NoError) << int(PassReader::NoError);
    // Neither the text file nor the pass in a folder is a member. They must not show up as
    // failures either: members() expects 1 serial + 0 failures = 1 name.
    QTest::newRow("other files passed over")
            << bundleOf({ { QStringLiteral("read-me.txt"), "hello" },
                          { QStringLiteral("nested/x.pkpass"), one },
                          { QStringLiteral("two.pkpass"), two } })
            << QStringList{ QStringLiteral("two") } << QString() << -1 << int(PassBundle::NoError)
            << int(PassReader::NoError);
    // The broken member sits in the middle, so the row shows that reading goes on after a failure.
    // Its index is 1 because it keeps its place among the members, though it yields no pass.
    QTest::newRow("a member that is no archive")
            << bundleOf({ { QStringLiteral("one.pkpass"), one },
                          { QStringLiteral("junk.pkpass"), "not a zip" },
                          { QStringLiteral("two.pkpass"), two } })
            << QStringList{ QStringLiteral("one"), QStringLiteral("two") }
            << QStringLiteral("junk.pkpass") << 1 << int(PassBundle::InvalidPassError)
            << int(PassReader::NotZipArchiveError);
    // The inner bundle is a readable archive, so the reader gets as far as looking for pass.json
    // and misses it. Its own member "one" must not turn up among the serials.
    QTest::newRow("a bundle inside the bundle")
            << bundleOf({ { QStringLiteral("inner.pkpass"),
                            bundleOf({ { QStringLiteral("one.pkpass"), one } }) },
                          { QStringLiteral("two.pkpass"), two } })
            << QStringList{ QStringLiteral("two") } << QStringLiteral("inner.pkpass") << 0
            << int(PassBundle::InvalidPassError) << int(PassReader::MissingPassJsonError);
    // Both rows below start from this archive and alter one field of one member, so the untouched
    // member must still open.
    const QByteArray sound =
            bundleOf({ { QStringLiteral("one.pkpass"), one }, { QStringLiteral("two.pkpass"), two } });
    // Only the declared size changes, to 2 GiB less one byte; the data stays small. The bundle
    // itself refuses the member, hence no reader error.
    QTest::newRow("a member declaring more than a package may hold")
            << patchEntry(sound, QStringLiteral("one.pkpass"), ZipField::UncompressedSize, 0x7fffffffu)
            << QStringList{ QStringLiteral("two") } << QStringLiteral("one.pkpass") << 0
            << int(PassBundle::MemberTooLargeError) << int(PassReader::NoError);
    // The checksum no longer matches the content, while the member's name and sizes stay as they
    // were. This counts as damage to the bundle's archive, not as an invalid pass.
    QTest::newRow("a member failing its checks")
            << patchEntry(sound, QStringLiteral("two.pkpass"), ZipField::Crc, 0x12345678u)
            << QStringList{ QStringLiteral("one") } << QStringLiteral("two.pkpass") << 1
            << int(PassBundle::DamagedArchiveError) << int(PassReader::NoError);

    // Five members declaring 60 MiB each: four fit in the bundle's bound, the fifth does not.
    QByteArray declaringMuch = bundleOf({ { QStringLiteral("m0.pkpass"), one },
                                          { QStringLiteral("m1.pkpass"), one },
                                          { QStringLiteral("m2.pkpass"), one },
                                          { QStringLiteral("m3.pkpass"), one },
                                          { QStringLiteral("m4.pkpass"), one } });
    // 60u << 20 is 62914560 bytes. The sums run 60, 120, 180, 240 and 300 MiB, so the row needs a
    // total bound of at least 240 and below 300 MiB.
    for (int i = 0; i < 5; ++i)
        declaringMuch = patchEntry(declaringMuch, QStringLiteral("m%1.pkpass").arg(i),
                                   ZipField::UncompressedSize, 60u << 20);
    // No serials are expected at all: the first four members fail too, as their real data is not
    // 60 MiB long. Only the last failure, m4 at index 4, is compared in detail.
    QTest::newRow("members past the total bound")
            << declaringMuch << QStringList() << QStringLiteral("m4.pkpass") << 4
            << int(PassBundle::BundleTooLargeError) << int(PassReader::NoError);
}

void TestPassBundle::members()
{
    QFETCH(QByteArray, bundle);
    QFETCH(QStringList, serials);
    QFETCH(QString, failedMember);
    QFETCH(int, failedIndex);
    QFETCH(int, error);
    QFETCH(int, readerError);

    PassBundle passes;
    // Reading succeeds even when every member fails, as in the last row. Failures of members are
    // reported through memberErrors() and leave the bundle's own error at NoError.
    QVERIFY(passes.readData(bundle));
    QCOMPARE(passes.error(), PassBundle::NoError);
    // The fetched variable hides the helper of the same name, so the call needs the leading "::".
    QCOMPARE(::serials(passes), serials);
    const QVector<PassBundle::MemberError> failures = passes.memberErrors();
    // Every member has its name in archive order, whether it opened or not.
    const QStringList names = passes.memberNames();
    QCOMPARE(names.size(), serials.size() + failures.size());
    // The index of a failure refers to memberNames(), not to passes(). An index out of range makes
    // value() return an empty string, so the comparison fails instead of the access asserting.
    for (const PassBundle::MemberError &failure : failures)
        QCOMPARE(names.value(failure.index), failure.memberName);
    if (failedMember.isEmpty()) {
        QVERIFY(failures.isEmpty());
        return;
    }
    QVERIFY(!failures.isEmpty());
    // The last failure is the one the table describes, since a row may have earlier ones: in the
    // total-bound row m0 to m3 fail before m4.
    const PassBundle::MemberError &failure = failures.last();
    QCOMPARE(failure.memberName, failedMember);
    QCOMPARE(failure.index, failedIndex);
    QCOMPARE(int(failure.error), error);
    QCOMPARE(int(failure.readerError), readerError);
    QVERIFY(!failure.errorString.isEmpty());
}

void TestPassBundle::bundleErrors_data()
{
    QTest::addColumn<QByteArray>("bundle");
    QTest::addColumn<int>("error");

    QTest::newRow("not an archive") << QByteArray("plain text") << int(PassBundle::NotZipArchiveError);
    // A pass is itself a valid archive, so it opens, but it holds no .pkpass entry. The error must
    // therefore differ from the one for plain text.
    QTest::newRow("a single pass, no members")
            << passPackage(QStringLiteral("one")) << int(PassBundle::NoPassesError);
    PackageBuilder many;
    const QByteArray tiny = "x";
    // The loop includes 100, so it adds p0 to p100, which makes 101 members. None of them is a
    // pass, yet the count has to be reported for the whole bundle, not as 101 separate failures.
    for (int i = 0; i <= 100; ++i)
        many.addFile(QStringLiteral("p%1.pkpass").arg(i), tiny, PackageBuilder::Stored);
    QTest::newRow("101 members") << many.build() << int(PassBundle::TooManyPassesError);
}

void TestPassBundle::bundleErrors()
{
    QFETCH(QByteArray, bundle);
    QFETCH(int, error);

    PassBundle passes;
    QVERIFY(!passes.readData(bundle));
    QCOMPARE(int(passes.error()), error);
    QVERIFY(!passes.errorString().isEmpty());
    QVERIFY(passes.passes().isEmpty());
}

void TestPassBundle::passesOutliveTheBundle()
{
    // Declared outside the inner block, so the passes are still there once the bundle is
    // destroyed.
    std::vector<std::unique_ptr<Pass>> taken;
    {
        PassBundle bundle;
        QVERIFY(bundle.readData(
                bundleOf({ { QStringLiteral("one.pkpass"), passPackage(QStringLiteral("one")) } })));
        // Ownership moves to the caller, and the bundle must keep no pointers to the passes it
        // gave away.
        taken = bundle.takePasses();
        QVERIFY(bundle.passes().isEmpty());
    }
    // QCOMPARE wants both sides of one type, hence size_t(1).
    QCOMPARE(taken.size(), size_t(1));
    QCOMPARE(taken.front()->serialNumber(), QStringLiteral("one"));
    // The raw package must also be readable after the bundle and its input bytes are gone.
    QCOMPARE(taken.front()->rawData(), passPackage(QStringLiteral("one")));
}

void TestPassBundle::readAgainReplaces()
{
    PassBundle bundle;
    // The first read leaves one pass and one member error, so that the failing read below has both
    // to clear.
    QVERIFY(bundle.readData(
            bundleOf({ { QStringLiteral("one.pkpass"), passPackage(QStringLiteral("one")) },
                       { QStringLiteral("junk.pkpass"), "junk" } })));
    QCOMPARE(bundle.memberErrors().size(), 1);
    // A read that fails before it sees any archive must still drop the earlier results, or callers
    // would see old passes beside a new error.
    QVERIFY(!bundle.readFile(QStringLiteral("/nonexistent/bundle.pkpasses")));
    QCOMPARE(bundle.error(), PassBundle::FileError);
    QVERIFY(bundle.passes().isEmpty());
    QVERIFY(bundle.memberErrors().isEmpty());
}

QTEST_MAIN(TestPassBundle)

#include "tst_passbundle.moc"
