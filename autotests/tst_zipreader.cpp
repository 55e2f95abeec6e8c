// SPDX-License-Identifier: MIT
#include "archive/zipreader_p.h"
#include "packagebuilder.h"

#include <QBuffer>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <zip.h>

#include <utility>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// A reader over bytes in memory; the device is declared first so that it outlives the reader.
struct OpenedArchive
{
    // setData() has to come before open(), since QBuffer ignores new data while it is open. The
    // constructor runs the open but does not judge it: tests of damaged input expect a refusal as
    // often as a success, so the result is kept for them to check.
    explicit OpenedArchive(const QByteArray &bytes)
    {
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        opened = reader.openForReading();
    }
    QBuffer device;
    ZipReader reader{ &device };
    // Assigned in the constructor body, after both members above exist. A test must look at it
    // before expecting entries, because rootDirectory() is usable, and empty, after a failed open
    // too.
    bool opened = false;
};

// "path=content" adds a deflated file, "path/" a directory entry, "path=content|stored" a stored file.
QByteArray buildArchive(const QStringList &entries)
{
    PackageBuilder builder;
    for (const QString &entry : entries) {
        // The split is at the first '=', so content may contain more of them but a name may not.
        // `fr.lproj/pass.strings="Gate" = "Porte";` gives the name `fr.lproj/pass.strings` and the
        // content `"Gate" = "Porte";`.
        const int equals = entry.indexOf(QLatin1Char('='));
        // Without '=' the whole string goes to addDirectory(), slash included. This is also how
        // odd names such as "/", "c//" and "../" get into an archive.
        if (equals < 0) {
            builder.addDirectory(entry);
            continue;
        }
        QString content = entry.mid(equals + 1);
        PackageBuilder::Compression compression = PackageBuilder::Deflated;
        // The suffix is 7 characters long, which is what chop() removes: "i|stored" leaves "i".
        // Content that really ends in "|stored" cannot be expressed in this notation.
        if (content.endsWith(QLatin1String("|stored"))) {
            content.chop(7);
            compression = PackageBuilder::Stored;
        }
        builder.addFile(entry.left(equals), content.toUtf8(), compression);
    }
    return builder.build();
}

// The tree under @p directory as "file=content" and "dir/{...}", names sorted. Also checks
// that every listed name is found, and that findFile agrees with the entry's kind.
QString dump(const ZipDirectory *directory)
{
    // The order in which entryNames() lists is not part of what is tested, so the names are sorted
    // by code unit. Upper case therefore comes first: "Pass.json" before "pass.json".
    QStringList names = directory->entryNames();
    names.sort();
    QStringList parts;
    for (const QString &name : std::as_const(names)) {
        const ZipEntry *entry = directory->findEntry(name);
        // Inconsistencies are written into the returned text instead of being asserted: QVERIFY
        // needs a void function, and the marker makes the comparison in tree() fail with the
        // affected name in view.
        if (!entry) {
            parts.append(name + QLatin1String("<listed but not found>"));
            continue;
        }
        if (entry->name() != name)
            parts.append(name + QLatin1String("<entry named ") + entry->name() + QLatin1Char('>'));
        const ZipFile *file = directory->findFile(name);
        // For a directory, findFile() and toFile() must both give null, and toDirectory() must
        // return the very object that findEntry() found. The other branch checks the mirror image
        // for files.
        if (entry->isDirectory()) {
            if (file || entry->toFile() || entry->toDirectory() != entry)
                parts.append(name + QLatin1String("<directory found as a file>"));
            parts.append(name + QLatin1String("/{") + dump(entry->toDirectory()) + QLatin1Char('}'));
        } else {
            if (file != entry || entry->toDirectory() || entry->toFile() != entry)
                parts.append(name + QLatin1String("<file not found by findFile>"));
            const std::unique_ptr<QIODevice> device = file->createReadDevice();
            // A refused entry prints as "name=<no device>" and an empty file as "name=", so the
            // two cannot be confused in the expected strings.
            parts.append(name + QLatin1Char('=')
                         + (device ? QString::fromUtf8(device->readAll())
                                   : QStringLiteral("<no device>")));
        }
    }
    return parts.join(QLatin1Char(','));
}

// Opens every file below @p directory; each device handed out must yield one of @p contents.
void readEverything(const ZipDirectory *directory, const QSet<QByteArray> &contents,
                    const QString &context, int depth = 0)
{
    // The intact fixture reaches depth 1, in "fr.lproj". Damage can turn name bytes into slashes
    // and so create more levels; the bound turns a runaway recursion into a test failure instead
    // of a stack overflow.
    QVERIFY2(depth < 16, qPrintable(context));
    const QStringList names = directory->entryNames();
    for (const QString &name : names) {
        const ZipEntry *entry = directory->findEntry(name);
        QVERIFY2(entry, qPrintable(context + QLatin1String(": ") + name));
        if (entry->isDirectory()) {
            readEverything(entry->toDirectory(), contents, context, depth + 1);
            // A failed QVERIFY2 returns from the nested call alone, so each level has to ask
            // whether the test has failed and stop as well. Callers that loop over many archives
            // need the same check.
            if (QTest::currentTestFailed())
                return;
            continue;
        }
        // Getting no device is an accepted outcome for a damaged entry. What is not accepted is a
        // device that yields wrong bytes.
        const std::unique_ptr<QIODevice> device = entry->toFile()->createReadDevice();
        if (!device)
            continue;
        QVERIFY2(device->isReadable() && device->pos() == 0, qPrintable(context));
        const QByteArray content = device->readAll();
        // Content is matched against the whole set and not by name, because damage may hit the
        // name itself: flipping the lowest bit of the 'p' in "pass.json" gives "qass.json", whose
        // content is still genuine.
        QVERIFY2(contents.contains(content),
                 qPrintable(QStringLiteral("%1: %2 gave %3 bytes that the archive does not hold")
                                    .arg(context, name)
                                    .arg(content.size())));
    }
}

