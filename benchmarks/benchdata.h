// SPDX-License-Identifier: MIT
#ifndef TESSERA_BENCH_BENCHDATA_H
#define TESSERA_BENCH_BENCHDATA_H

#include "testauthority.h"

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

struct zip;

// Inputs shared by the benchmarks and the memory measurements: real packages from disk,
// synthetic ones for the scaling rows, and direct libzip reads for the reference figures.
namespace TesseraBench {

struct NamedPackage
{
    QString name; // "examples/boarding.pkpass", "corpus/<source>/<file>"
    QByteArray bytes;
};

/** The sample passes packed into the build tree, sorted by name; empty when not built. */
QVector<NamedPackage> samplePackages();
/** The real packages of the corpus that load as passes, sorted by name. */
QVector<NamedPackage> corpusPackages();

/** A generic pass whose package root holds @p count entries in all (pass.json and icons included). */
QByteArray packageWithEntries(int count);
/** A generic pass with @p count fields spread over the five groups, keys "key0", "key1", ... */
QByteArray packageWithFields(int count);
/** A generic pass with an en.lproj catalogue of about @p bytes bytes. */
QByteArray packageWithCatalogue(int bytes);
/** A generic pass with the six standard images, each a noise PNG of @p side pixels square, stored. */
QByteArray packageWithStoredImages(int side);

/** A package opened once by libzip from memory, to read entries from it again and again. */
class ZipArchive
{
public:
    explicit ZipArchive(const QByteArray &package);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool isOpen() const { return m_archive != nullptr; }
    /** The content of entry @p name; empty if missing. */
    QByteArray read(const char *name) const;

private:
    QByteArray m_package; // libzip reads these bytes in place
    ::zip *m_archive = nullptr;
};

/** The content of entry @p name read through libzip; empty if missing. */
QByteArray zipEntry(const QByteArray &package, const char *name);
/** Whether the package has an entry named @p name. */
bool hasZipEntry(const QByteArray &package, const char *name);
/**
 * The catalogue a pass loaded from @p package reads for the current interface languages
 * ("de.lproj/pass.strings"), or an empty string when it has none.
 */
QByteArray chosenCatalogue(const QByteArray &package);
/** The names of the root entries of @p package ending in ".png". */
QStringList rootImageNames(const QByteArray &package);

/**
 * The least work a load needs on these bytes: open the archive from memory with libzip,
 * read pass.json and @p catalogue (if not empty), parse pass.json. True if it parsed.
 */
bool floorLoad(const QByteArray &package, const QByteArray &catalogue);

/**
 * A certificate authority of the run's own, root and intermediate, and a pass signer under it
 * for "pass.com.example.bench" of team "BENCH12345".
 */
struct TestSigner
{
    TesseraTest::TestCertificate root;
    TesseraTest::TestCertificate intermediate;
    TesseraTest::TestCertificate signer;

    TestSigner();
    /** A package of @p files (name, content) with their manifest.json and its signature. */
    QByteArray sign(const QVector<QPair<QString, QByteArray>> &files) const;
};

/** Fixes the locale and silences the library's warnings, so runs are comparable. */
void setUpEnvironment();

} // namespace TesseraBench

#endif
