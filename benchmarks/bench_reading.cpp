// SPDX-License-Identifier: MIT
// Reading a loaded pass: every property through the meta-object system against the same
// values through the C++ accessors, and an image load against QImage::fromData on the
// bytes of the same entry, and against libzip reading that entry from an archive already
// open plus QImage::fromData, which is all that an image load has to do.
#include "benchdata.h"
#include "benchmarks.h"

#include <Tessera/boardingpass.h>
#include <Tessera/pass.h>

#include <QImage>
#include <QMetaProperty>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <utility>

using namespace TesseraBench;

namespace {

// Reading rows are about a typical pass, not every package of the corpus.
bool readingCandidate(const QString &name)
{
    // Corpus packages are picked by their whole name, so a package renamed in the corpus silently
    // loses its reading rows. Names starting with "examples/" pass without being listed.
    static const QStringList corpus = {
        QStringLiteral("corpus/ueman__passkit/boarding_pass.pkpass"),
        QStringLiteral("corpus/ueman__passkit/Event.pkpass"),
        QStringLiteral("corpus/ueman__passkit/StoreCard.pkpass"),
        QStringLiteral("corpus/ueman__passkit/Generic.pkpass"), // every number style, relative dates
    };
    return name.startsWith(QLatin1String("examples/")) || corpus.contains(name);
}

// Calls the accessors one by one, with DoNotOptimize keeping the compiler from dropping results
// that nobody uses. The list is kept by hand, whereas the meta-object row finds its properties at
// run time: a property added to Pass shows up there by itself and has to be added here too, or the
// two rows no longer measure the same values.
void readAccessors(const Tessera::Pass *pass)
{
    benchmark::DoNotOptimize(pass->type());
    benchmark::DoNotOptimize(pass->description());
    benchmark::DoNotOptimize(pass->organizationName());
    benchmark::DoNotOptimize(pass->passTypeIdentifier());
    benchmark::DoNotOptimize(pass->serialNumber());
    benchmark::DoNotOptimize(pass->expirationDate());
    benchmark::DoNotOptimize(pass->isVoided());
    benchmark::DoNotOptimize(pass->relevantDate());
    benchmark::DoNotOptimize(pass->backgroundColor());
    benchmark::DoNotOptimize(pass->foregroundColor());
    benchmark::DoNotOptimize(pass->groupingIdentifier());
    benchmark::DoNotOptimize(pass->labelColor());
    benchmark::DoNotOptimize(pass->logoText());
    benchmark::DoNotOptimize(pass->hasIcon());
    benchmark::DoNotOptimize(pass->hasLogo());
    benchmark::DoNotOptimize(pass->hasStrip());
    benchmark::DoNotOptimize(pass->hasBackground());
    benchmark::DoNotOptimize(pass->hasFooter());
    benchmark::DoNotOptimize(pass->hasThumbnail());
    benchmark::DoNotOptimize(pass->barcodes());
    benchmark::DoNotOptimize(pass->auxiliaryFields());
    benchmark::DoNotOptimize(pass->backFields());
    benchmark::DoNotOptimize(pass->headerFields());
    benchmark::DoNotOptimize(pass->primaryFields());
    benchmark::DoNotOptimize(pass->secondaryFields());
    benchmark::DoNotOptimize(pass->locations());
    benchmark::DoNotOptimize(pass->fields());
    // The transit type exists only on boarding passes; for other styles the cast gives null and
    // the read is skipped. The cast runs inside the timed loop, so its cost is part of the
    // accessors row.
    if (const auto *boardingPass = qobject_cast<const Tessera::BoardingPass *>(pass))
        benchmark::DoNotOptimize(boardingPass->transitType());
}

void registerPropertyRows(const NamedPackage &package)
{
    // The lambdas run after registration has returned, when the caller's package list is gone, so
    // they capture their own QByteArray by value. That copy is cheap because the data is
    // implicitly shared.
    const QByteArray bytes = package.bytes;
    const QByteArray name = package.name.toUtf8();
    benchmark::RegisterBenchmark(
            QByteArray("Properties/meta-object/" + name).constData(), [bytes](benchmark::State &state) {
                // Loading happens before the loop and is therefore not timed. The properties are
                // looked up here as well, which leaves only the reads in the measurement.
                const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
                const QMetaObject *meta = pass->metaObject();
                QVector<QMetaProperty> properties;
                // Starting at QObject's own property count skips objectName, which has index 0. As
                // metaObject() is virtual, the upper bound also takes in properties that a
                // subclass such as BoardingPass declares.
                for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
                    properties.append(meta->property(i));
                // Each read returns a QVariant, so this row includes the cost of wrapping the
                // value.
                for (auto _ : state) {
                    for (const QMetaProperty &property : std::as_const(properties))
                        benchmark::DoNotOptimize(property.read(pass.get()));
                }
            });
    benchmark::RegisterBenchmark(
            QByteArray("Properties/accessors/" + name).constData(), [bytes](benchmark::State &state) {
                const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
                for (auto _ : state)
                    readAccessors(pass.get());
            });
    // Every field's text as a card shows it: numbers, amounts and dates through ICU, whose
    // formatters are opened once per thread and setting, then reused.
    benchmark::RegisterBenchmark(
            QByteArray("Display/" + name).constData(), [bytes](benchmark::State &state) {
                const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
                // Taken once outside the loop, so that building the vector does not count towards
                // the time for formatting the texts.
                const QVector<Tessera::Field> fields = pass->fields();
                for (auto _ : state) {
                    for (const Tessera::Field &field : fields)
                        benchmark::DoNotOptimize(field.valueDisplayString());
                }
            });
}

// Chooses at most two images and registers three rows for each one that decodes. The choice reads
// entries from the package during registration, outside any timing.
void registerImageRows(const NamedPackage &package)
{
    // The 2x icon, which every pass shows, and the largest image of the package.
    const QStringList images = rootImageNames(package.bytes);
    QStringList chosen;
    for (const char *icon : { "icon@2x.png", "icon.png" }) {
        if (images.contains(QLatin1String(icon))) {
            chosen << QLatin1String(icon);
            break;
        }
    }
    QString largest;
    // Starting at -1 lets even an entry of size 0 be chosen. The comparison is strict, so the
    // first of equals wins: with sizes 300, 900 and 900 the second image is kept.
    int largestSize = -1;
    for (const QString &image : images) {
        // This is the length of the entry's encoded bytes, not the image's dimensions in pixels.
        const int size = zipEntry(package.bytes, image.toUtf8().constData()).size();
        if (size > largestSize) {
            largest = image;
            largestSize = size;
        }
    }
    // The icon may itself be the largest image; without this check its rows would be registered
    // twice under the same names.
    if (!largest.isEmpty() && !chosen.contains(largest))
        chosen << largest;

    static const QRegularExpression density(QStringLiteral("^(.+?)(?:@(\\d+)x)?\\.png$"));
    for (const QString &image : std::as_const(chosen)) {
        const QRegularExpressionMatch match = density.match(image);
        const QString base = match.captured(1);
        // A name without a density suffix counts as ratio 1, so "icon.png" gives "icon" and 1.
        const unsigned int ratio = match.captured(2).isEmpty() ? 1 : match.captured(2).toUInt();
        const QByteArray entryBytes = zipEntry(package.bytes, image.toUtf8().constData());
        if (QImage::fromData(entryBytes).isNull())
            continue; // not decodable: nothing to compare
        const QByteArray bytes = package.bytes;
        const QByteArray name = package.name.toUtf8() + '/' + image.toUtf8();
        benchmark::RegisterBenchmark(
                QByteArray("Image/" + name).constData(), [bytes, base, ratio](benchmark::State &state) {
                    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
                    for (auto _ : state)
                        benchmark::DoNotOptimize(pass->image(base, ratio));
                });
        benchmark::RegisterBenchmark(QByteArray("QImage::fromData/" + name).constData(),
                                     [entryBytes](benchmark::State &state) {
                                         for (auto _ : state)
                                             benchmark::DoNotOptimize(QImage::fromData(entryBytes));
                                     });
        // The archive is read by the full entry name, density suffix included, while Pass::image()
        // takes the base name and the ratio separately.
        const QByteArray entryName = image.toUtf8();
        benchmark::RegisterBenchmark(QByteArray("Image floor/" + name).constData(),
                                     [bytes, entryName](benchmark::State &state) {
                                         // Opened once before the loop, so an iteration pays for
                                         // reading the entry and decoding it, but not for opening
                                         // the archive.
                                         const ZipArchive archive(bytes);
                                         for (auto _ : state)
                                             benchmark::DoNotOptimize(QImage::fromData(
                                                     archive.read(entryName.constData())));
                                     });
    }
}

} // namespace

void registerReadingBenchmarks()
{
    QVector<NamedPackage> packages = samplePackages();
    packages += corpusPackages();
    for (const NamedPackage &package : std::as_const(packages)) {
        if (!readingCandidate(package.name))
            continue;
        registerPropertyRows(package);
        registerImageRows(package);
    }
}
