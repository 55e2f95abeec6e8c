// SPDX-License-Identifier: MIT
#include "benchdata.h"

#include "packagebuilder.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLoggingCategory>

#include <Tessera/pass.h>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <utility>

using TesseraTest::PackageBuilder;

namespace TesseraBench {

namespace {

// Makes the inputs for the measurements and reads packages back through libzip. Synthetic packages
// are put together with PackageBuilder; real ones come from a directory scan that keeps those the
// library can load. The reading helpers go through openZip() and readEntry(), which report failure
// as a null handle or an empty array. A handle refers to the package's bytes without copying them,
// so the bytes have to outlive it. Call setUpEnvironment() before chosenCatalogue(), whose answer
// follows the default locale.
struct ZipCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// Returns a null handle when the bytes are not a readable archive; callers test for that before
// using it.
ZipHandle openZip(const QByteArray &package)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source =
            zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    // The archive owns the source once it is open; after a failed open it has to be freed here.
    if (source && !archive)
        zip_source_free(source);
    zip_error_fini(&error);
    return ZipHandle(archive);
}

// A missing entry, a failed open and a short read give an empty array, which a caller cannot tell
// from an entry without content.
QByteArray readEntry(zip_t *archive, const char *name)
{
    const zip_int64_t index = zip_name_locate(archive, name, 0);
    zip_stat_t st;
    if (index < 0 || zip_stat_index(archive, zip_uint64_t(index), 0, &st) != 0)
        return QByteArray();
    zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!file)
        return QByteArray();
    // The fill is skipped because zip_fread() overwrites the whole array; if it delivers less, the
    // array is dropped.
    QByteArray content(int(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_fread(file, content.data(), st.size);
    zip_fclose(file);
    if (n != zip_int64_t(st.size))
        return QByteArray();
    return content;
}

// Reads each matching file whole and loads it once as a test. Files that cannot be opened are left
// out silently, and a directory that does not exist gives an empty list.
QVector<NamedPackage> packagesUnder(const QString &directory, const QString &prefix, bool recursive)
{
    QVector<NamedPackage> packages;
    QDirIterator it(directory, { QStringLiteral("*.pkpass") }, QDir::Files,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // Only packages that load are worth timing: the others stop at the first check.
        std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
        if (!pass)
            continue;
        // The name keeps the path below the directory: a/b.pkpass in the corpus becomes
        // "corpus/a/b.pkpass".
        packages.append({ prefix + QDir(directory).relativeFilePath(path), bytes });
    }
    // QDirIterator promises no order, so sorting is what keeps the rows in the same sequence on
    // different machines.
    std::sort(packages.begin(), packages.end(),
              [](const NamedPackage &a, const NamedPackage &b) { return a.name < b.name; });
    return packages;
}

} // namespace

QVector<NamedPackage> samplePackages()
{
    return packagesUnder(QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR), QStringLiteral("examples/"), false);
}

// Scans the disk and loads the packages again on every call.
QVector<NamedPackage> corpusPackages()
{
    return packagesUnder(QStringLiteral(TESSERA_CORPUS_DIR), QStringLiteral("corpus/"), true);
}

QByteArray packageWithEntries(int count)
{
    PackageBuilder builder;
    builder.addPassJson(TesseraTest::passJsonOfStyle(QStringLiteral("generic")));
    builder.addFile(QStringLiteral("icon.png"), TesseraTest::pngImage(QSize(29, 29)));
    builder.addFile(QStringLiteral("icon@2x.png"), TesseraTest::pngImage(QSize(58, 58)));
    // Starts at 3 because pass.json and two icons are already in: a count of 10 adds entry3.dat to
    // entry9.dat. A count below 3 still gives three entries.
    for (int i = 3; i < count; ++i)
        builder.addFile(QLatin1String("entry") + QString::number(i) + QLatin1String(".dat"),
                        QByteArray(), PackageBuilder::Stored);
    return builder.build();
}

