// SPDX-License-Identifier: MIT
// tessera render: the PNG and PDF it writes, and its exit statuses.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// render() searches the arguments for exactly this string to place the command, so rows must pass
// it unchanged.
const QString sample = QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/boardingpass.pkpass");

} // namespace

// Runs the built tool as a separate process for each row and judges it by exit status, error
// output and the bytes it wrote. In the rows, status 2 goes with a command line that is refused, 1
// with a pass that cannot be read or an output that cannot be written.
class TestRenderCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void render_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("exitCode");
        // Width is matched exactly, height as a minimum. An invalid size on a successful row means
        // a PDF is expected.
        QTest::addColumn<QSize>("pngSize");

        QTest::newRow("front png")
                << QStringList{ sample } << QStringLiteral("card.png") << 0 << QSize(320, 420);
        // Both sides scale with the ratio: 320 x 3 = 960 and 420 x 3 = 1260.
        QTest::newRow("front png at ratio 3")
                << QStringList{ sample, QStringLiteral("--ratio"), QStringLiteral("3") }
                << QStringLiteral("card.png") << 0 << QSize(960, 1260);
        QTest::newRow("back png") << QStringList{ sample, QStringLiteral("--back") }
                                  << QStringLiteral("back.png") << 0 << QSize(320, 420);
        // The command goes in front of the sample, so this runs as --lang de render, then the
        // sample.
        QTest::newRow("options before the command")
                << QStringList{ QStringLiteral("--lang"), QStringLiteral("de"), sample }
                << QStringLiteral("card.png") << 0 << QSize(320, 420);
        QTest::newRow("pdf") << QStringList{ sample } << QStringLiteral("card.pdf") << 0 << QSize();
        QTest::newRow("png to a pipe")
                << QStringList{ sample, QStringLiteral("--ratio"), QStringLiteral("2") }
                << QStringLiteral("-") << 0 << QSize(640, 840);
        QTest::newRow("no output") << QStringList{ sample } << QString() << 2 << QSize();
        QTest::newRow("unknown extension")
                << QStringList{ sample } << QStringLiteral("card.gif") << 2 << QSize();
        QTest::newRow("back in a pdf") << QStringList{ sample, QStringLiteral("--back") }
                                       << QStringLiteral("card.pdf") << 2 << QSize();
        QTest::newRow("ratio 0") << QStringList{ sample, QStringLiteral("--ratio"), QStringLiteral("0") }
                                 << QStringLiteral("card.png") << 2 << QSize();
        QTest::newRow("ratio 4") << QStringList{ sample, QStringLiteral("--ratio"), QStringLiteral("4") }
                                 << QStringLiteral("card.png") << 2 << QSize();
        // The leading 2 alone would be a good ratio; the whole text has to be a number.
        QTest::newRow("ratio not a number")
                << QStringList{ sample, QStringLiteral("--ratio"), QStringLiteral("2x") }
                << QStringLiteral("card.png") << 2 << QSize();
        QTest::newRow("no file") << QStringList{} << QStringLiteral("card.png") << 2 << QSize();
        QTest::newRow("unknown language")
                << QStringList{ sample, QStringLiteral("--lang"), QStringLiteral("zz") }
                << QStringLiteral("card.png") << 2 << QSize();
        // A folder in place of a pass file: the command line is well formed, so the failure is 1
        // and not 2.
        QTest::newRow("not a pass") << QStringList{ QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR) }
                                    << QStringLiteral("card.png") << 1 << QSize();
        QTest::newRow("unwritable output")
                << QStringList{ sample } << QStringLiteral("no/such/folder/card.png") << 1 << QSize();
    }

    void render()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(int, exitCode);
        QFETCH(QSize, pngSize);

        QTemporaryDir dir;
        const bool toStandardOutput = output == QLatin1String("-");
        // The dash must reach the tool as it is, not as a file name inside the temporary folder.
        const QString outputPath = toStandardOutput ? output : dir.filePath(output);
        QStringList commandLine = arguments;
        // Rows without the sample get the command at the front, index 0.
        const int commandAt = commandLine.indexOf(sample) >= 0 ? commandLine.indexOf(sample) : 0;
        commandLine.insert(commandAt, QStringLiteral("render"));
        if (!output.isEmpty())
            commandLine << QStringLiteral("-o") << outputPath;

        QProcess tool;
        tool.start(QStringLiteral(TESSERA_TOOL_PATH), commandLine);
        // Also false if the tool could not be started, so the exit code is not read from a process
        // that never ran. Waiting collects the output in QProcess's buffers, which are read
        // afterwards.
        QVERIFY(tool.waitForFinished(60000));
        const QByteArray errors = tool.readAllStandardError();
        QCOMPARE(tool.exitCode(), exitCode);
        if (exitCode != 0) {
            QVERIFY2(errors.contains("tessera: "), errors.constData());
            // With no output name the path is the temporary folder itself, which does exist, so
            // that row skips the check. Otherwise a failed run must leave no file behind.
            QVERIFY(output.isEmpty() || !QFile::exists(outputPath));
            QCOMPARE(tool.readAllStandardOutput(), QByteArray());
            return;
        }
        QFile written(outputPath);
        // For the dash the test stops at the first operand, and no file is opened.
        QVERIFY(toStandardOutput || written.open(QIODevice::ReadOnly));
        const QByteArray bytes = toStandardOutput ? tool.readAllStandardOutput() : written.readAll();
        if (pngSize.isValid()) {
            // Bytes that are not a PNG give a null image of width 0, which fails the width
            // comparison.
            const QImage image = QImage::fromData(bytes, "PNG");
            QCOMPARE(image.width(), pngSize.width());
            QVERIFY(image.height() >= pngSize.height());
        } else {
            QVERIFY(bytes.startsWith("%PDF-"));
        }
    }
};

// The drawing happens in the tool's own process; decoding an image here needs no GUI application.
QTEST_GUILESS_MAIN(TestRenderCommand)
#include "tst_rendercommand.moc"