// A device that claims to be sequential: the reader needs to seek.
class SequentialBuffer : public QBuffer
{
public:
    // This is the one difference from a plain QBuffer, which reports random access. With the same
    // valid bytes inside, a refusal can be put down to this answer.
    bool isSequential() const override { return true; }
};

// An archive with one AES-encrypted entry "secret.txt" and one plain entry, or empty
// bytes where this libzip cannot encrypt.
QByteArray encryptedArchive()
{
    // The second argument asks about writing: non-zero means encryption, zero would ask about
    // decryption. The empty result makes encryptedEntry() skip instead of fail.
    if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1))
        return QByteArray();
    zip_error_t error;
    zip_error_init(&error);
    // An empty, growable memory source. libzip writes the finished archive into it on zip_close(),
    // so no temporary file is involved.
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // ZIP_TRUNCATE makes libzip disregard what the source holds, so that its zero bytes are not
    // parsed as an archive.
    zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        // zip_open_from_source() takes over the source on success only. After a failed open it
        // still belongs to this function and has to be freed here.
        if (buffer)
            zip_source_free(buffer);
        return QByteArray();
    }
    // Both zip_close() and zip_discard() drop the archive's reference to the source. The extra
    // reference keeps the buffer alive so that the written bytes can be read back below.
    zip_source_keep(buffer);
    // zip_source_buffer() does not copy these bytes; they are read during zip_close() and must
    // stay valid until then.
    static const char secret[] = "the secret content";
    static const char plain[] = "plain content";
    // `sizeof(secret) - 1` leaves out the terminating NUL, so the entry holds 18 bytes. The last
    // argument of zip_source_buffer(), 0, tells libzip not to free the array.
    const zip_int64_t secretIndex = zip_file_add(
            archive, "secret.txt", zip_source_buffer(archive, secret, sizeof(secret) - 1, 0), 0);
    zip_file_add(archive, "plain.txt", zip_source_buffer(archive, plain, sizeof(plain) - 1, 0), 0);
    // The order matters: encryption is set on the index that zip_file_add() returned, and
    // zip_close() comes last because it is what writes the archive. The chain stops at the first
    // failure, so a negative index is not converted to unsigned.
    const bool good = secretIndex >= 0
            && zip_file_set_encryption(archive, zip_uint64_t(secretIndex), ZIP_EM_AES_256, "password")
                    == 0
            && zip_close(archive) == 0;
    // A failed zip_close() leaves the archive open, as do the earlier failures, so it has to be
    // discarded. After a successful close the handle is already gone and must not be touched.
    if (!good)
        zip_discard(archive);
    QByteArray bytes;
    if (good && zip_source_open(buffer) == 0) {
        char chunk[4096];
        zip_int64_t n;
        // zip_source_read() returns 0 at the end and a negative value on error; both end the loop,
        // and n is signed for that reason.
        while ((n = zip_source_read(buffer, chunk, sizeof(chunk))) > 0)
            bytes.append(chunk, int(n));
        zip_source_close(buffer);
    }
    // Releases the reference taken by zip_source_keep(), on the good path and the failed one
    // alike.
    zip_source_free(buffer);
    return bytes;
}

// The fixture of the hostile-input sweeps: a stored and a deflated file and a catalogue.
const QStringList hostileFixture = {
    QStringLiteral("pass.json={\"generic\":{}}|stored"),
    QStringLiteral("icon.png=not really an image, but long enough to deflate something"),
    QStringLiteral("fr.lproj/"),
    QStringLiteral("fr.lproj/pass.strings=\"Gate\" = \"Porte\";"),
};

// What the fixture's entries hold; a damaged directory entry may turn into an empty file.
QSet<QByteArray> fixtureContents()
{
    // Has to be kept in step with hostileFixture: an entry added there but not here would make the
    // sweeps report its genuine content as invented.
    return { QByteArray(), QByteArray("{\"generic\":{}}"),
             QByteArray("not really an image, but long enough to deflate something"),
             QByteArray("\"Gate\" = \"Porte\";") };
}

} // namespace

// Checks the archive reader from three sides. Well-formed archives are compared with an expected
// tree and expected contents; archives with one deliberate defect must refuse the entry concerned;
// and sweeps over cut, shifted, altered and random bytes accept a refusal anywhere but no invented
// content. Slots with a `_data` partner run once per row. Most tests build bytes with
// buildArchive(), open them through OpenedArchive and then walk the result with dump() or
// readEverything().
class TestZipReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tree_data();
    void tree();
    void lookups();
    void archiveWithoutEntries();
    void openFails_data();
    void openFails();
    void doesNotOwnDevice();
    void devicePositionIsIrrelevant();
    void readDevice_data();
    void readDevice();
    void unreadableEntries_data();
    void unreadableEntries();
    void encryptedEntry();
    void sizeLimit();
    void truncated();
    void prependedGarbage();
    void flippedBytes();
    void garbage();
};