QByteArray packageWithFields(int count)
{
    static const char *const groups[] = { "auxiliaryFields", "backFields", "headerFields",
                                          "primaryFields", "secondaryFields" };
    QJsonArray arrays[5];
    for (int i = 0; i < count; ++i) {
        // Fields are dealt out in turn. With a count of 12, key0, key5 and key10 land in
        // auxiliaryFields, and the last three groups get two fields each.
        arrays[i % 5].append(QJsonObject{
                { QStringLiteral("key"), QString(QLatin1String("key") + QString::number(i)) },
                { QStringLiteral("label"), QString(QLatin1String("Label ") + QString::number(i)) },
                { QStringLiteral("value"), QString(QLatin1String("Value ") + QString::number(i)) },
        });
    }
    QJsonObject style;
    for (int g = 0; g < 5; ++g)
        style.insert(QLatin1String(groups[g]), arrays[g]);
    QJsonObject passJson = TesseraTest::passJsonOfStyle(QStringLiteral("generic"));
    // Replaces the whole "generic" object, so the fields made here are the ones the pass has.
    passJson.insert(QStringLiteral("generic"), style);
    return PackageBuilder().addPassJson(passJson).build();
}

QByteArray packageWithCatalogue(int bytes)
{
    QByteArray catalogue = "/* benchmark catalogue */\n";
    catalogue.reserve(bytes + 64);
    // A line takes 50 bytes plus the digits of its number twice, 52 for numbers below 10. The loop
    // stops at the first line that reaches the wanted size, and the 64 bytes reserved beyond it
    // leave room for that overshoot.
    for (int i = 0; catalogue.size() < bytes; ++i) {
        const QByteArray n = QByteArray::number(i);
        catalogue += "\"Label " + n + "\" = \"Translated label " + n + " with \\\"quotes\\\"\\n\";\n";
    }
    return PackageBuilder()
            .addPassJson(TesseraTest::passJsonOfStyle(QStringLiteral("generic")))
            .addFile(QStringLiteral("en.lproj/pass.strings"), catalogue)
            .build();
}

QByteArray packageWithStoredImages(int side)
{
    // Noise does not compress, so the PNG is about as large as its pixels.
    QImage image(side, side, QImage::Format_ARGB32);
    // A fixed start value gives the same picture in every run.
    quint32 state = 0x12345678u;
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            // Unsigned arithmetic wraps at 32 bits by definition, which this generator relies on.
            state = state * 1664525u + 1013904223u;
            line[x] = state;
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // For PNG the quality sets the effort of compression and loses nothing; 100 asks Qt for the
    // least compression.
    image.save(&buffer, "PNG", 100);

    PackageBuilder builder;
    builder.addPassJson(TesseraTest::passJsonOfStyle(QStringLiteral("generic")));
    // The six entries hold the same PNG bytes. Stored, they are not compressed again, so the
    // package is about six times the PNG.
    for (const char *base : { "icon", "logo", "strip", "background", "footer", "thumbnail" })
        builder.addFile(QLatin1String(base) + QLatin1String(".png"), png, PackageBuilder::Stored);
    return builder.build();
}

// The members are initialised in the order of their declaration, so m_package is ready when the
// archive is opened over it. release() hands the handle to the raw pointer, which the destructor
// closes.
ZipArchive::ZipArchive(const QByteArray &package)
    : m_package(package)
    , m_archive(openZip(m_package).release())
{
}

ZipArchive::~ZipArchive()
{
    if (m_archive)
        zip_discard(m_archive);
}

QByteArray ZipArchive::read(const char *name) const
{
    return m_archive ? readEntry(m_archive, name) : QByteArray();
}

// Opens the archive anew for this one entry; for repeated reads, ZipArchive keeps it open.
QByteArray zipEntry(const QByteArray &package, const char *name)
{
    const ZipHandle archive = openZip(package);
    return archive ? readEntry(archive.get(), name) : QByteArray();
}

