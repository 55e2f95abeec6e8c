// The open-addressing index that directories and catalogues find their items by: every item
// found at its own position, names it does not hold missed, across the sizes where the
// table grows, with and without room reserved ahead.
#include "nameindex_p.h"

#include <QStringList>
#include <QTest>

using namespace Tessera;

class TestNameIndex : public QObject
{
    Q_OBJECT

private slots:
    void findsEveryItem_data();
    void findsEveryItem();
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
        index.insert(names.last(), i);
    }
    for (int i = 0; i < count; ++i)
        QCOMPARE(index.find(names.at(i), nameAt), i);
    QCOMPARE(index.find(QStringLiteral("icon@x.png"), nameAt), -1);
    QCOMPARE(index.find(QString(), nameAt), -1);
    QCOMPARE(index.find(QStringLiteral("icon@%1x.png").arg(count), nameAt), -1);
}

QTEST_GUILESS_MAIN(TestNameIndex)
#include "tst_nameindex.moc"