// Each row gives the entries in archive order, renames to apply afterwards, and the text that
// dump() must produce. Content named "evil" marks entries that must not show up, and "ok=1" beside
// them proves that one bad name does not cost the rest of the archive.
void TestZipReader::tree_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("renames"); // "from>to", applied to the built archive
    QTest::addColumn<QString>("expected");

    const QStringList none;
    QTest::newRow("files at the root")
            << QStringList{ QStringLiteral("pass.json=j"), QStringLiteral("icon.png=i|stored") }
            << none << QStringLiteral("icon.png=i,pass.json=j");
    // No entry for "de.lproj/" exists in this archive; the directory has to be created from the
    // path of the file.
    QTest::newRow("directory implied by a path")
            << QStringList{ QStringLiteral("de.lproj/pass.strings=s") } << none
            << QStringLiteral("de.lproj/{pass.strings=s}");
    QTest::newRow("explicit empty directory")
            << QStringList{ QStringLiteral("fr.lproj/") } << none << QStringLiteral("fr.lproj/{}");
    QTest::newRow("explicit directory, then its content")
            << QStringList{ QStringLiteral("fr.lproj/"), QStringLiteral("fr.lproj/pass.strings=s") }
            << none << QStringLiteral("fr.lproj/{pass.strings=s}");
    // The reverse order of the previous row: a directory entry that arrives late must not replace
    // the directory already implied, or pass.strings would be lost.
    QTest::newRow("content, then its explicit directory")
            << QStringList{ QStringLiteral("fr.lproj/pass.strings=s"), QStringLiteral("fr.lproj/") }
            << none << QStringLiteral("fr.lproj/{pass.strings=s}");
    // "a/b/c/d" creates three directories and a file, then "a/b/e/" and "a/f" have to land in the
    // existing "b" and "a" instead of starting new ones.
    QTest::newRow("deep nesting") << QStringList{ QStringLiteral("a/b/c/d=x"),
                                                  QStringLiteral("a/b/e/"), QStringLiteral("a/f=y") }
                                  << none << QStringLiteral("a/{b/{c/{d=x},e/{}},f=y}");
    QTest::newRow("file and directory of different names side by side")
            << QStringList{ QStringLiteral("icon.png/"), QStringLiteral("icon.png.txt=t") } << none
            << QStringLiteral("icon.png/{},icon.png.txt=t");
    QTest::newRow("names are case-sensitive")
            << QStringList{ QStringLiteral("pass.json=a"), QStringLiteral("Pass.json=b") } << none
            << QStringLiteral("Pass.json=b,pass.json=a");
    QTest::newRow("non-ASCII names")
            << QStringList{ QStringLiteral("d\u00e9.lproj/pass.strings=s"),
                            QStringLiteral("\u00fc.png=u") }
            << none << QStringLiteral("d\u00e9.lproj/{pass.strings=s},\u00fc.png=u");
    // Names are tested for ASCII eight bytes at a time, then byte by byte.
    QTest::newRow("non-ASCII after eight bytes")
            << QStringList{ QStringLiteral("abcdefgh\u00e9=t"),
                            QStringLiteral("backgroun\u00e9.png=b"), QStringLiteral("logo-ab\u00e9=l") }
            << none << QStringLiteral("abcdefgh\u00e9=t,backgroun\u00e9.png=b,logo-ab\u00e9=l");

    // A leading slash makes the first component empty. The name is dropped, not shortened to
    // "pass.json", which would let it pose as the root file.
    QTest::newRow("leading slash: not indexed")
            << QStringList{ QStringLiteral("/pass.json=evil"),
                            QStringLiteral("/fr.lproj/pass.strings=evil"), QStringLiteral("ok=1") }
            << none << QStringLiteral("ok=1");
    QTest::newRow("empty component: not indexed, no directory implied")
            << QStringList{ QStringLiteral("a//b=evil"), QStringLiteral("c//"), QStringLiteral("ok=1") }
            << none << QStringLiteral("ok=1");
    QTest::newRow("the root itself as a directory entry")
            << QStringList{ QStringLiteral("/"), QStringLiteral("ok=1") } << none
            << QStringLiteral("ok=1");
    // Such paths are dropped whole and not resolved: "a/../pass.json" does not become "pass.json",
    // and its "a" does not stay behind as an empty directory. The same goes for "x/../" and its
    // "x".
    QTest::newRow("dot components: not indexed")
            << QStringList{ QStringLiteral("./pass.json=evil"),
                            QStringLiteral("a/./b=evil"),
                            QStringLiteral("a/../pass.json=evil"),
                            QStringLiteral("../pass.json=evil"),
                            QStringLiteral("../"),
                            QStringLiteral("x/../"),
                            QStringLiteral("ok=1") }
            << none << QStringLiteral("ok=1");
    // The rule concerns components that are exactly "." or "..". Three dots, a leading dot or a
    // trailing dot make a normal name.
    QTest::newRow("names that merely contain dots are ordinary")
            << QStringList{ QStringLiteral("...=a"), QStringLiteral("..x=b"),
                            QStringLiteral(".hidden/c=c"), QStringLiteral("x.=d") }
            << none << QStringLiteral("...=a,..x=b,.hidden/{c=c},x.=d");
    // Only '/' separates components, so "a\..\b" is a single name in the root and its ".." is no
    // component.
    QTest::newRow("backslashes are ordinary characters")
            << QStringList{ QStringLiteral("fr.lproj\\pass.strings=s"), QStringLiteral("a\\..\\b=t") }
            << none << QStringLiteral("a\\..\\b=t,fr.lproj\\pass.strings=s");
    QTest::newRow("tab and line feed are ordinary characters")
            << QStringList{ QStringLiteral("a\tb=t"), QStringLiteral("c\nd=n") } << none
            << QStringLiteral("a\tb=t,c\nd=n");
    // Without the UTF-8 flag a name is code page 437, where 0x01 and 0x1F are pictographs.
    QTest::newRow("other control characters read as code page 437")
            << QStringList{ QStringLiteral("a\x01"
                                           "b=1"),
                            QStringLiteral("c\x1f"
                                           "d=2"),
                            QStringLiteral("e\x7f"
                                           "f=3") }
            << none
            << (QLatin1String("a") % QChar(0x263A) % QLatin1String("b=1,c") % QChar(0x25BC)
                % QLatin1String("d=2,e\x7f"
                                "f=3"));

    // This row and the next three cover a name claimed both as file and as directory. Whichever
    // comes first in the archive keeps the name, and the later entry is dropped.
    QTest::newRow("file first, then a directory of its name")
            << QStringList{ QStringLiteral("fr.lproj=file"), QStringLiteral("fr.lproj/") } << none
            << QStringLiteral("fr.lproj=file");
    QTest::newRow("directory first, then a file of its name")
            << QStringList{ QStringLiteral("fr.lproj/"), QStringLiteral("fr.lproj=file") } << none
            << QStringLiteral("fr.lproj/{}");
    // "fr.lproj" is already a file, so the path through it has nowhere to go; the file must not be
    // turned into a directory to make room.
    QTest::newRow("file first, then a path through it")
            << QStringList{ QStringLiteral("fr.lproj=file"), QStringLiteral("fr.lproj/pass.strings=s") }
            << none << QStringLiteral("fr.lproj=file");
    QTest::newRow("path first, then a file of its directory's name")
            << QStringList{ QStringLiteral("fr.lproj/pass.strings=s"), QStringLiteral("fr.lproj=file") }
            << none << QStringLiteral("fr.lproj/{pass.strings=s}");
    // The duplicate is made after building: the second entry starts as "pass.jsoX" and is renamed
    // in the finished bytes. Both sides of each rename have the same length.
    QTest::newRow("duplicate file names: the first wins")
            << QStringList{ QStringLiteral("pass.json=first"), QStringLiteral("pass.jsoX=second") }
            << QStringList{ QStringLiteral("pass.jsoX>pass.json") }
            << QStringLiteral("pass.json=first");
    // The two entries also differ in compression, so a mix-up of their headers and data would show
    // as well.
    QTest::newRow("duplicate names in a directory: the first wins")
            << QStringList{ QStringLiteral("fr.lproj/pass.strings=first"),
                            QStringLiteral("fr.lproj/pass.stringX=second|stored") }
            << QStringList{ QStringLiteral("fr.lproj/pass.stringX>fr.lproj/pass.strings") }
            << QStringLiteral("fr.lproj/{pass.strings=first}");
    // Two entries for one directory collapse into one, and the file that follows goes into it.
    QTest::newRow("duplicate directory entries")
            << QStringList{ QStringLiteral("fr.lproj/"), QStringLiteral("fr.lproX/"),
                            QStringLiteral("fr.lproj/pass.strings=s") }
            << QStringList{ QStringLiteral("fr.lproX/>fr.lproj/") }
            << QStringLiteral("fr.lproj/{pass.strings=s}");
}

