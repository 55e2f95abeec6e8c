// SPDX-License-Identifier: MIT
// Makes the thumbnail a file manager shows for a pass package or bundle: the card's front,
// its larger side SIZE pixels, as a PNG whose corners stay transparent.
//
//     tessera-thumbnailer -s SIZE INPUT OUTPUT
//
// INPUT is a path or a file:// URI. A bundle shows its first pass that opens. The program
// needs no display, and it stops itself when a package takes too long or too much memory:
// it runs for every file a user merely looks at.

#include <Tessera/pass.h>
#include <Tessera/passbundle.h>
#include <Tessera/passreader.h>
#include <Tessera/passrenderer.h>

#include <commandlineanswer.h>

#include <QBuffer>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QUrl>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace {

enum ExitStatus {
    ExitSuccess = 0,
    ExitFailure = 1, // no thumbnail: the input is no pass, or it cannot be drawn or written
    ExitUsage = 2,
    ExitTimeout = 3,
};

// The sizes thumbnail folders use are 128 to 1024; a little room on either side.
constexpr int minimumSize = 16;
constexpr int maximumSize = 2048;

// Far above what a real pass needs (a tenth of a second, some 30 MiB); a package made to
// exhaust the reader's own bounds still ends within them.
constexpr std::chrono::seconds wallClockLimit(20);
constexpr rlim_t cpuSecondsLimit = 15;
constexpr rlim_t addressSpaceLimit = rlim_t(2) << 30; // Qt and its plugins map much they never touch

// The card's own rounding in points, and the least the thumbnail's has in pixels.
constexpr qreal cardCornerRadius = 10;
constexpr qreal minimumCornerRadius = 5;

void fail(const char *format, const QString &argument = QString())
{
    std::fputs("tessera-thumbnailer: ", stderr);
    std::fprintf(stderr, format, argument.toLocal8Bit().constData());
    std::fputc('\n', stderr);
}

void limitResources()
{
    const rlimit cpu = { cpuSecondsLimit, cpuSecondsLimit + 1 };
    setrlimit(RLIMIT_CPU, &cpu);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The sanitizers reserve terabytes of address space for their shadow memory.
    const rlimit addressSpace = { addressSpaceLimit, addressSpaceLimit };
    setrlimit(RLIMIT_AS, &addressSpace);
#endif
    // The output is written whole at the end, so ending here leaves none behind.
    std::thread([] {
        std::this_thread::sleep_for(wallClockLimit);
        static const char message[] = "tessera-thumbnailer: out of time\n";
        (void)!write(STDERR_FILENO, message, sizeof message - 1);
        _exit(ExitTimeout);
    }).detach();
}

QString localPath(const QString &input)
{
    const QUrl url(input);
    return url.isLocalFile() ? url.toLocalFile() : input;
}

// The pass of a package, or the first one of a bundle that opens.
std::unique_ptr<Tessera::Pass> openPass(const QString &fileName, QString *error)
{
    Tessera::PassReader reader;
    std::unique_ptr<Tessera::Pass> pass(reader.readFile(fileName));
    if (pass)
        return pass;
    *error = reader.errorString();
    // Only an archive without pass.json may be a bundle: anything else is not read twice.
    if (reader.error() != Tessera::PassReader::MissingPassJsonError)
        return nullptr;

    Tessera::PassBundle bundle;
    if (!bundle.readFile(fileName))
        return nullptr;
    std::vector<std::unique_ptr<Tessera::Pass>> passes = bundle.takePasses();
    if (passes.empty())
        return nullptr;
    return std::move(passes.front());
}

// The card's front drawn straight at the thumbnail's size, its larger side @p size pixels,
// so that text and edges stay sharp, which scaling a drawn card down would blur. The pictures
// are taken at the ratio nearest above the scale.
QImage thumbnail(const Tessera::Pass *pass, int size)
{
    const QSizeF points = Tessera::PassRenderer(pass).size(Tessera::PassRenderer::Front);
    const qreal longest = qMax(points.width(), points.height());
    if (longest <= 0)
        return QImage();
    const qreal scale = size / longest;
    const QSize pixels =
            (points * scale).toSize().expandedTo(QSize(1, 1)).boundedTo(QSize(size, size));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    const Tessera::PassRenderer renderer(pass, qBound(qreal(1), std::ceil(scale), qreal(3)));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                           | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    renderer.paint(&painter, Tessera::PassRenderer::Front);
    painter.end();

    // Small thumbnails round the card a little more than the card does, so that their corner
    // pixels stay clear instead of holding a trace of the curve's antialiasing.
    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainterPath card;
    const qreal radius = qMax(cardCornerRadius * scale, minimumCornerRadius);
    card.addRoundedRect(QRectF(QPointF(0, 0), points * scale), radius, radius);
    painter.begin(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(card, Qt::black);
    painter.end();
    painter.begin(&image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    painter.end();
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("tessera-thumbnailer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSERA_THUMBNAILER_VERSION));

    const QCommandLineOption sizeOption(
            { QStringLiteral("s"), QStringLiteral("size") },
            QStringLiteral("The thumbnail's larger side in pixels (default 256)."),
            QStringLiteral("size"), QStringLiteral("256"));
    const auto addOptions = [&](QCommandLineParser &parser) {
        parser.setApplicationDescription(
                QStringLiteral("Writes the thumbnail of a wallet pass or bundle as PNG."));
        parser.addOption(sizeOption);
        parser.addPositionalArgument(
                QStringLiteral("input"),
                QStringLiteral("The .pkpass or .pkpasses file, a path or file:// URI."));
        parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The PNG file to write."));
    };
    QCommandLineParser parser;
    const int answered = Programs::answerCommandLine(parser, addOptions, argc, argv, ExitUsage);
    if (answered != Programs::runProgram)
        return answered;
    bool sizeIsNumber = false;
    const int size = parser.value(sizeOption).toInt(&sizeIsNumber);
    if (!sizeIsNumber || size < minimumSize || size > maximumSize) {
        fail("the size is a number of pixels from 16 to 2048, not \"%s\"", parser.value(sizeOption));
        return ExitUsage;
    }
    if (parser.positionalArguments().size() != 2) {
        fail("usage: tessera-thumbnailer -s SIZE INPUT OUTPUT");
        return ExitUsage;
    }
    const QString input = localPath(parser.positionalArguments().at(0));
    const QString output = localPath(parser.positionalArguments().at(1));

    limitResources();
    // Thumbnails are made in the background, where there may be no display at all.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString error;
    const std::unique_ptr<Tessera::Pass> pass = openPass(input, &error);
    if (!pass) {
        fail("%s", input + QStringLiteral(": ") + error);
        return ExitFailure;
    }
    const QImage image = thumbnail(pass.get(), size);

    // Encoded first, so that a failure leaves no file behind.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (image.isNull() || !writer.write(image)) {
        fail("%s: cannot draw the card", input);
        return ExitFailure;
    }
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
        fail("%s", output + QStringLiteral(": ") + file.errorString());
        return ExitFailure;
    }
    return ExitSuccess;
}
