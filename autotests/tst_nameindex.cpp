// SPDX-License-Identifier: MIT
// The open-addressing index that directories and catalogues find their items by: every item
// found at its own position, names it does not hold missed, across the sizes where the
// table grows, with and without room reserved ahead; and names made to collide under Qt's
// own string hash spread over the index's.
#include "archive/nameindex_p.h"

#include <QSet>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Tessera;

namespace {

// CRC32C of eight little-endian bytes from a zero state, as the SSE 4.2 instruction that
// Qt's string hash uses computes it.
quint32 crc32c(quint64 word)
{
    quint32 crc = 0;
    for (int bit = 0; bit < 64; ++bit) {
        const quint32 in = quint32((word >> bit) & 1);
        crc = (crc >> 1) ^ ((0x82F63B78u) & (0u - ((crc ^ in) & 1u)));
    }
    return crc;
}

// A non-zero block of four UTF-16 units whose CRC32C is zero: CRC is linear, so two names of
// equal length that differ by such blocks hash alike under any seed. Found by elimination
// over the CRCs of the 64 single-bit blocks.
quint64 zeroCrcBlock()
{
    std::vector<std::pair<quint32, quint64>> basis; // (crc, block) with distinct leading bits
    for (int bit = 0; bit < 64; ++bit) {
        quint64 block = quint64(1) << bit;
        quint32 crc = crc32c(block);
        for (const auto &[basisCrc, basisBlock] : basis) {
            if ((crc ^ basisCrc) < crc) {
                crc ^= basisCrc;
                block ^= basisBlock;
            }
        }
        if (crc == 0)
            return block;
        basis.emplace_back(crc, block);
        std::sort(basis.begin(), basis.end(),
                  [](const auto &a, const auto &b) { return a.first > b.first; });
    }
    return 0;
}

QString unitsOf(quint64 block)
{
    QString text;
    for (int shift = 0; shift < 64; shift += 16)
        text.append(QChar(ushort(block >> shift)));
    return text;
}

} // namespace

class TestNameIndex : public QObject
{
    Q_OBJECT

private slots:
    void findsEveryItem_data();
    void findsEveryItem();
    void spreadsNamesThatCollideInQtsHash();
};

void TestNameIndex::findsEveryItem_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("reserved");

    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("one item") << 1 << 0;
    QTest::newRow("four items: the first table full to half") << 4 << 0;
    QTest::newRow("five items: the first growth") << 5 << 0;
    QTest::newRow("1000 items grown one by one") << 1000 << 0;
    QTest::newRow("1000 items, room for 1000") << 1000 << 1000;
    QTest::newRow("1000 items, room for 10") << 1000 << 10;
    QTest::newRow("100000 items, room for all") << 100000 << 100000;
}

void TestNameIndex::findsEveryItem()
{
    QFETCH(int, count);
    QFETCH(int, reserved);

    QStringList names;
    NameIndex index;
    index.reserve(reserved);
    const auto nameAt = [&names](int position) { return QStringView(names.at(position)); };
    for (int i = 0; i < count; ++i) {
        // Names that differ in one character only, as entries of a package do.
        names.append(QStringLiteral("icon@%1x.png").arg(i));
        QCOMPARE(index.find(names.last(), nameAt), -1);
        index.insertUnlessPresent(names.last(), i, nameAt);
    }
    for (int i = 0; i < count; ++i)
        QCOMPARE(index.find(names.at(i), nameAt), i);
    QCOMPARE(index.find(QStringLiteral("icon@x.png"), nameAt), -1);
    QCOMPARE(index.find(QString(), nameAt), -1);
    QCOMPARE(index.find(QStringLiteral("icon@%1x.png").arg(count), nameAt), -1);
}

void TestNameIndex::spreadsNamesThatCollideInQtsHash()
{
    const quint64 difference = zeroCrcBlock();
    QVERIFY(difference != 0);
    QCOMPARE(crc32c(difference), 0u);

    // 2^12 names of twelve blocks, each block either "abcd" or "abcd" with the difference.
    const quint64 base = 0x0064006300620061ULL;
    QStringList names;
    for (int choice = 0; choice < 4096; ++choice) {
        QString name;
        for (int block = 0; block < 12; ++block)
            name += unitsOf((choice >> block) & 1 ? base ^ difference : base);
        names.append(name);
    }
    const uint seed = uint(qGlobalQHashSeed());
    const uint qtHash = qHash(QStringView(names.first()), seed);
    if (qHash(QStringView(names.last()), seed) != qtHash)
        QSKIP("Qt's string hash on this machine is not CRC32C");
    QSet<uint> qtHashes;
    QSet<uint> ourHashes;
    for (const QString &name : std::as_const(names)) {
        qtHashes.insert(qHash(QStringView(name), seed));
        ourHashes.insert(NameIndex::hashOf(name));
    }
    QCOMPARE(qtHashes.size(), 1);
    QVERIFY2(ourHashes.size() > 4000, qPrintable(QString::number(ourHashes.size())));

    NameIndex index;
    const auto nameAt = [&names](int position) { return QStringView(names.at(position)); };
    for (int i = 0; i < names.size(); ++i)
        index.insertUnlessPresent(names.at(i), i, nameAt);
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(index.find(names.at(i), nameAt), i);
}

QTEST_GUILESS_MAIN(TestNameIndex)
#include "tst_nameindex.moc"