void TestZipReader::tree()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, renames);
    QFETCH(QString, expected);

    QByteArray bytes = buildArchive(entries);
    QVERIFY(!bytes.isEmpty());
    for (const QString &rename : std::as_const(renames)) {
        const QStringList names = rename.split(QLatin1Char('>'));
        const QByteArray renamed = renameEntry(bytes, names.at(0), names.at(1));
        // Guards the row itself: if the rename matched nothing, the archive would hold two
        // different names and the duplicate case would not be tested.
        QVERIFY(renamed != bytes);
        bytes = renamed;
    }

    OpenedArchive archive(bytes);
    QVERIFY(archive.opened);
    QCOMPARE(dump(archive.reader.rootDirectory()), expected);
}

void TestZipReader::lookups()
{
    const QByteArray bytes =
            buildArchive({ QStringLiteral("pass.json=j"), QStringLiteral("de.lproj/pass.strings=s"),
                           QStringLiteral("fr.lproj/"), QStringLiteral("icon.png/") });
    {
        // This reader is never opened, although its device holds a valid archive, which shows that
        // the constructor alone does not index anything.
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        ZipReader reader(&device);
        // Before a successful open the root is there, and empty.
        QVERIFY(reader.rootDirectory());
        QVERIFY(reader.rootDirectory()->entryNames().isEmpty());
        QVERIFY(!reader.rootDirectory()->findEntry(QStringLiteral("pass.json")));
    }

    OpenedArchive archive(bytes);
    QVERIFY(archive.opened);
    const ZipDirectory *root = archive.reader.rootDirectory();
    QVERIFY(root);
    QVERIFY(root->isDirectory());

    QStringList names = root->entryNames();
    names.sort();
    QCOMPARE(names,
             (QStringList{ QStringLiteral("de.lproj"), QStringLiteral("fr.lproj"),
                           QStringLiteral("icon.png"), QStringLiteral("pass.json") }));

    // A directory is an entry but never a file, whatever its name looks like.
    QVERIFY(root->findEntry(QStringLiteral("icon.png")));
    QVERIFY(root->findEntry(QStringLiteral("icon.png"))->isDirectory());
    QVERIFY(!root->findFile(QStringLiteral("icon.png")));
    QVERIFY(!root->findFile(QStringLiteral("de.lproj")));
    QVERIFY(root->findFile(QStringLiteral("pass.json")));
    // Both lookups must lead to the same object, not to two equal ones.
    QCOMPARE(root->findEntry(QStringLiteral("pass.json")), root->findFile(QStringLiteral("pass.json")));

    // Lookups take one name, exactly as written: no paths, no other case, no trailing slash.
    QVERIFY(!root->findFile(QStringLiteral("de.lproj/pass.strings")));
    QVERIFY(!root->findEntry(QStringLiteral("de.lproj/pass.strings")));
    QVERIFY(!root->findEntry(QStringLiteral("de.lproj/")));
    // The archive stores this very name, slash included, yet the index knows the directory as
    // "fr.lproj".
    QVERIFY(!root->findEntry(QStringLiteral("fr.lproj/")));
    QVERIFY(!root->findEntry(QStringLiteral("Pass.json")));
    QVERIFY(!root->findEntry(QStringLiteral("pass.json ")));
    QVERIFY(!root->findEntry(QString()));
    QVERIFY(!root->findEntry(QStringLiteral("missing")));

    const ZipDirectory *de = root->findEntry(QStringLiteral("de.lproj"))->toDirectory();
    QVERIFY(de);
    QCOMPARE(de->name(), QStringLiteral("de.lproj"));
    QCOMPARE(de->entryNames(), QStringList{ QStringLiteral("pass.strings") });
    const ZipFile *strings = de->findFile(QStringLiteral("pass.strings"));
    QVERIFY(strings);
    QCOMPARE(strings->name(), QStringLiteral("pass.strings"));
    // A file inside a directory must not be reachable from the root by its bare name.
    QVERIFY(!root->findEntry(QStringLiteral("pass.strings")));
    QVERIFY(root->findEntry(QStringLiteral("fr.lproj"))->toDirectory()->entryNames().isEmpty());
}