bool hasZipEntry(const QByteArray &package, const char *name)
{
    const ZipHandle archive = openZip(package);
    return archive && zip_name_locate(archive.get(), name, 0) >= 0;
}

QByteArray chosenCatalogue(const QByteArray &package)
{
    // The library's choice: the first interface language with a catalogue, else en.lproj.
    QStringList candidates;
    for (const QString &language : QLocale().uiLanguages()) {
        // Cuts a language tag to its first part, so "de-AT" looks for de.lproj; a tag without a
        // dash is used as it is.
        const int dash = language.indexOf(QLatin1Char('-'));
        candidates << (dash >= 1 ? language.left(dash) : language);
    }
    candidates << QStringLiteral("en");
    for (const QString &candidate : std::as_const(candidates)) {
        const QByteArray name = candidate.toUtf8() + ".lproj/pass.strings";
        // A missing catalogue reads as empty, so this one test passes over absent and tiny
        // catalogues alike.
        if (zipEntry(package, name.constData()).size() >= 4)
            return name;
    }
    return QByteArray();
}

QStringList rootImageNames(const QByteArray &package)
{
    QStringList names;
    const ZipHandle archive = openZip(package);
    if (!archive)
        return names;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(archive.get(), zip_uint64_t(i), 0));
        // A slash in the name means the entry lies in a directory, such as a localised image in
        // en.lproj.
        if (!name.contains(QLatin1Char('/')) && name.endsWith(QLatin1String(".png")))
            names << name;
    }
    names.sort();
    return names;
}

bool floorLoad(const QByteArray &package, const QByteArray &catalogue)
{
    const ZipHandle archive = openZip(package);
    if (!archive)
        return false;
    const QByteArray json = readEntry(archive.get(), "pass.json");
    const QByteArray strings =
            catalogue.isEmpty() ? QByteArray() : readEntry(archive.get(), catalogue.constData());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The size test holds for any array, so the outcome rests on pass.json alone; a catalogue that
    // cannot be read does not fail the load.
    return error.error == QJsonParseError::NoError && !document.isNull() && strings.size() >= 0;
}

// The certificates are issued from the top down, as each needs its issuer's. One request is
// reused, so the authority flag stays set for the intermediate and has to be cleared before the
// signer.
TestSigner::TestSigner()
{
    TesseraTest::CertificateRequest request;
    request.isAuthority = true;
    request.subject = { { "CN", QStringLiteral("Benchmark Root") } };
    root = TesseraTest::issueCertificate(request, nullptr);
    request.subject = { { "CN", QStringLiteral("Benchmark Intermediate") } };
    intermediate = TesseraTest::issueCertificate(request, &root);
    request.isAuthority = false;
    request.subject = { { "UID", QStringLiteral("pass.com.example.bench") },
                        { "OU", QStringLiteral("BENCH12345") } };
    signer = TesseraTest::issueCertificate(request, &intermediate);
}

// The signature is made over the same manifest bytes that go into the package. The given files
// should not include manifest.json or signature, because both are added here.
QByteArray TestSigner::sign(const QVector<QPair<QString, QByteArray>> &files) const
{
    const QByteArray manifest = TesseraTest::manifestFor(files);
    TesseraTest::PackageBuilder builder;
    for (const auto &file : files)
        builder.addFile(file.first, file.second);
    return builder.addFile(QStringLiteral("manifest.json"), manifest)
            .addFile(QStringLiteral("signature"),
                     TesseraTest::signManifest(manifest, signer, TesseraTest::SignatureRequest()))
            .build();
}

void setUpEnvironment()
{
    // QLocale() returns this default from now on, so the language no longer depends on the
    // machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A pass that needs the JSON repair would otherwise time the console.
    QLoggingCategory::setFilterRules(QStringLiteral("org.norvane.pkpass.warning=false"));
}

} // namespace TesseraBench
