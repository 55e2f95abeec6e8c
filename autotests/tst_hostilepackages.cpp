// SPDX-License-Identifier: MIT
// Packages made to break the reader: broken and lying archives, hostile names, huge
// entries and images, and bundles of such packages. None may crash; each gives a null pass
// or a pass whose affected part is empty, within a bound on memory. Signatures made to break
// the verifier, verified over and over, leave the heap as it was.
//
// TESSERA_WRITE_FIXTURES=DIR also writes every package as DIR/<row>.pkpass (fuzz seeds).

#include "messagecapture.h"
#include "packagebuilder.h"
#include "readeverything.h"
#include "verificationinput.h"

#include <Tessera/pass.h>
#include <Tessera/passbundle.h>
#include <Tessera/verification.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Tessera;
using namespace TesseraTest;

namespace {

// What a row expects of its package.
enum Outcome {
    // A row names one outcome but is checked for all of them: Untranslated also requires the icon
    // to decode, and NoIcon also requires the translated label. Damage to one entry must therefore
    // leave the others usable.
    NullPass, // fromData gives null
    Intact, // loads; the label is translated and the icon decodes
    Untranslated, // loads; the catalogue is ignored, the label shows untranslated
    NoIcon, // loads; translated, but the icon is null at every ratio
};

// Written into each pass.json and compared again after loading, in the package test and the bundle
// test. Both ends treat it as Latin-1.
const QByteArray description = "Hostile test";

// Builds the pass that the checks in hostilePackages() are written for. Members of extra are
// inserted last, so they win over the ones set here.
QJsonObject passJson(const QJsonObject &extra = QJsonObject())
{
    QJsonObject json = passJsonOfStyle(
            QStringLiteral("generic"),
            {
                    { QStringLiteral("description"), QLatin1String(description) },
                    { QStringLiteral("barcode"),
                      QJsonObject{ { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                   { QStringLiteral("message"), QStringLiteral("123") } } },
                    { QStringLiteral("locations"),
                      QJsonArray{ QJsonObject{ { QStringLiteral("latitude"), 48.1 },
                                               { QStringLiteral("longitude"), 11.5 } } } },
            });
    // The single field "gate" is the probe for translation. Its label GATE is the key in the
    // catalogue, so the label reads "Gate" when the catalogue was used and "GATE" when it was
    // ignored.
    json.insert(QStringLiteral("generic"),
                QJsonObject{ { QStringLiteral("primaryFields"),
                               QJsonArray{ QJsonObject{
                                       { QStringLiteral("key"), QStringLiteral("gate") },
                                       { QStringLiteral("label"), QStringLiteral("GATE") },
                                       { QStringLiteral("value"), QStringLiteral("A1") } } } } });
    // insert() replaces a top-level member as a whole. An extra "generic" would drop the gate
    // field, so rows that extend the structure take it out, change it and put it back.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

// Compact output ends with the closing brace and no line feed. Rows rely on that when they cut the
// last byte off with chopped(1) to append a member of their own.
QByteArray compact(const QJsonObject &json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

// A complete entry of 17 bytes with its semicolon and line feed, so rows can append hostile text
// behind it and still expect GATE to be translated.
const QByteArray catalogue = "\"GATE\" = \"Gate\";\n";

QByteArray icon()
{
    // Made on the first call and kept. Later calls return the same bytes, and the copy is shared,
    // not duplicated.
    static const QByteArray png = pngImage(QSize(29, 29));
    return png;
}

// The three entries that the outcomes look at, in a builder that a row may add to.
PackageBuilder sound(PackageBuilder::Compression compression = PackageBuilder::Deflated)
{
    // pass.json goes in first, so its local header lies at offset 0. The row that points the icon
    // at pass.json's header depends on this order.
    PackageBuilder builder;
    builder.addFile(QStringLiteral("pass.json"), compact(passJson()), compression)
            .addFile(QStringLiteral("en.lproj/pass.strings"), catalogue, compression)
            .addFile(QStringLiteral("icon.png"), icon(), compression);
    return builder;
}

// The range from offset to offset + width must lie inside bytes, and width may be at most 4, the
// size of the result.
quint32 readLittleEndian(const QByteArray &bytes, int offset, int width)
{
    quint32 value = 0;
    // Starts at the highest byte: for the bytes 34 12 and width 2 the value goes from 0 to 0x12 to
    // 0x1234. The cast to quint8 keeps a byte such as 0xff from being sign-extended where char is
    // signed.
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// Overwrites in place and never changes the length, so the offsets stored elsewhere in an archive
// stay right after a patch.
void writeLittleEndian(QByteArray &bytes, int offset, int width, quint32 value)
{
    // Lowest byte first: 0x1234 with width 2 is written as 34 12. Bits above the width are
    // dropped.
    for (int i = 0; i < width; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

// Searches from the back because a stored entry may itself be an archive with such a record; the
// last one belongs to the outer archive. The result is used as an offset unchecked, so the input
// must hold a record.
int endRecordOf(const QByteArray &zip)
{
    return zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
}

// Fields of the end-of-central-directory record, by their offset in it.
enum EndRecordField {
    EntriesOnDisk = 8,
    EntriesTotal = 10,
    DirectorySize = 12,
    DirectoryOffset = 16,
    CommentLength = 20,
};

// Changes one field of a copy. Calls can be nested to change two fields, as the rows about the
// entry count do.
QByteArray patchEndRecord(const QByteArray &zip, EndRecordField field, quint32 value)
{
    QByteArray patched = zip;
    // The directory's size and offset are 4 bytes wide, the counts and the comment length 2.
    // Writing 4 bytes to a count would spill into the field after it.
    writeLittleEndian(patched, endRecordOf(zip) + field,
                      field == DirectorySize || field == DirectoryOffset ? 4 : 2, value);
    return patched;
}

// The central header of @p name, in an archive written by PackageBuilder.
int centralHeaderOf(const QByteArray &zip, const QByteArray &name)
{
    // Walks the directory from the offset in the end record, for as many headers as the record
    // counts. It trusts these numbers, so it must be given the archive before they are patched.
    const int end = endRecordOf(zip);
    int pos = int(readLittleEndian(zip, end + DirectoryOffset, 4));
    const int count = int(readLittleEndian(zip, end + EntriesTotal, 2));
    for (int i = 0; i < count; ++i) {
        const int nameLength = int(readLittleEndian(zip, pos + 28, 2));
        // Compares the whole name byte for byte. Of two entries with one name, the first is found.
        if (zip.mid(pos + 46, nameLength) == name)
            return pos;
        // A header is 46 fixed bytes followed by the name, the extra field and the comment, with
        // their lengths at 28, 30 and 32. With the 9-byte name pass.json and nothing else, the
        // next header starts 55 bytes further on.
        pos += 46 + nameLength + int(readLittleEndian(zip, pos + 30, 2))
                + int(readLittleEndian(zip, pos + 32, 2));
    }
    // The callers add 42 to the result without testing it, so they must ask for a name that the
    // archive holds.
    return -1;
}

// Points the central header of @p name at another local header offset.
QByteArray patchLocalOffset(const QByteArray &zip, const QByteArray &name, quint32 offset)
{
    QByteArray patched = zip;
    // The local header's offset is the 4 bytes at 42 of the central header. The entry's name,
    // sizes and CRC in the directory stay as they were, and so does the data.
    writeLittleEndian(patched, centralHeaderOf(zip, name) + 42, 4, offset);
    return patched;
}

// Lets a row send one entry to another one's data, or a few bytes past its own header.
quint32 localOffsetOf(const QByteArray &zip, const QByteArray &name)
{
    return readLittleEndian(zip, centralHeaderOf(zip, name) + 42, 4);
}

// An 8-bit RGBA PNG declaring the given size whose data holds @p rows rows (all rows when
// -1): a small file that declares, and may really hold, a huge canvas.
QByteArray pngDeclaring(quint32 width, quint32 height, int rows)
{
    // Any negative count stands for the full height, while 0 really means no rows at all; one row
    // uses that to declare a canvas without any data.
    return craftedPng(width, height, Rgba8Bit, rows < 0 ? int(height) : rows);
}

// Peak resident memory, resettable through /proc/self/clear_refs.
qint64 statusKiB(const char *key)
{
    // Returns the number of a line such as "VmHWM:   51200 kB", here 51200, or -1 where the file
    // or the key does not exist, as on systems without this /proc file.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon belongs to the prefix, so a key cannot match a longer key that begins with it.
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Sets VmHWM, the peak of resident memory, back to the current resident size. Without it a row
// would be charged with the peak of an earlier, larger one.
bool resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // QFile buffers the byte, and it reaches the kernel at the latest when clearRefs is closed on
    // return. The reset is therefore done before the caller goes on to allocate.
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// gcc announces its sanitizers through these predefined macros. The macro set here selects both
// the way the heap is counted and the slack added to the memory bounds.
#define TESSERA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// __has_feature is tested in an #if of its own, because a preprocessor that lacks it could not
// parse the call on the same line as defined().
#define TESSERA_SANITIZED 1
#endif
#endif

} // namespace

#ifdef TESSERA_SANITIZED
// The sanitizers' runtimes have it; gcc installs no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes of heap in use: the sanitizer's own count, since it replaces malloc; else glibc's.
qint64 heapInUse()
{
#ifdef TESSERA_SANITIZED
    // malloc's own statistics would not see these allocations, as the sanitizer's allocator serves
    // them.
    return qint64(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
    // mallinfo2 has size_t fields, where those of the older mallinfo are int and wrap on large
    // heaps. Large blocks are mapped on their own and counted in hblkhd, not in uordblks, so only
    // the sum covers both.
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#else
    // A negative value means that no count is available; hostileSignatures() then skips its check
    // of the growth.
    return -1;
#endif
}

// The sanitizers keep freed memory in quarantine (256 MiB by default) and add shadow memory
// and redzones, so their builds get that much on top of every bound.
#ifdef TESSERA_SANITIZED
constexpr qint64 sanitizerSlackMiB = 320;
#else
constexpr qint64 sanitizerSlackMiB = 0;
#endif

// The row's name made safe for a file name, with a hash of the original: "/pass.json" and
// "//pass.json" would otherwise meet.
QString fixtureName(const QString &row)
{
    QString name = row;
    // A run of other characters becomes one underscore: "dot-dot: ../pass.json" turns into
    // "dot-dot_.._pass.json". No slash is left, so the file stays in the fixture directory.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]+")), QStringLiteral("_"));
    // Eight hex digits are enough to keep the few hundred names apart. The hash depends on the
    // row's name alone, so a second run overwrites its files instead of adding new ones.
    const QByteArray hash =
            QCryptographicHash::hash(row.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return name + QLatin1Char('-') + QLatin1String(hash) + QLatin1String(".pkpass");
}

} // namespace

// Each test function is run once for every row that its _data function adds. The package and
// bundle tests bound the growth of peak resident memory around loading and reading everything; the
// signature test bounds what stays on the heap after many runs. initTestCase() runs first and sets
// the locale, the log filter and the memory measurement that the rows depend on.
class TestHostilePackages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void hostilePackages_data();
    void hostilePackages();
    void hostileBundles_data();
    void hostileBundles();
    void hostileSignatures_data();
    void hostileSignatures();

private:
    // Set once in initTestCase(). When false, the rows still run and check their outcomes; only
    // the bounds on memory are left out.
    bool m_canMeasure = false;
};

void TestHostilePackages::initTestCase()
{
    // The packages carry an English catalogue only, and the expected label "Gate" comes from it. A
    // fixed locale keeps the outcome independent of the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Broken pass.json files are logged on purpose; the log is not what is tested here.
    QLoggingCategory::setFilterRules(QStringLiteral("org.norvane.pkpass.warning=false"));
    dropImageReaderWarnings();
    // Image plugins and the like load once, on first use: not part of any row's growth.
    const std::unique_ptr<Pass> warmUp(Pass::fromData(sound().build()));
    // A failure here ends the test before any row runs. If the sound package did not load, the
    // expected null passes would prove nothing.
    QVERIFY(warmUp);
    TesseraFuzz::readEverything(*warmUp);
    // The peak is read after the reset, so this needs both a writable clear_refs and a status file
    // that reports VmHWM.
    m_canMeasure = resetPeakMemory() && statusKiB("VmHWM") > 0;
    if (!m_canMeasure)
        qWarning("peak memory cannot be reset here: memory bounds are not checked");
}

void TestHostilePackages::hostilePackages_data()
{
    QTest::addColumn<QByteArray>("package");
    // Kept as int because Outcome is not declared as a metatype, which a column of that type would
    // need. The rows therefore cast with int().
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("memoryBoundMiB"); // growth of peak resident memory while loading and reading

    // The two archives have the same content and differ in compression only. The rows patch copies
    // of them, so both stay sound for all rows below.
    const QByteArray good = sound().build();
    const QByteArray stored = sound(PackageBuilder::Stored).build();
    QVERIFY(!good.isEmpty() && !stored.isEmpty());
    const QString passJsonName = QStringLiteral("pass.json");
    const QString catalogueName = QStringLiteral("en.lproj/pass.strings");
    const QString iconName = QStringLiteral("icon.png");

    // The controls show that the Intact checks can pass at all, so that another row's result can
    // be put down to its damage.
    QTest::newRow("control: sound package") << good << int(Intact) << 16;
    QTest::newRow("control: sound package, stored") << stored << int(Intact) << 16;

    // Truncated: without its end record no archive opens.
    for (const QByteArray &package : { good, stored }) {
        const char *kind = package == good ? "deflated" : "stored";
        // Cuts at every size near both ends and at every 17th between them. For a package of 1000
        // bytes the sizes are 0 to 64, then 81, 98 and so on up to 948, then each one to 999. The
        // full size is left out, as it would load.
        for (int size = 0; size < package.size();
             size += size < 64 || size > package.size() - 64 ? 1 : 17)
            QTest::addRow("truncated to %d bytes, %s", size, kind)
                    << package.left(size) << int(NullPass) << 16;
    }

    // Garbage after the archive: the end record is searched for in the last 64 KiB only.
    QTest::newRow("garbage after: one byte") << good + 'x' << int(Intact) << 16;
    QTest::newRow("garbage after: 1 KiB of noise") << good + randomBytes(1024, 1) << int(Intact) << 16;
    // The noise pushes the end record out of the range that is searched, whereas the 1 KiB of the
    // row before leaves it well inside.
    QTest::newRow("garbage after: 1 MiB of noise")
            << good + randomBytes(1 << 20, 2) << int(NullPass) << 16;
    QTest::newRow("garbage after: a second archive") << good + good << int(Intact) << 16;
    // Offsets in an end record count from the start of the data. The second copy's record holds
    // the same numbers as the first one's and so leads to the first copy's directory, which is
    // sound; the wrong CRC in the second copy does no harm.
    QTest::newRow("garbage after: a second, broken archive")
            << good + patchEntry(good, passJsonName, ZipField::Crc, 0) << int(Intact) << 16;
    // This archive is well formed: the record announces a comment of 16 bytes and exactly 16
    // follow.
    QTest::newRow("garbage after: comment length covering it")
            << patchEndRecord(good, CommentLength, 16) + QByteArray(16, 'c') << int(Intact) << 16;
    // The offsets stored in the archive are not moved along, so each is 1024 bytes too low and
    // points to the wrong place. The row expects a refusal, not a search for the real start.
    QTest::newRow("garbage before: 1 KiB of noise")
            << randomBytes(1024, 3) + good << int(NullPass) << 16;

    // A central directory that lies about sizes and offsets. Deflated data carries its own
    // end, and the inflated content is checked against the declared size and CRC, so a
    // wrong compressed size of a deflated entry does no harm; stored data has no such end.
    for (const QByteArray &package : { good, stored }) {
        const bool isStored = package == stored;
        const char *kind = isStored ? "stored" : "deflated";
        const int lyingOutcome = isStored ? NullPass : Intact;
        // The true size, from which the rows below derive their lies of one short, one long and
        // 100 too many.
        const quint32 passJsonSize = entryField(package, passJsonName, ZipField::CompressedSize);
        QTest::addRow("lying directory: pass.json compressed size past the end, %s", kind)
                << patchEntry(package, passJsonName, ZipField::CompressedSize, 0x7fffffff)
                << lyingOutcome << 16;
        QTest::addRow("lying directory: pass.json compressed size one short, %s", kind)
                << patchEntry(package, passJsonName, ZipField::CompressedSize, passJsonSize - 1)
                << lyingOutcome << 16;
        QTest::addRow("lying directory: pass.json compressed size one long, %s", kind)
                << patchEntry(package, passJsonName, ZipField::CompressedSize, passJsonSize + 1)
                << lyingOutcome << 16;
        // Zero is fatal for the deflated package too: the end mark inside deflated data is of no
        // use when there are no bytes to inflate.
        QTest::addRow("lying directory: pass.json compressed size zero, %s", kind)
                << patchEntry(package, passJsonName, ZipField::CompressedSize, 0) << int(NullPass)
                << 16;
        // Only the directory lies here; the local header keeps the true size. That the stored
        // package is still expected to give null shows that the directory's size is the one that
        // counts.
        QTest::addRow("lying directory: central sizes only, %s", kind) << patchEntry(
                package, passJsonName, ZipField::CompressedSize, passJsonSize + 100, CentralHeader)
                                                                       << lyingOutcome << 16;
    }
    // Damage to an entry other than pass.json must cost that entry only: the pass loads and shows
    // the raw label.
    QTest::newRow("lying directory: catalogue compressed size zero")
            << patchEntry(good, catalogueName, ZipField::CompressedSize, 0) << int(Untranslated) << 16;
    QTest::newRow("lying directory: pass.json local header past the end")
            << patchLocalOffset(good, "pass.json", 0x7fffff00) << int(NullPass) << 16;
    // The entry keeps its own name, size and CRC in the directory, so data borrowed from another
    // entry cannot match them.
    QTest::newRow("lying directory: pass.json local header at the icon's")
            << patchLocalOffset(good, "pass.json", localOffsetOf(good, "icon.png")) << int(NullPass)
            << 16;
    // Offset 0 is pass.json's local header, since sound() adds that entry first.
    QTest::newRow("lying directory: icon local header at pass.json's")
            << patchLocalOffset(good, "icon.png", 0) << int(NoIcon) << 16;
    // A local header has 30 fixed bytes, and the name icon.png adds 8, so 40 bytes further on the
    // reader is past the header and finds no header signature.
    QTest::newRow("lying directory: icon local header inside its data")
            << patchLocalOffset(good, "icon.png", localOffsetOf(good, "icon.png") + 40)
            << int(NoIcon) << 16;
    QTest::newRow("lying directory: directory offset past the end")
            << patchEndRecord(good, DirectoryOffset, 0x7fffffff) << int(NullPass) << 16;
    QTest::newRow("lying directory: directory offset at the start")
            << patchEndRecord(good, DirectoryOffset, 0) << int(NullPass) << 16;
    QTest::newRow("lying directory: directory size zero")
            << patchEndRecord(good, DirectorySize, 0) << int(NullPass) << 16;
    QTest::newRow("lying directory: directory size past the end")
            << patchEndRecord(good, DirectorySize, 0x7fffffff) << int(NullPass) << 16;
    // Total and per-disk count are changed together, so the record agrees with itself and differs
    // only from the directory.
    QTest::newRow("lying directory: no entries counted")
            << patchEndRecord(patchEndRecord(good, EntriesTotal, 0), EntriesOnDisk, 0)
            << int(NullPass) << 16;
    // 0xffff is the largest count the field can hold, and in the ZIP format also the mark that the
    // real count stands in a ZIP64 record, which this archive does not have.
    QTest::newRow("lying directory: 65535 entries counted")
            << patchEndRecord(patchEndRecord(good, EntriesTotal, 0xffff), EntriesOnDisk, 0xffff)
            << int(NullPass) << 16;
    // The name's length also tells where the next header begins. A wrong one upsets the walk
    // through the directory, so the whole archive is refused although just the icon's header was
    // changed.
    QTest::newRow("lying directory: name length past the directory")
            << patchEntry(good, iconName, ZipField::NameLength, 0xffff) << int(NullPass) << 16;

    // Sizes: declared huge, or smaller than the real content (a ZIP bomb in small).
    for (const quint32 size : { quint32(64 * 1024 * 1024 + 1), 0x7fffffffu, 0xfffffffeu }) {
        // The sizes are one byte over the 64 MiB limit of an entry, the largest signed 32-bit
        // number, and the largest size below the ZIP64 mark 0xffffffff. The bound of 16 MiB would
        // break if such a size were allocated on trust.
        QTest::addRow("huge declared size %u: pass.json", size)
                << patchEntry(good, passJsonName, ZipField::UncompressedSize, size) << int(NullPass)
                << 16;
        QTest::addRow("huge declared size %u: catalogue", size)
                << patchEntry(good, catalogueName, ZipField::UncompressedSize, size)
                << int(Untranslated) << 16;
        QTest::addRow("huge declared size %u: icon", size)
                << patchEntry(good, iconName, ZipField::UncompressedSize, size) << int(NoIcon) << 16;
    }
    // Unlike the sizes above, this value refers to an extra field for the real size. Without that
    // field the archive itself is malformed, so the pass is null and not merely without its icon.
    QTest::newRow("ZIP64 size marker without its extra field")
            << patchEntry(good, iconName, ZipField::UncompressedSize, 0xffffffff) << int(NullPass)
            << 16;
    QTest::newRow("content longer than declared: pass.json")
            << patchEntry(good, passJsonName, ZipField::UncompressedSize,
                          entryField(good, passJsonName, ZipField::UncompressedSize) - 1)
            << int(NullPass) << 16;
    {
        // 64 MiB of zeros deflate to 64 KiB; declared as 1000 bytes, only those are inflated.
        const QByteArray bomb = PackageBuilder()
                                        .addFile(passJsonName, compact(passJson()))
                                        .addFile(catalogueName, catalogue)
                                        .addFile(iconName, QByteArray(64 * 1024 * 1024, '\0'))
                                        .build();
        QTest::newRow("content longer than declared: 64 MiB icon declared as 1000 bytes")
                << patchEntry(bomb, iconName, ZipField::UncompressedSize, 1000) << int(NoIcon) << 16;
        // Exactly 64 MiB is still within the limit of an entry, so the content is really inflated.
        // The icon is null because zeros are no picture, not because the size was refused.
        QTest::newRow("content longer than declared: 64 MiB icon, sound sizes")
                << bomb << int(NoIcon) << 160; // the content, and the copy that readAll makes
        // The sound GATE entry is within the first 100 bytes, yet the label stays untranslated: a
        // catalogue that fails its size check is dropped as a whole, not used as far as it was
        // read.
        const QByteArray bigCatalogue =
                PackageBuilder()
                        .addFile(passJsonName, compact(passJson()))
                        .addFile(catalogueName, catalogue + QByteArray(64 * 1024 * 1024, ' '))
                        .addFile(iconName, icon())
                        .build();
        QTest::newRow("content longer than declared: 64 MiB catalogue declared as 100 bytes")
                << patchEntry(bigCatalogue, catalogueName, ZipField::UncompressedSize, 100)
                << int(Untranslated) << 16;
    }
    {
        // Past the entry size limit: refused before anything is inflated.
        const QByteArray json = compact(passJson(
                { { QStringLiteral("filler"), QString(70 * 1024 * 1024, QLatin1Char('x')) } }));
        // A bound of 16 MiB for a content of 70 MiB shows that the refusal comes before the
        // inflating.
        QTest::newRow("pass.json of 70 MiB, deflated to 70 KiB")
                << PackageBuilder().addFile(passJsonName, json).build() << int(NullPass) << 16;
    }

    // Damaged or unreadable entries.
    for (const auto &[name, outcome] : { std::pair<QString, Outcome>{ passJsonName, NullPass },
                                         { catalogueName, Untranslated },
                                         { iconName, NoIcon } }) {
        const QByteArray entry = name.toUtf8();
        // A CRC covers the uncompressed content, so the one taken from the deflated package is
        // right for the stored one too. Flipping the single bit 0x80 is then sure to give a wrong
        // value.
        const quint32 crc = entryField(good, name, ZipField::Crc);
        QTest::addRow("CRC mismatch: %s", entry.constData())
                << patchEntry(good, name, ZipField::Crc, crc ^ 0x80) << int(outcome) << 16;
        QTest::addRow("CRC mismatch: %s, stored", entry.constData())
                << patchEntry(stored, name, ZipField::Crc, crc ^ 0x80) << int(outcome) << 16;
        QTest::addRow("CRC mismatch: %s, central header only", entry.constData())
                << patchEntry(good, name, ZipField::Crc, crc ^ 0x80, CentralHeader) << int(outcome)
                << 16;
        // Only the flag is set; the data is not encrypted. The reader has to go by the flag and
        // give up the entry, even though it could have read the bytes.
        QTest::addRow("encrypted: %s", entry.constData())
                << patchEntry(good, name, ZipField::Flags, 0x1) << int(outcome) << 16;
        QTest::addRow("strongly encrypted: %s", entry.constData())
                << patchEntry(good, name, ZipField::Flags, 0x41) << int(outcome) << 16;
        // None of these is 0 or 8, the methods for stored and deflated data. An entry with an
        // unknown method is lost alone, and the rest of the archive stays readable.
        for (const quint32 method : { 6u, 12u, 14u, 0x4242u }) {
            QTest::addRow("compression method %u: %s", method, entry.constData())
                    << patchEntry(good, name, ZipField::Method, method) << int(outcome) << 16;
        }
        // 99 announces AES encryption, whose extra field is missing: the archive is refused.
        QTest::addRow("compression method 99 without its extra field: %s", entry.constData())
                << patchEntry(good, name, ZipField::Method, 99) << int(NullPass) << 16;
        // Method and data disagree, in both directions across these two rows. Sizes and CRC are
        // left true, so what the wrong method yields cannot pass for the real content.
        QTest::addRow("stored data declared deflated: %s", entry.constData())
                << patchEntry(stored, name, ZipField::Method, 8) << int(outcome) << 16;
        QTest::addRow("deflated data declared stored: %s", entry.constData())
                << patchEntry(good, name, ZipField::Method, 0) << int(outcome) << 16;
    }

    // Duplicate names: the first entry of a name is the one read.
    const QByteArray brokenJson = "{\"generic\": nonsense";
    // The duplicate is added under another name of the same length and renamed in the finished
    // archive. As pass.jsoX and pass.json both have 9 characters, no offset or length changes.
    QTest::newRow("duplicate pass.json: sound one first")
            << renameEntry(sound().addFile(QStringLiteral("pass.jsoX"), brokenJson).build(),
                           QStringLiteral("pass.jsoX"), passJsonName)
            << int(Intact) << 16;
    // There is no falling back to the sound entry after the first one fails to parse; the order
    // alone decides.
    QTest::newRow("duplicate pass.json: broken one first")
            << renameEntry(PackageBuilder()
                                   .addFile(QStringLiteral("pass.jsoX"), brokenJson)
                                   .addFile(passJsonName, compact(passJson()))
                                   .addFile(catalogueName, catalogue)
                                   .addFile(iconName, icon())
                                   .build(),
                           QStringLiteral("pass.jsoX"), passJsonName)
            << int(NullPass) << 16;
    // The empty catalogue hides the full one behind it. Entries of one name are not merged, so
    // GATE finds no translation.
    QTest::newRow("duplicate catalogue: empty one first")
            << renameEntry(PackageBuilder()
                                   .addFile(passJsonName, compact(passJson()))
                                   .addFile(QStringLiteral("en.lproj/pass.stringX"), QByteArray())
                                   .addFile(catalogueName, catalogue)
                                   .addFile(iconName, icon())
                                   .build(),
                           QStringLiteral("en.lproj/pass.stringX"), catalogueName)
            << int(Untranslated) << 16;
    QTest::newRow("duplicate icon: text first")
            << renameEntry(PackageBuilder()
                                   .addFile(passJsonName, compact(passJson()))
                                   .addFile(catalogueName, catalogue)
                                   .addFile(QStringLiteral("icon.pnX"), "not a picture")
                                   .addFile(iconName, icon())
                                   .build(),
                           QStringLiteral("icon.pnX"), iconName)
            << int(NoIcon) << 16;

    // Hostile names never reach outside the tree, and never stand in for the real ones.
    const auto only = [&](const QString &passJsonPath, const QString &cataloguePath,
                          const QString &iconPath) {
        // The usual three contents under names chosen by the row. The real name is not present
        // beside the hostile one, so a reader that tidied up "../pass.json" would load a pass and
        // fail the row.
        return PackageBuilder()
                .addFile(passJsonPath, compact(passJson()))
                .addFile(cataloguePath, catalogue)
                .addFile(iconPath, icon())
                .build();
    };
    // This and the next two helpers replace one content and keep the others sound, so the outcome
    // points to the part that was replaced.
    const auto withJson = [&](const QByteArray &json) {
        return PackageBuilder()
                .addFile(passJsonName, json)
                .addFile(catalogueName, catalogue)
                .addFile(iconName, icon())
                .build();
    };
    const auto withCatalogue = [&](const QByteArray &strings) {
        return PackageBuilder()
                .addFile(passJsonName, compact(passJson()))
                .addFile(catalogueName, strings)
                .addFile(iconName, icon())
                .build();
    };
    const auto withIcon = [&](const QByteArray &png) {
        return PackageBuilder()
                .addFile(passJsonName, compact(passJson()))
                .addFile(catalogueName, catalogue)
                .addFile(iconName, png)
                .build();
    };
    QTest::newRow("dot-dot: ../pass.json")
            << only(QStringLiteral("../pass.json"), catalogueName, iconName) << int(NullPass) << 16;
    // Resolved as a path, this name would be the root's pass.json. The row expects that names are
    // not resolved.
    QTest::newRow("dot-dot: en.lproj/../pass.json")
            << only(QStringLiteral("en.lproj/../pass.json"), catalogueName, iconName)
            << int(NullPass) << 16;
    QTest::newRow("dot-dot: ./pass.json")
            << only(QStringLiteral("./pass.json"), catalogueName, iconName) << int(NullPass) << 16;
    QTest::newRow("dot-dot: ../en.lproj/pass.strings")
            << only(passJsonName, QStringLiteral("../en.lproj/pass.strings"), iconName)
            << int(Untranslated) << 16;
    QTest::newRow("dot-dot: x/../icon.png")
            << only(passJsonName, catalogueName, QStringLiteral("x/../icon.png")) << int(NoIcon) << 16;
    // A hostile name that nobody asks for must not cost the package anything: the three sound
    // entries still have to work.
    QTest::newRow("dot-dot: beside sound entries")
            << sound().addFile(QStringLiteral("../../../../etc/passwd"), "root").build()
            << int(Intact) << 16;
    QTest::newRow("leading slash: /pass.json")
            << only(QStringLiteral("/pass.json"), catalogueName, iconName) << int(NullPass) << 16;
    QTest::newRow("leading slash: /en.lproj/pass.strings")
            << only(passJsonName, QStringLiteral("/en.lproj/pass.strings"), iconName)
            << int(Untranslated) << 16;
    QTest::newRow("leading slash: /icon.png")
            << only(passJsonName, catalogueName, QStringLiteral("/icon.png")) << int(NoIcon) << 16;
    QTest::newRow("leading slash: //pass.json")
            << only(QStringLiteral("//pass.json"), catalogueName, iconName) << int(NullPass) << 16;
    // If the backslash were taken for a separator, the catalogue would be found and the label
    // translated.
    QTest::newRow("backslash: en.lproj\\pass.strings")
            << only(passJsonName, QStringLiteral("en.lproj\\pass.strings"), iconName)
            << int(Untranslated) << 16;
    QTest::newRow("backslash: \\pass.json")
            << only(QStringLiteral("\\pass.json"), catalogueName, iconName) << int(NullPass) << 16;
    QTest::newRow("backslash: ..\\..\\evil beside sound entries")
            << sound().addFile(QStringLiteral("..\\..\\evil"), "x").build() << int(Intact) << 16;
    // The line feed makes it another name; nothing may trim it to pass.json.
    QTest::newRow("control characters: pass.json + line feed")
            << only(QStringLiteral("pass.json\n"), catalogueName, iconName) << int(NullPass) << 16;
    QTest::newRow("control characters: en.lproj + tab")
            << only(passJsonName, QStringLiteral("en.lproj\t/pass.strings"), iconName)
            << int(Untranslated) << 16;
    QTest::newRow("control characters: icon + bell")
            << only(passJsonName, catalogueName, QStringLiteral("icon\a.png")) << int(NoIcon) << 16;
    QTest::newRow("control characters: escape sequences beside sound entries")
            << sound().addFile(QStringLiteral("\x1b[2J\x1b[31mred\x7f"), "x").build() << int(Intact)
            << 16;
    // A reader that cut the name at the NUL would see pass.json. The explicit length of 11 keeps
    // the characters behind the NUL, and the placeholder pass.jsonAx has 11 as well, so the
    // renaming moves nothing.
    QTest::newRow("control characters: NUL inside pass.json\\0x")
            << renameEntry(only(QStringLiteral("pass.jsonAx"), catalogueName, iconName),
                           QStringLiteral("pass.jsonAx"), QString::fromLatin1("pass.json\0x", 11))
            << int(NullPass) << 16;
    // The bytes are not valid UTF-8, so they cannot come from a QString; they are put into the
    // finished archive instead. replace() changes the name wherever it stands in the headers, four
    // bytes for four, so offsets stay right.
    QTest::newRow("non-UTF-8 name beside sound entries")
            << sound().addFile(QStringLiteral("abcd"), "x").build().replace("abcd", "\xff\xfe\x80\x81")
            << int(Intact) << 16;

    // A file and a directory of one name: the first entry wins.
    QTest::newRow("file and directory: en.lproj file first")
            << PackageBuilder()
                       .addFile(passJsonName, compact(passJson()))
                       .addFile(QStringLiteral("en.lproj"), catalogue)
                       .addFile(catalogueName, catalogue)
                       .addFile(iconName, icon())
                       .build()
            << int(Untranslated) << 16;
    // The catalogue's path has already made en.lproj a directory, so the later file of that name
    // is ignored and the translation stays.
    QTest::newRow("file and directory: en.lproj directory first")
            << sound().addFile(QStringLiteral("en.lproj"), catalogue).build() << int(Intact) << 16;
    QTest::newRow("file and directory: pass.json directory first")
            << PackageBuilder()
                       .addDirectory(passJsonName)
                       .addFile(passJsonName, compact(passJson()))
                       .build()
            << int(NullPass) << 16;
    // No directory entry is written here: the path of the first file implies a directory
    // pass.json, which is enough to keep out the file that follows.
    QTest::newRow("file and directory: pass.json/ path first")
            << PackageBuilder()
                       .addFile(QStringLiteral("pass.json/pass.json"), compact(passJson()))
                       .addFile(passJsonName, compact(passJson()))
                       .build()
            << int(NullPass) << 16;
    // The reverse order: once pass.json is a file, neither the directory nor the file below it may
    // displace it.
    QTest::newRow("file and directory: pass.json file first")
            << sound().addDirectory(passJsonName).addFile(QStringLiteral("pass.json/x"), "x").build()
            << int(Intact) << 16;
    QTest::newRow("file and directory: icon.png directory")
            << only(passJsonName, catalogueName, QStringLiteral("icon.png/icon.png")) << int(NoIcon)
            << 16;

    // Many entries.
    {
        // The added entries are empty, so the memory goes into headers and bookkeeping. The bound
        // of 112 MiB allows about 1170 bytes for each of the 100003 entries.
        PackageBuilder builder = sound(PackageBuilder::Stored);
        for (int i = 0; i < 100000; ++i)
            builder.addFile(QStringLiteral("f%1").arg(i), QByteArray(), PackageBuilder::Stored);
        QTest::newRow("100000 entries at the root") << builder.build() << int(Intact) << 112;
    }
    {
        PackageBuilder builder = sound(PackageBuilder::Stored);
        // i % 1000 spreads the files over d0.lproj to d999.lproj, 100 in each. The names look like
        // language directories, so the search for a catalogue has many candidates to pass over.
        for (int i = 0; i < 100000; ++i)
            builder.addFile(QStringLiteral("d%1.lproj/%2").arg(i % 1000).arg(i),
                            QByteArray::number(i), PackageBuilder::Stored);
        QTest::newRow("100000 entries in 1000 directories") << builder.build() << int(Intact) << 112;
    }
    {
        QString path;
        // Gives a path of 40000 bytes, which still fits the 16-bit name length of a ZIP header.
        // Code that recursed once per level would need 20000 frames.
        for (int i = 0; i < 20000; ++i)
            path += QLatin1String("a/");
        QTest::newRow("20000 nested directories")
                << sound().addFile(path + QLatin1String("pass.json"), "{}").build() << int(Intact)
                << 32;
    }

    // Deeply nested or very large pass.json.
    {
        const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
        // An array at the top is no pass at any depth; the next row therefore puts the same depth
        // into a document that is otherwise sound.
        QTest::newRow("pass.json: 100000 nested arrays")
                << PackageBuilder().addFile(passJsonName, deep).build() << int(NullPass) << 32;
        // The closing brace is cut off, the extra member added and the brace put back, so the text
        // stays well-formed JSON and only its depth can be refused.
        const QByteArray deepMember = compact(passJson()).chopped(1) + ",\"filler\":" + deep + '}';
        // The new text has to take the place of the pass.json that sound() added. As a second
        // entry it would never be read, because the first entry of a name wins, and the pass would
        // load.
        QTest::newRow("pass.json: member of 100000 nested arrays")
                << sound().addFile(passJsonName, deepMember).build() << int(NullPass) << 32;
        QJsonValue nested = QStringLiteral("deepest");
        // Wraps from the inside out, 500 levels around the string. This depth has to be accepted,
        // in contrast to the 100000 above.
        for (int i = 0; i < 500; ++i)
            nested = QJsonObject{ { QStringLiteral("k"), nested } };
        QJsonObject value = passJson();
        // toObject() and toArray() return copies, so the changed array goes back into the
        // structure and the structure into the document. Without either step the added field would
        // be lost.
        QJsonObject structure = value.value(QStringLiteral("generic")).toObject();
        QJsonArray primary = structure.value(QStringLiteral("primaryFields")).toArray();
        primary.append(QJsonObject{ { QStringLiteral("key"), QStringLiteral("deep") },
                                    { QStringLiteral("value"), nested } });
        structure.insert(QStringLiteral("primaryFields"), primary);
        value.insert(QStringLiteral("generic"), structure);
        value.insert(QStringLiteral("filler"), nested);
        QTest::newRow("pass.json: field value and member of 500 nested objects")
                << withJson(compact(value)) << int(Intact) << 32;
    }
    // pass.json and the catalogues are refused above 16 MiB, before they are parsed: parsed,
    // such text costs many times its size, and it deflates from almost nothing.
    constexpr int textLimit = 16 * 1024 * 1024;
    {
        // 1000 back fields of 10 KiB each and a 5 MiB member.
        QJsonArray backFields;
        // 1000 values of 10 KiB and the filler of 5 MiB make about 15 MiB, just below the limit
        // for text. The labels are all GATE, so each field has a label that the catalogue
        // translates.
        for (int i = 0; i < 1000; ++i) {
            backFields.append(
                    QJsonObject{ { QStringLiteral("key"), QStringLiteral("back%1").arg(i) },
                                 { QStringLiteral("label"), QStringLiteral("GATE") },
                                 { QStringLiteral("value"), QString(10 * 1024, QLatin1Char('v')) } });
        }
        QJsonObject value =
                passJson({ { QStringLiteral("filler"), QString(5 * 1024 * 1024, QLatin1Char('x')) } });
        QJsonObject structure = value.value(QStringLiteral("generic")).toObject();
        structure.insert(QStringLiteral("backFields"), backFields);
        value.insert(QStringLiteral("generic"), structure);
        QTest::newRow("pass.json: 15 MiB, 1000 fields of 10 KiB")
                << withJson(compact(value)) << int(Intact) << 128;
    }
    {
        // The parsed document costs about eight times its text, whatever the values.
        const auto emptyArrays = [](int size) {
            // head ends inside the open array, and the closing "[]]}" takes 4 bytes, so the rest
            // is filled with "[]," of 3 bytes. The division rounds down: the text is never longer
            // than size and at most 2 bytes shorter.
            const QByteArray head = compact(passJson()).chopped(1) + ",\"filler\":[";
            return QByteArray(head + QByteArray("[],").repeated((size - head.size() - 4) / 3) + "[]]}");
        };
        QTest::newRow("pass.json: 16 MiB of empty arrays, at the limit")
                << withJson(emptyArrays(textLimit)) << int(Intact) << 256;
        // 60 MiB is below the 64 MiB limit of an entry, so it is the limit for text that refuses
        // it. The bound of 96 MiB has room for the inflated text but not for the parsed document,
        // at eight times its size.
        QTest::newRow("pass.json: 60 MiB of empty arrays, deflated to 60 KiB")
                << withJson(emptyArrays(60 * 1024 * 1024)) << int(NullPass) << 96;
        // Spaces behind the closing brace are valid JSON, so nothing but the length can be the
        // reason for the refusal. The padding also makes up for the bytes that emptyArrays() may
        // fall short.
        QTest::newRow("pass.json: one byte over the limit")
                << withJson(emptyArrays(textLimit).leftJustified(textLimit + 1, ' '))
                << int(NullPass) << 96;
    }

    // Catalogues of several megabytes.
    {
        // Starts with the GATE entry, so the label can show that a large catalogue was not merely
        // tolerated but used.
        QByteArray big = catalogue;
        big.reserve(8 * 1024 * 1024 + 64); // the string builder would reallocate at every entry
        // The last entry may run past 8 MiB. With a six-digit number an entry has 30 bytes, so the
        // 64 spare bytes reserved above are enough for it.
        for (int i = 0; big.size() < 8 * 1024 * 1024; ++i) {
            const QByteArray n = QByteArray::number(i);
            big.append("\"KEY").append(n).append("\" = \"Value ").append(n).append("\";\n");
        }
        QTest::newRow("catalogue: 8 MiB, 300000 entries") << withCatalogue(big) << int(Intact) << 160;
        // As many distinct keys as fit: a hash entry costs about twenty times its text.
        const auto tinyEntries = [](int size) {
            // Base 36 keeps the distinct keys short: 35 gives "z", 36 gives "10". An entry is its
            // digits plus 5 bytes, and the 12 in the loop condition leaves room for 7 digits, so
            // the text never exceeds size.
            QByteArray strings = catalogue;
            strings.reserve(size);
            for (int i = 0; strings.size() + 12 <= size; ++i)
                strings.append('"').append(QByteArray::number(i, 36)).append("\"=\"\"");
            return strings;
        };
        QTest::newRow("catalogue: 16 MiB of tiny entries, at the limit")
                << withCatalogue(tinyEntries(textLimit)) << int(Intact) << 512;
        // 16 MiB of entries and 44 MiB of spaces stay below the limit of an entry and exceed the
        // one for text. 96 MiB would not hold the hash of the entries if they were parsed.
        QTest::newRow("catalogue: 60 MiB of tiny entries")
                << withCatalogue(tinyEntries(textLimit) + QByteArray(44 * 1024 * 1024, ' '))
                << int(Untranslated) << 96;
        // Padded to exactly one byte over, since tinyEntries() may stop a few bytes before the
        // limit.
        QTest::newRow("catalogue: one byte over the limit")
                << withCatalogue(tinyEntries(textLimit).leftJustified(textLimit + 1, ' '))
                << int(Untranslated) << 96;
        // 4 MiB of ASCII text become 8 MiB in UTF-16, behind a big-endian byte order mark. left()
        // may cut the last entry in two; GATE stands at the front and is not affected.
        QTest::newRow("catalogue: 8 MiB, UTF-16")
                << withCatalogue(QByteArray("\xfe\xff", 2)
                                 + utf16Bytes(QString::fromUtf8(big.left(4 * 1024 * 1024)), BigEndian))
                << int(Intact) << 128;
        // The string runs to the end of the data without a closing quote. What was read before it
        // must still count, so GATE is translated.
        QTest::newRow("catalogue: 8 MiB in one unterminated value")
                << withCatalogue(catalogue + "\"KEY\" = \"" + QByteArray(8 * 1024 * 1024, 'v'))
                << int(Intact) << 128;
        // This and the next catalogue hold no GATE entry, so the raw label is the best that can
        // come of them. What they test is that the parser gets through such input within its
        // memory bound.
        QTest::newRow("catalogue: 8 MiB of backslashes")
                << withCatalogue("\"" + QByteArray(8 * 1024 * 1024, '\\')) << int(Untranslated) << 128;
        QTest::newRow("catalogue: 8 MiB of quotes")
                << withCatalogue(QByteArray(8 * 1024 * 1024, '"')) << int(Untranslated) << 128;
        QTest::newRow("catalogue: 8 MiB of escapes in a value") << withCatalogue(
                catalogue + "\"KEY\" = \"" + QByteArray("\\n").repeated(4 * 1024 * 1024) + "\";")
                                                                << int(Intact) << 128;
    }

    // PNG headers that declare enormous canvases.
    QTest::newRow("PNG declaring 100000 x 100000")
            << withIcon(pngDeclaring(100000, 100000, 1)) << int(NoIcon) << 16;
    // 2^31-1 is the largest width that PNG allows. Four bytes per pixel make a row that no longer
    // fits 32 bits, so careless arithmetic on it would wrap.
    QTest::newRow("PNG declaring 2^31-1 x 1")
            << withIcon(pngDeclaring(0x7fffffff, 1, 0)) << int(NoIcon) << 16;
    QTest::newRow("PNG declaring 1 x 2^31-1")
            << withIcon(pngDeclaring(1, 0x7fffffff, 1)) << int(NoIcon) << 16;
    // 16384 x 16384 pixels of 4 bytes are 1 GiB, over the 256 MiB limit for an image, so the
    // header alone is reason enough to refuse it.
    QTest::newRow("PNG declaring 16384 x 16384, one row")
            << withIcon(pngDeclaring(16384, 16384, 1)) << int(NoIcon) << 16;
    // 8000 x 8000 x 4 are 256000000 bytes, about 244 MiB and within the limit, so the canvas may
    // be allocated before the decoder finds that rows are absent. Hence a bound of 300 MiB where
    // the refused sizes get 16.
    QTest::newRow("PNG declaring 8000 x 8000, one row")
            << withIcon(pngDeclaring(8000, 8000, 1)) << int(NoIcon) << 300;
    QTest::newRow("PNG declaring 0 x 0") << withIcon(pngDeclaring(0, 0, 0)) << int(NoIcon) << 16;
    // The largest canvas decoded: 8000 x 8000 RGBA is just under the 256 MiB limit, from 250 KiB.
    QTest::newRow("PNG of 8000 x 8000 zeros, under the limit")
            << withIcon(pngDeclaring(8000, 8000, -1)) << int(Intact) << 2 * 256 + 64;
}

// Loads one package, reads all of it and checks the outcome, then compares the peak of resident
// memory with the size before loading.
void TestHostilePackages::hostilePackages()
{
    QFETCH(QByteArray, package);
    QFETCH(int, outcome);
    QFETCH(int, memoryBoundMiB);
    // Only the truncation to 0 bytes is meant to be empty. In a row that should load, an empty
    // package means that the builder or a patch failed.
    QVERIFY(!package.isEmpty() || outcome == NullPass);

    // The fixture is written before the package is loaded, so a package that brings the reader
    // down is already on disk.
    const QByteArray fixtureDir = qgetenv("TESSERA_WRITE_FIXTURES");
    if (!fixtureDir.isEmpty()) {
        QFile fixture(QDir(QFile::decodeName(fixtureDir))
                              .filePath(fixtureName(QString::fromUtf8(QTest::currentDataTag()))));
        QVERIFY2(fixture.open(QIODevice::WriteOnly) && fixture.write(package) == package.size(),
                 qPrintable(fixture.fileName()));
    }

#ifdef __GLIBC__
    // Freed heap pages stay resident and would absorb the row's allocations unseen.
    malloc_trim(0);
#endif
    // Taken after the heap is trimmed and right before the peak is reset. The package and all else
    // that is already in memory counts in both figures and cancels out.
    const qint64 residentBefore = statusKiB("VmRSS");
    if (m_canMeasure)
        QVERIFY(resetPeakMemory());
    {
        // The pass is destroyed at the end of this block, before the measurement. That loses
        // nothing, as the peak does not go down when memory is freed.
        const std::unique_ptr<Pass> pass(Pass::fromData(package));
        if (outcome == NullPass) {
            QVERIFY(!pass);
        } else {
            QVERIFY(pass);
            // Comes before the single checks, so these also show that the pass is still in order
            // after everything was read.
            TesseraFuzz::readEverything(*pass);
            QCOMPARE(pass->description(), QLatin1String(description));
            QCOMPARE(pass->field(QStringLiteral("gate")).label(),
                     outcome == Untranslated ? QStringLiteral("GATE") : QStringLiteral("Gate"));
            // The comparison works in both directions: a NoIcon row fails if an icon does appear
            // at any ratio from 0 to 3, and the others fail if one is null.
            for (unsigned int ratio = 0; ratio <= 3; ++ratio)
                QCOMPARE(pass->icon(ratio).isNull(), outcome == NoIcon);
        }
    }
    if (m_canMeasure) {
        // Both figures are in KiB, the bound in MiB: 16 allows a growth of 16384 KiB.
        const qint64 growthKiB = statusKiB("VmHWM") - residentBefore;
        QVERIFY2(growthKiB <= (memoryBoundMiB + sanitizerSlackMiB) * 1024,
                 qPrintable(QStringLiteral("peak memory grew by %1 KiB, bound %2 MiB")
                                    .arg(growthKiB)
                                    .arg(memoryBoundMiB + sanitizerSlackMiB)));
        // Smaller growth is the normal case and not reported; the others show how close a row
        // comes to its bound.
        if (growthKiB > 1024)
            qInfo("peak memory growth: %lld KiB", growthKiB);
    }
}

void TestHostilePackages::hostileBundles_data()
{
    QTest::addColumn<QByteArray>("bundle");
    QTest::addColumn<int>("bundleError"); // what readData reports
    QTest::addColumn<int>("passCount"); // members that open
    QTest::addColumn<QVector<int>>("memberErrors"); // PassBundle::Error of each failing member, in order
    QTest::addColumn<int>("memoryBoundMiB");

    // Members are named and added in the order of the list, which is also the order in which a row
    // lists its member errors.
    const auto bundleOf = [](const QVector<QByteArray> &members,
                             PackageBuilder::Compression compression) {
        PackageBuilder builder;
        for (int i = 0; i < members.size(); ++i)
            builder.addFile(QStringLiteral("member%1.pkpass").arg(i), members.at(i), compression);
        return builder.build();
    };
    const QString passJsonName = QStringLiteral("pass.json");
    const QString iconName = QStringLiteral("icon.png");
    const QByteArray good = sound().build();

    // Passes that inflate hugely from a few KiB: the pass and its bundle stay small, the
    // bounds on an entry and on an image apply to every member alike.
    const QByteArray jsonBomb =
            PackageBuilder()
                    .addFile(passJsonName,
                             compact(passJson({ { QStringLiteral("filler"),
                                                  QString(70 * 1024 * 1024, QLatin1Char('x')) } })))
                    .build();
    // One byte over the limit of an entry. Only the icon is lost by that, so unlike jsonBomb this
    // pass opens, and it needs no catalogue because the bundle test does not look at labels.
    const QByteArray iconBomb = PackageBuilder()
                                        .addFile(passJsonName, compact(passJson()))
                                        .addFile(iconName, QByteArray(64 * 1024 * 1024 + 1, '\0'))
                                        .build();
    const QByteArray canvasBomb =
            sound().addFile(QStringLiteral("logo.png"), pngDeclaring(16384, 16384, 1)).build();
    // Makes sure that the passes really are small. If they were not deflated, the bundle row would
    // no longer test growth out of a small input.
    QVERIFY(jsonBomb.size() < 1024 * 1024 && iconBomb.size() < 1024 * 1024);
    const int invalid = PassBundle::InvalidPassError;
    // Of the six members the two with the huge pass.json fail, which gives the two errors. The two
    // with a huge icon, the one with the huge logo and the sound one open, which gives 4.
    QTest::newRow("bundle: members that are deflate bombs")
            << bundleOf({ jsonBomb, iconBomb, canvasBomb, jsonBomb, iconBomb, good },
                        PackageBuilder::Stored)
            << int(PassBundle::NoError) << 4 << QVector<int>{ invalid, invalid } << 16;

    // A bundle inside a bundle is a member without pass.json, never opened in turn.
    const QByteArray inner = bundleOf({ good, good }, PackageBuilder::Deflated);
    QTest::newRow("bundle: a bundle inside a bundle")
            << bundleOf({ inner, good }, PackageBuilder::Deflated) << int(PassBundle::NoError) << 1
            << QVector<int>{ invalid } << 16;
    // The outer bundle sees one member, finds no pass.json in it and looks no deeper. No pass
    // opens, yet the bundle itself reports no error: failing members are reported on their own.
    QTest::newRow("bundle: bundles nested three deep")
            << bundleOf({ bundleOf({ inner }, PackageBuilder::Stored) }, PackageBuilder::Stored)
            << int(PassBundle::NoError) << 0 << QVector<int>{ invalid } << 16;

    // Members that are no ZIP archive at all.
    QTest::newRow("bundle: members that are no archive")
            << bundleOf({ QByteArray(), randomBytes(1024 * 1024, 4), QByteArray("PK\x05\x06", 4), good },
                        PackageBuilder::Deflated)
            << int(PassBundle::NoError) << 1 << QVector<int>{ invalid, invalid, invalid } << 16;

    // The member bound refuses a flood before any member is read.
    {
        PackageBuilder flood;
        // Each member is sound, so only their number can be the reason for refusing the bundle.
        // The row expects no passes and no member errors, not the first few passes of the flood.
        for (int i = 0; i < 10000; ++i)
            flood.addFile(QStringLiteral("p%1.pkpass").arg(i), good, PackageBuilder::Stored);
        QTest::newRow("bundle: 10000 members")
                << flood.build() << int(PassBundle::TooManyPassesError) << 0 << QVector<int>() << 16;
    }

    // Members of 60 MiB each, really that large (zeros, deflated to 60 KiB): four are
    // inflated and fail one after the other, the fifth would pass the bundle's bound; the
    // small pass after it still fits.
    const QByteArray zeros(60 * 1024 * 1024, '\0');
    // Four members add up to 240 MiB and a fifth would make 300. The refused one must not count
    // towards the total, or the small pass behind it would not fit. The bound of 160 MiB is below
    // the 240 inflated in turn, so a member's content has to be released before the next ones.
    QTest::newRow("bundle: members past the total bound, real sizes")
            << bundleOf({ zeros, zeros, zeros, zeros, zeros, good }, PackageBuilder::Deflated)
            << int(PassBundle::NoError) << 1
            << QVector<int>{ invalid, invalid, invalid, invalid, int(PassBundle::BundleTooLargeError) }
            << 160;
}

void TestHostilePackages::hostileBundles()
{
    QFETCH(QByteArray, bundle);
    QFETCH(int, bundleError);
    QFETCH(int, passCount);
    QFETCH(QVector<int>, memberErrors);
    QFETCH(int, memoryBoundMiB);
    // Even the bundles of broken members are real archives, so an empty one means that building it
    // failed.
    QVERIFY(!bundle.isEmpty());

#ifdef __GLIBC__
    malloc_trim(0);
#endif
    // Trimmed heap, then the resident size, then the reset of the peak: the same order as in
    // hostilePackages(), and for the same reasons.
    const qint64 residentBefore = statusKiB("VmRSS");
    if (m_canMeasure)
        QVERIFY(resetPeakMemory());
    {
        PassBundle passes;
        // readData() reports on the bundle as a whole. It must succeed even when members fail, as
        // long as no error concerns the bundle itself.
        QCOMPARE(passes.readData(bundle), bundleError == PassBundle::NoError);
        QCOMPARE(int(passes.error()), bundleError);
        QCOMPARE(passes.passes().size(), passCount);
        QVector<int> errors;
        const QVector<PassBundle::MemberError> failures = passes.memberErrors();
        for (const PassBundle::MemberError &failure : failures) {
            errors.append(int(failure.error));
            // An error code alone is not enough; each failing member must also come with a text.
            QVERIFY(!failure.errorString.isEmpty());
        }
        QCOMPARE(errors, memberErrors);
        // The pointers are used while the PassBundle is still alive and are not deleted here.
        const QVector<Pass *> opened = passes.passes();
        for (Pass *pass : opened) {
            // All opened passes stay in memory while each is read, so the bound covers them
            // together.
            TesseraFuzz::readEverything(*pass);
            QCOMPARE(pass->description(), QLatin1String(description));
        }
    }
    if (m_canMeasure) {
        const qint64 growthKiB = statusKiB("VmHWM") - residentBefore;
        QVERIFY2(growthKiB <= (memoryBoundMiB + sanitizerSlackMiB) * 1024,
                 qPrintable(QStringLiteral("peak memory grew by %1 KiB, bound %2 MiB")
                                    .arg(growthKiB)
                                    .arg(memoryBoundMiB + sanitizerSlackMiB)));
        if (growthKiB > 1024)
            qInfo("peak memory growth: %lld KiB", growthKiB);
    }
}

void TestHostilePackages::hostileSignatures_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<int>("signatureState"); // VerificationResult::SignatureState

    // Fuzzers' findings are fuzz_verify's inputs: a manifest and a signature in a fixed package.
    const auto finding = [](const char *name) {
        // A file that cannot be opened gives an empty package. hostileSignatures() fails on that,
        // so a lost finding cannot go unnoticed.
        QFile file(QStringLiteral(TESSERA_FUZZ_FINDINGS_DIR "/fuzz_verify/") + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? TesseraFuzz::verificationPackage(file.readAll())
                                              : QByteArray();
    };
    // OpenSSL 3.0 leaked a copy of the content for each such signature.
    QTest::newRow("signed-data with no digest algorithm")
            << finding("cms-verify-leak.bin") << int(VerificationResult::SignatureMismatch);
}

// Each package verified a thousand times once caches have settled: a leak of even a few bytes
// per signature shows.
void TestHostilePackages::hostileSignatures()
{
    QFETCH(QByteArray, package);
    QFETCH(int, signatureState);
    QVERIFY(!package.isEmpty());

    // One verifier serves all runs, so whatever it sets up for itself is paid for in the warm-up
    // and not counted as growth.
    const PassVerifier verifier;
    constexpr int warmUpRuns = 1000; // the first runs fill caches in Qt, OpenSSL and malloc
    constexpr int runs = 1000;
    // The warm-up also checks the verdict, each time, so a state that changes between runs is
    // noticed.
    for (int i = 0; i < warmUpRuns; ++i)
        QCOMPARE(int(verifier.verifyData(package).signatureState()), signatureState);
    // Read only now, since everything allocated from here on and not freed counts as a leak.
    const qint64 before = heapInUse();
    // The result is a temporary and gone at the end of the statement. Asking for its text takes
    // the making of the message into the measurement.
    for (int i = 0; i < runs; ++i)
        (void)verifier.verifyData(package).firstFailureText();
    // The limit below is 16 bytes a run, 16000 in all, so a single 16-byte block left behind in
    // each run already fails. A heap that shrank gives a negative growth and passes.
    const qint64 growth = heapInUse() - before;
    // Tested after the runs, so the verdict is still checked where the heap cannot be counted.
    if (before < 0)
        QSKIP("the heap in use cannot be measured here");
    // Caches may still settle by a few allocations, never by one per run.
    QVERIFY2(growth < runs * 16, qPrintable(QStringLiteral("the heap grew by %1 bytes").arg(growth)));
}

// The class with Q_OBJECT is defined in this source file, so the meta-object code that moc
// generates must be included at the end; without it the test would not link.
QTEST_MAIN(TestHostilePackages)
#include "tst_hostilepackages.moc"