// The end record is 22 bytes long: the 4-byte signature and 18 more. With those zero it announces
// no entries, a central directory of size 0 and no comment.
void TestZipReader::archiveWithoutEntries()
{
    // The end record alone is a valid, empty archive.
    OpenedArchive archive(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    QVERIFY(archive.opened);
    QVERIFY(archive.reader.rootDirectory()->entryNames().isEmpty());
    QVERIFY(!archive.reader.rootDirectory()->findFile(QStringLiteral("pass.json")));
}

void TestZipReader::openFails_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The last two rows are derived from a valid archive, so what makes them fail is the damage to
    // the end record and nothing else.
    const QByteArray good = buildArchive(hostileFixture);
    QTest::newRow("empty bytes") << QByteArray();
    QTest::newRow("one byte") << QByteArray("P");
    QTest::newRow("text") << QByteArray("{\"generic\":{}}");
    QTest::newRow("a local header signature alone") << QByteArray("PK\x03\x04", 4);
    QTest::newRow("end record signature alone") << QByteArray("PK\x05\x06", 4);
    QTest::newRow("random bytes") << randomBytes(4096, 7);
    // lastIndexOf() searches from the back, where the end record sits, so everything before it
    // stays intact.
    QTest::newRow("archive without its end record") << good.left(good.lastIndexOf("PK\x05\x06"));
    // The last 6 bytes of the end record are the offset of the central directory (4 bytes) and the
    // comment length (2 bytes), both little-endian. The offset becomes 0x7fffffff, far beyond the
    // data, and the comment length 0.
    QTest::newRow("end record pointing past the end")
            << good.left(good.size() - 6) + QByteArray("\xff\xff\xff\x7f\x00\x00", 6);
}

void TestZipReader::openFails()
{
    QFETCH(QByteArray, bytes);
    OpenedArchive archive(bytes);
    QVERIFY(!archive.opened);
    // A failed open must leave a root that exists and is empty, with no entries left over from a
    // partly read archive.
    QVERIFY(archive.reader.rootDirectory());
    QVERIFY(archive.reader.rootDirectory()->entryNames().isEmpty());
}

void TestZipReader::doesNotOwnDevice()
{
    const QByteArray bytes = buildArchive(hostileFixture);
    // QPointer turns null when its object is deleted, so a reader that deleted the device would be
    // noticed after the block instead of leaving a dangling pointer.
    QPointer<QBuffer> device = new QBuffer;
    device->setData(bytes);
    QVERIFY(device->open(QIODevice::ReadOnly));
    {
        // The inner block makes the reader's destructor run before the checks that follow.
        ZipReader reader(device);
        QVERIFY(reader.openForReading());
        QVERIFY(reader.rootDirectory()->findFile(QStringLiteral("pass.json")));
    }
    QVERIFY(device);
    QVERIFY(device->isOpen());
    // The reader has moved the position, so it is reset before the bytes are compared; the
    // comparison shows that they were not changed either.
    QVERIFY(device->seek(0));
    QCOMPARE(device->readAll(), bytes);
    delete device;

    // The reader needs a device that is open for reading and seekable.
    QBuffer closed;
    closed.setData(bytes);
    // This buffer has the right data but was not opened.
    QVERIFY(!ZipReader(&closed).openForReading());
    QVERIFY(!ZipReader(nullptr).openForReading());
    SequentialBuffer sequential;
    sequential.setData(bytes);
    sequential.open(QIODevice::ReadOnly);
    QVERIFY(!ZipReader(&sequential).openForReading());
}

