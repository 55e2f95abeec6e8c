// SPDX-License-Identifier: MIT
// The QML module's image provider: the density it picks for a requested size, a denser image
// where the package lacks the one asked for, and palette images scaled without harm.

#include "packagebuilder.h"
#include "passimageprovider.h"
#include "passregistry.h"

#include <Tessera/pass.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QTest>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// A PNG of @p size in one colour: palette with a transparency chunk, or 32-bit.
QByteArray png(const QSize &size, QRgb color, bool palette)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    if (palette)
        image = image.convertToFormat(QImage::Format_Indexed8, { qRgba(0, 0, 0, 0), color });
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestPassImageProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void images_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("density");
        const QStringList allThree{ QStringLiteral("logo.png"), QStringLiteral("logo@2x.png"),
                                    QStringLiteral("logo@3x.png") };
        QTest::newRow("no size: the densest") << allThree << QSize() << QSize(300, 150) << 3.0;
        QTest::newRow("1x width") << allThree << QSize(100, 50) << QSize(100, 50) << 1.0;
        QTest::newRow("2x width") << allThree << QSize(200, 100) << QSize(200, 100) << 2.0;
        QTest::newRow("only 3x, 1x width") << QStringList{ QStringLiteral("logo@3x.png") }
                                           << QSize(100, 50) << QSize(100, 50) << 3.0;
        QTest::newRow("only 2x and 3x, 2x width")
                << QStringList{ QStringLiteral("logo@2x.png"), QStringLiteral("logo@3x.png") }
                << QSize(200, 100) << QSize(200, 100) << 2.0;
        QTest::newRow("only 3x, no size") << QStringList{ QStringLiteral("logo@3x.png") } << QSize()
                                          << QSize(300, 150) << 3.0;
    }

    // The image comes from the density the requested width needs, the nearest denser one when
    // the package has none at or below it, scaled to the size asked for; palette images too.
    void images()
    {
        QFETCH(QStringList, files);
        QFETCH(QSize, requested);
        QFETCH(QSize, size);
        QFETCH(qreal, density);
        for (const bool palette : { false, true }) {
            PackageBuilder builder;
            builder.addPassJson(passJsonOfStyle(QStringLiteral("generic")));
            // The 1x logo is 100 x 50; each density has its own colour.
            const QRgb colors[] = { qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200) };
            for (const QString &file : files) {
                const int n = file.contains(QLatin1String("@3x")) ? 3
                        : file.contains(QLatin1String("@2x"))     ? 2
                                                                  : 1;
                builder.addFile(file, png(QSize(100 * n, 50 * n), colors[n - 1], palette));
            }
            const std::unique_ptr<Pass> pass(Pass::fromData(builder.build()));
            QVERIFY(pass);
            const QString id = PassRegistry::add(pass.get());
            PassImageProvider provider;
            QSize reported;
            const QImage image =
                    provider.requestImage(id + QLatin1String("/logo"), &reported, requested);
            PassRegistry::remove(id);
            QCOMPARE(image.size(), size);
            QCOMPARE(reported, size);
            QCOMPARE(image.devicePixelRatio(), density);
            // The colour of the density used, whatever rounding scaling did.
            const QRgb shown = image.pixel(image.width() / 2, image.height() / 2);
            const QRgb expected = colors[int(density) - 1];
            QVERIFY2(qAbs(qRed(shown) - qRed(expected)) + qAbs(qGreen(shown) - qGreen(expected))
                                     + qAbs(qBlue(shown) - qBlue(expected))
                             <= 12,
                     qPrintable(QColor(shown).name()));
        }
    }
};

QTEST_MAIN(TestPassImageProvider)
#include "tst_passimageprovider.moc"