void TestZipReader::devicePositionIsIrrelevant()
{
    // rawData() and other readers move the device between reader calls.
    QBuffer device;
    device.setData(buildArchive(hostileFixture));
    device.open(QIODevice::ReadOnly);
    // An arbitrary offset inside the archive: opening must seek by itself and not start from the
    // current position.
    device.seek(17);
    ZipReader reader(&device);
    QVERIFY(reader.openForReading());
    // At the end of the device a read without a seek would give nothing, so createReadDevice()
    // succeeds here only if the position is set anew.
    device.seek(device.size());
    const ZipFile *file = reader.rootDirectory()->findFile(QStringLiteral("icon.png"));
    QVERIFY(file);
    std::unique_ptr<QIODevice> content = file->createReadDevice();
    QVERIFY(content);
    QCOMPARE(content->readAll(),
             QByteArray("not really an image, but long enough to deflate something"));
    device.seek(3);
    content = reader.rootDirectory()->findFile(QStringLiteral("pass.json"))->createReadDevice();
    QVERIFY(content);
    QCOMPARE(content->readAll(), QByteArray("{\"generic\":{}}"));
}

void TestZipReader::readDevice_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("compression");

    QTest::newRow("empty, stored") << QByteArray() << int(PackageBuilder::Stored);
    QTest::newRow("empty, deflated") << QByteArray() << int(PackageBuilder::Deflated);
    QTest::newRow("text, stored") << QByteArray("\"Gate\" = \"Porte\";") << int(PackageBuilder::Stored);
    // The explicit length of 6 is needed: built from the literal alone, the array would end at the
    // first NUL and hold just "a".
    QTest::newRow("NUL bytes, deflated") << QByteArray("a\0b\0\0c", 6) << int(PackageBuilder::Deflated);
    // Noise barely compresses, so the compressed data is about as large as the content; the next
    // row is the opposite, 4194304 bytes that shrink to very little.
    QTest::newRow("1 MiB of noise, deflated")
            << randomBytes(1 << 20, 1) << int(PackageBuilder::Deflated);
    QTest::newRow("4 MiB of one byte, deflated")
            << QByteArray(4 << 20, 'x') << int(PackageBuilder::Deflated);
    QTest::newRow("PNG, stored") << pngImage(QSize(29, 29)) << int(PackageBuilder::Stored);
}

void TestZipReader::readDevice()
{
    QFETCH(QByteArray, content);
    QFETCH(int, compression);

    const QByteArray bytes = PackageBuilder()
                                     .addFile(QStringLiteral("dir/entry"), content,
                                              PackageBuilder::Compression(compression))
                                     .build();
    QVERIFY(!bytes.isEmpty());
    // Confirms that the entry was written with the method the row names. Otherwise a deflate row
    // could pass while exercising the stored path.
    QCOMPARE(entryField(bytes, QStringLiteral("dir/entry"), ZipField::Method),
             quint32(compression == PackageBuilder::Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE));

    OpenedArchive archive(bytes);
    QVERIFY(archive.opened);
    const ZipEntry *dir = archive.reader.rootDirectory()->findEntry(QStringLiteral("dir"));
    QVERIFY(dir && dir->isDirectory());
    const ZipFile *file = dir->toDirectory()->findFile(QStringLiteral("entry"));
    QVERIFY(file);

    // Each call gives a fresh device at the start of the content.
    for (int round = 0; round < 2; ++round) {
        // The device of the first round is gone before the second begins, so the second success
        // shows that reading does not use up the entry.
        const std::unique_ptr<QIODevice> device = file->createReadDevice();
        QVERIFY(device);
        QVERIFY(device->isOpen());
        QVERIFY(device->isReadable());
        QCOMPARE(device->pos(), qint64(0));
        QCOMPARE(device->readAll(), content);
        QVERIFY(device->atEnd());
    }
}

// Each row damages one entry of the valid fixture and names it in "broken". unreadableEntries()
// then demands no device for that entry and no wrong content from the others.
void TestZipReader::unreadableEntries_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("broken"); // the entry that must give no device

    const QString stored = QStringLiteral("pass.json");
    const QString deflated = QStringLiteral("icon.png");
    const QByteArray good = buildArchive(hostileFixture);
    const quint32 storedSize = entryField(good, stored, ZipField::UncompressedSize);
    const quint32 deflatedSize = entryField(good, deflated, ZipField::UncompressedSize);
    const quint32 deflatedCrc = entryField(good, deflated, ZipField::Crc);
    // The sizes are unsigned and reduced by one further down; a size of 0 would wrap to 4294967295
    // and turn the "shorter" rows into something else.
    QVERIFY(storedSize > 0 && deflatedSize > 0);

    // Bit 0 of the flags marks an encrypted entry. The data itself is still plain, so the refusal
    // has to come from the flag.
    QTest::newRow("encrypted flag, stored") << patchEntry(good, stored, ZipField::Flags, 0x1) << stored;
    QTest::newRow("encrypted flag, deflated")
            << patchEntry(good, deflated, ZipField::Flags, 0x1) << deflated;
    // 0x41 is bit 6, strong encryption, together with bit 0, which goes with it.
    QTest::newRow("strong encryption flag")
            << patchEntry(good, deflated, ZipField::Flags, 0x41) << deflated;
    QTest::newRow("method implode") << patchEntry(good, deflated, ZipField::Method, 6) << deflated;
    QTest::newRow("method 0x4242") << patchEntry(good, stored, ZipField::Method, 0x4242) << stored;
    // The bytes are the plain JSON text, not a deflate stream of it, so inflating them cannot give
    // the declared size and CRC.
    QTest::newRow("stored data declared deflated")
            << patchEntry(good, stored, ZipField::Method, ZIP_CM_DEFLATE) << stored;
    // XOR with 1 flips the lowest bit, so the value differs from the true CRC whatever that is.
    QTest::newRow("CRC off by one, stored")
            << patchEntry(good, stored, ZipField::Crc, entryField(good, stored, ZipField::Crc) ^ 1)
            << stored;
    QTest::newRow("CRC off by one, deflated")
            << patchEntry(good, deflated, ZipField::Crc, deflatedCrc ^ 1) << deflated;
    // A zero CRC must not be read as "no checksum given"; it is compared like any other value.
    QTest::newRow("CRC zero, deflated") << patchEntry(good, deflated, ZipField::Crc, 0) << deflated;
    {
        // Content changed behind the CRC's back.
        QByteArray changed = good;
        // Searching the raw archive works because pass.json is stored: its content appears in the
        // bytes as it is.
        const int at = changed.indexOf("{\"generic\":{}}");
        QVERIFY(at > 0);
        // Offset 5 is the second 'e' of "generic", so the content becomes `{"genXric":{}}`. Its
        // length stays 14, which leaves the CRC as the one thing that can expose the change.
        changed[at + 5] = 'X';
        QTest::newRow("stored content changed") << changed << stored;
    }
    // The stored content has 14 bytes, so this row declares 15 and the next 13. Neither may lead
    // to padded or shortened content.
    QTest::newRow("declared one byte longer, stored")
            << patchEntry(good, stored, ZipField::UncompressedSize, storedSize + 1) << stored;
    QTest::newRow("declared one byte shorter, stored")
            << patchEntry(good, stored, ZipField::UncompressedSize, storedSize - 1) << stored;
    QTest::newRow("declared one byte longer, deflated")
            << patchEntry(good, deflated, ZipField::UncompressedSize, deflatedSize + 1) << deflated;
    QTest::newRow("declared one byte shorter, deflated")
            << patchEntry(good, deflated, ZipField::UncompressedSize, deflatedSize - 1) << deflated;
    // Worth its own row because readEverything() accepts empty content for the fixture: an entry
    // with data but a declared size of 0 must be refused, not handed out as an empty file.
    QTest::newRow("declared empty, deflated")
            << patchEntry(good, deflated, ZipField::UncompressedSize, 0) << deflated;
    QTest::newRow("declared above the limit") << patchEntry(
            good, deflated, ZipField::UncompressedSize, quint32(ZipReader::maxEntrySize + 1))
                                              << deflated;
    // 0x80000000 is 2147483648, one more than a signed 32-bit integer holds. Converted carelessly
    // it turns negative and slips under a check against an upper limit.
    QTest::newRow("declared 2 GiB")
            << patchEntry(good, deflated, ZipField::UncompressedSize, 0x80000000u) << deflated;
    QTest::newRow("compressed size cut short, deflated")
            << patchEntry(good, deflated, ZipField::CompressedSize,
                          entryField(good, deflated, ZipField::CompressedSize) / 2)
            << deflated;
    // With CentralHeader the change goes into the central directory alone, so it says 13 bytes
    // while the local header still says 14.
    QTest::newRow("compressed size cut short, stored")
            << patchEntry(good, stored, ZipField::CompressedSize, storedSize - 1, CentralHeader)
            << stored;
    // The name "pass.json" has 9 bytes but the local header now claims 3. A reader that finds the
    // data through that length starts 6 bytes too early, inside the name, at "s.json".
    QTest::newRow("local name length lies")
            << patchEntry(good, stored, ZipField::NameLength, 3, LocalHeader) << stored;
}

void TestZipReader::unreadableEntries()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, broken);

    OpenedArchive archive(bytes);
    if (!archive.opened)
        return; // refusing the whole archive is fine too
    const ZipFile *file = archive.reader.rootDirectory()->findFile(broken);
    // Opening does not weed out unreadable content: the entry is still listed and found, and the
    // refusal comes when its device is requested.
    QVERIFY(file);
    QVERIFY(!file->createReadDevice());
    // The other entries are unaffected, or at least never give wrong content.
    readEverything(archive.reader.rootDirectory(), fixtureContents(),
                   QString::fromUtf8(QTest::currentDataTag()));
}

void TestZipReader::encryptedEntry()
{
    const QByteArray bytes = encryptedArchive();
    if (bytes.isEmpty())
        QSKIP("this libzip cannot write AES-encrypted entries");
    OpenedArchive archive(bytes);
    QVERIFY(archive.opened);
    const ZipFile *secret = archive.reader.rootDirectory()->findFile(QStringLiteral("secret.txt"));
    QVERIFY(secret);
    // Unlike the rows with a patched flag, this data is really encrypted. The reader is given no
    // password, so the entry stays closed while its plain neighbour in the same archive must
    // remain readable.
    QVERIFY(!secret->createReadDevice());
    const ZipFile *plain = archive.reader.rootDirectory()->findFile(QStringLiteral("plain.txt"));
    QVERIFY(plain);
    const std::unique_ptr<QIODevice> device = plain->createReadDevice();
    QVERIFY(device);
    QCOMPARE(device->readAll(), QByteArray("plain content"));
}

void TestZipReader::sizeLimit()
{
    // Real entries on both sides of the limit; zeros deflate to almost nothing.
    const QByteArray atLimit(int(ZipReader::maxEntrySize), '\0');
    QByteArray aboveLimit = atLimit;
    // One byte over the limit, which makes the limit itself inclusive: maxEntrySize bytes are
    // accepted, maxEntrySize + 1 are not.
    aboveLimit.append('\0');
    const QByteArray bytes = PackageBuilder()
                                     .addFile(QStringLiteral("at-limit"), atLimit)
                                     .addFile(QStringLiteral("above-limit"), aboveLimit)
                                     .build();
    QVERIFY(!bytes.isEmpty());
    // Shows that the archive is far smaller than what it unpacks to, so the refusal below must
    // stem from the uncompressed size and not from the bytes present.
    QVERIFY(bytes.size() < 1024 * 1024);

    OpenedArchive archive(bytes);
    QVERIFY(archive.opened);
    const ZipFile *above = archive.reader.rootDirectory()->findFile(QStringLiteral("above-limit"));
    QVERIFY(above);
    QVERIFY(!above->createReadDevice());
    const ZipFile *at = archive.reader.rootDirectory()->findFile(QStringLiteral("at-limit"));
    QVERIFY(at);
    const std::unique_ptr<QIODevice> device = at->createReadDevice();
    QVERIFY(device);
    // The full size is known before anything has been read from the device.
    QCOMPARE(device->size(), ZipReader::maxEntrySize);
    QVERIFY(device->readAll() == atLimit);
}

void TestZipReader::truncated()
{
    const QByteArray good = buildArchive(hostileFixture);
    QVERIFY(good.size() > 100);
    // Covers each proper prefix, from no bytes up to one byte short of the full archive. The
    // complete archive is left out.
    for (int size = 0; size < good.size(); ++size) {
        OpenedArchive archive(good.left(size));
        if (archive.opened)
            readEverything(archive.reader.rootDirectory(), fixtureContents(),
                           QStringLiteral("archive cut to %1 bytes").arg(size));
        // readEverything() returns early on a failure but cannot end this function. Without the
        // check the loop would go on and bury the first failing size under later ones.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestZipReader::prependedGarbage()
{
    // Offsets in the archive no longer point at what they name.
    const QByteArray good = buildArchive(hostileFixture);
    for (int size = 1; size <= 64; ++size) {
        OpenedArchive archive(randomBytes(size, quint32(size)) + good);
        // Either outcome is fine: the open may be refused, or the reader may cope with the shift.
        // Once it opens, the contents have to be genuine.
        if (archive.opened)
            readEverything(archive.reader.rootDirectory(), fixtureContents(),
                           QStringLiteral("%1 bytes prepended").arg(size));
        if (QTest::currentTestFailed())
            return;
    }
}

void TestZipReader::flippedBytes()
{
    // Every header field, name and data byte damaged in turn: nothing crashes, and whatever
    // is handed out is content that the archive really holds.
    const QByteArray good = buildArchive(hostileFixture);
    for (int offset = 0; offset < good.size(); ++offset) {
        // The masks flip the lowest bit, the highest bit and all eight bits. For 'p', 0x70, that
        // gives 0x71, 0xf0 and 0x8f. None of them is zero, so the archive differs from the good
        // one each time.
        for (const char mask : { char(0x01), char(0x80), char(0xff) }) {
            // A fresh copy for each round, so that exactly one byte is damaged and the message
            // names the cause.
            QByteArray damaged = good;
            damaged[offset] = char(damaged.at(offset) ^ mask);
            OpenedArchive archive(damaged);
            // The mask goes through quint8 for the message because char may be signed: 0xff would
            // otherwise print as -1 instead of 255.
            if (archive.opened)
                readEverything(archive.reader.rootDirectory(), fixtureContents(),
                               QStringLiteral("byte %1 xor %2").arg(offset).arg(int(quint8(mask))));
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void TestZipReader::garbage()
{
    // Random bytes behind a valid-looking end record and central header signature.
    for (quint32 seed = 1; seed <= 200; ++seed) {
        // Sizes run from 22 to 715 bytes: seed 1 gives 29, seed 99 gives 715 and seed 100 is back
        // at 22. At least 22 bytes are needed for an end record to fit and for the offset `size -
        // 22` below not to be negative.
        QByteArray bytes = randomBytes(int(seed * 7 % 700) + 22, seed);
        bytes.replace(0, 4, QByteArray("PK\x01\x02", 4));
        // Comes after the central header signature on purpose of order: at a size of 22, for seeds
        // 100 and 200, both land on offset 0 and the end record has to win. From 29 bytes on they
        // no longer overlap.
        bytes.replace(bytes.size() - 22, 4, QByteArray("PK\x05\x06", 4));
        OpenedArchive archive(bytes);
        // An empty entry with a zero CRC would be genuine; anything else is invented.
        if (archive.opened)
            readEverything(archive.reader.rootDirectory(), { QByteArray() },
                           QStringLiteral("seed %1").arg(seed));
        if (QTest::currentTestFailed())
            return;
    }
}

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestZipReader)
#include "tst_zipreader.moc"
