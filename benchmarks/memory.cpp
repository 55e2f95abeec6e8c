// SPDX-License-Identifier: MIT
// Memory figures that a timing loop cannot give: the growth per pass while many passes
// are held open, the peak resident size, and proof that loading leaves the images alone.
// Run without arguments, it measures each scenario in a fresh child process, so that one
// scenario's freed heap cannot hide the next one's growth, and prints one JSON object
// for run.sh to merge into its table.
#include "benchdata.h"
#ifdef TESSERA_BENCH_STORE
#include "storedata.h"

#include <Tessera/passstore.h>
#endif

#include <Tessera/pass.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <zip.h>

#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace TesseraBench;

namespace {

// Plays two roles. Given a scenario's name, the program runs it and prints its rows as a JSON
// array; without arguments it starts itself once per scenario and joins the arrays. Most figures
// are differences between two readings of the process's own counters, from malloc and /proc, taken
// around a load. Scenarios hand their results to addRow(), and runScenario() prints them at the
// end. Standard output belongs to the JSON the parent parses, so messages go to stderr.
constexpr int openPasses = 1000;

// Filled by the scenario of this process and printed once; the parent gathers the children's rows
// in an array of its own.
QJsonArray rows;

// Counts and ratios are given an empty unit.
void addRow(const QString &row, double value, const QString &unit, const QString &note = QString())
{
    rows.append(QJsonObject{ { QStringLiteral("row"), row },
                             { QStringLiteral("value"), value },
                             { QStringLiteral("unit"), unit },
                             { QStringLiteral("note"), note } });
}

// Bytes handed out by malloc, small blocks and mmapped ones alike.
double heapInUse()
{
    // The fields of mallinfo2() are size_t, so large heaps do not wrap as they do in the int
    // fields of mallinfo().
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident size in pages: 2500 pages of 4096 bytes are
    // 10240000 bytes. An unreadable file gives 0.
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

double peakResidentBytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB. It is the highest value since the process started and does
    // not fall when memory is freed.
    return double(usage.ru_maxrss) * 1024.0;
}

// Bytes this process has taken in through read(2) and friends so far.
double bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        // The label is six characters long, so "rchar: 4096" leaves 4096 after trimming. If the
        // file or the line is missing, the result is -1.
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toDouble();
    }
    return -1;
}

// Takes the values by copy because it sorts them. Of 101 values it returns the one at index 50;
// for an even number, the upper of the two in the middle.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// While set, every archive entry that anything in the process opens through libzip is
// written down here, by the wrapper of zip_fopen_index below.
bool recordOpenedEntries = false;
// Names are in the order of opening, and an entry opened twice is listed twice.
QStringList openedEntries;

// Prefers the first sample by name and falls back to one fixed corpus package, so the figures
// refer to the same pass from run to run. Without either it returns an empty array and leaves the
// name untouched.
QByteArray typicalPackage(QString *name)
{
    const QVector<NamedPackage> samples = samplePackages();
    if (!samples.isEmpty()) {
        *name = samples.first().name;
        return samples.first().bytes;
    }
    for (const NamedPackage &package : corpusPackages()) {
        if (package.name == QLatin1String("corpus/ueman__passkit/Event.pkpass")) {
            *name = package.name;
            return package.bytes;
        }
    }
    return QByteArray();
}

// The flush matters: the library opens the file by its name, and bytes still in Qt's buffer would
// be missing there. The file is deleted with its QTemporaryFile, so the caller has to keep that
// object.
bool writeTemporary(QTemporaryFile &file, const QByteArray &bytes)
{
    return file.open() && file.write(bytes) == bytes.size() && file.flush();
}

void manyPassesFromData(const QByteArray &package, const QString &name)
{
    // Each pass gets bytes of its own, as when packages arrive one by one; the copies
    // exist before the baseline, so the growth is what the library adds to them.
    std::vector<QByteArray> copies;
    // Building from pointer and size makes a real copy; copying the QByteArray itself would share
    // one buffer among the passes.
    for (int i = 0; i < openPasses; ++i)
        copies.emplace_back(package.constData(), package.size());
    const double heapBefore = heapInUse();
    const double rssBefore = residentBytes();

    // Created after the baseline, so the vector's own pointers count towards the growth, a few
    // bytes per pass.
    std::vector<std::unique_ptr<Tessera::Pass>> passes;
    for (const QByteArray &copy : copies)
        passes.emplace_back(Tessera::Pass::fromData(copy));
    // Read while the passes are still held. A growth of 12000000 bytes over 1000 passes gives
    // 12000 per pass.
    const double heapGrowth = (heapInUse() - heapBefore) / openPasses;
    const double rssGrowth = (residentBytes() - rssBefore) / openPasses;
    const double peak = peakResidentBytes();
    passes.clear();
    // A total and not a share per pass. It includes the vector's storage, since clear() destroys
    // the passes but keeps the capacity.
    const double heapLeft = heapInUse() - heapBefore;

    addRow(QStringLiteral("fromData: package size (%1)").arg(name), package.size(), QStringLiteral("B"));
    addRow(QStringLiteral("fromData: heap growth per open pass"), heapGrowth, QStringLiteral("B"),
           QStringLiteral("%1 passes held; their package bytes allocated before").arg(openPasses));
    addRow(QStringLiteral("fromData: RSS growth per open pass"), rssGrowth, QStringLiteral("B"),
           QStringLiteral("%1 passes held").arg(openPasses));
    addRow(QStringLiteral("fromData: RSS before loading"), rssBefore, QStringLiteral("B"),
           QStringLiteral("process with Qt and the %1 package copies").arg(openPasses));
    addRow(QStringLiteral("fromData: peak RSS with %1 passes open").arg(openPasses), peak,
           QStringLiteral("B"), QStringLiteral("whole process"));
    addRow(QStringLiteral("fromData: heap left after deleting them"), heapLeft, QStringLiteral("B"));
}

// Opens one file again and again, and the passes held keep their descriptors, so the limit on open
// files decides whether the scenario can finish.
void manyPassesFromFile(const QByteArray &package, const QString &name)
{
    QTemporaryFile file;
    if (!writeTemporary(file, package))
        return;
    struct rlimit limit;
    // Room for the passes and 64 other descriptors, 1064 in all. A soft limit of 1024 is raised to
    // that, or to the hard limit if it is lower, which is as far as a process may go without
    // privileges.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < rlim_t(openPasses + 64)) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, openPasses + 64);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    const double heapBefore = heapInUse();
    const double rssBefore = residentBytes();
    std::vector<std::unique_ptr<Tessera::Pass>> passes;
    for (int i = 0; i < openPasses; ++i)
        passes.emplace_back(Tessera::Pass::fromFile(file.fileName()));
    // When descriptors run out, the later loads fail, so the last pass tells whether the limit was
    // enough.
    if (!passes.back()) {
        std::fprintf(stderr, "fromFile: out of file descriptors\n");
        return;
    }
    addRow(QStringLiteral("fromFile: heap growth per open pass (%1)").arg(name),
           (heapInUse() - heapBefore) / openPasses, QStringLiteral("B"),
           QStringLiteral("%1 passes held, one open file each").arg(openPasses));
    addRow(QStringLiteral("fromFile: RSS growth per open pass"),
           (residentBytes() - rssBefore) / openPasses, QStringLiteral("B"),
           QStringLiteral("%1 passes held").arg(openPasses));
    addRow(QStringLiteral("fromFile: peak RSS with %1 passes open").arg(openPasses),
           peakResidentBytes(), QStringLiteral("B"), QStringLiteral("whole process"));
}

// The entries that loading opens, by name, and how many of them are images.
void entriesOpenedByLoading(const QByteArray &package, const QString &label)
{
    openedEntries.clear();
    // Recording covers this one load. Left on, it would also note the entries that zipEntry() and
    // other helpers open.
    recordOpenedEntries = true;
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(package));
    recordOpenedEntries = false;
    if (!pass)
        return;
    const int images =
            int(std::count_if(openedEntries.cbegin(), openedEntries.cend(), [](const QString &entry) {
                return entry.endsWith(QLatin1String(".png"));
            }));
    addRow(QStringLiteral("%1 image entries opened by fromData").arg(label), images, QString(),
           QStringLiteral("opened: ") + openedEntries.join(QLatin1String(", ")));
}

// Called with tiny and with huge images of the same layout. If loading leaves the images alone,
// bytes read, time and heap stay close between the two while the package size does not.
void imageBytesUnread(int side, const QString &label)
{
    const QByteArray package = packageWithStoredImages(side);
    {
        // Makes sure first that the package loads and its icon has the expected width, as the
        // later figures would mean nothing otherwise. The block frees this pass, with the image it
        // decoded, before measuring begins.
        const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(package));
        if (!pass || pass->icon(1).width() != side) {
            std::fprintf(stderr, "image package of side %d does not load\n", side);
            return;
        }
    }
    QTemporaryFile file;
    if (!writeTemporary(file, package))
        return;

    entriesOpenedByLoading(package, label);

    // What reading /proc/self/io itself adds to the count.
    std::vector<double> probe;
    // Two readings with no work between them differ by the cost of a reading. The median of 11
    // such differences is subtracted from each load below.
    for (int i = 0; i < 11; ++i) {
        const double before = bytesRead();
        probe.push_back(bytesRead() - before);
    }
    const double probeBytes = median(probe);

    std::vector<double> readPerLoad;
    std::vector<double> loadTimes;
    for (int i = 0; i < 101; ++i) {
        const double before = bytesRead();
        std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromFile(file.fileName()));
        // With a difference of 5000 bytes and a probe of 100, the load itself read 4900.
        readPerLoad.push_back(bytesRead() - before - probeBytes);
        // Frees the pass from the file before the clock starts, so its destruction is not part of
        // the fromData() time.
        pass.reset();

        const auto start = std::chrono::steady_clock::now();
        pass.reset(Tessera::Pass::fromData(package));
        loadTimes.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }

    const double heapBefore = heapInUse();
    std::vector<std::unique_ptr<Tessera::Pass>> passes;
    // These passes are loaded from one shared QByteArray, unlike in manyPassesFromData(), where
    // each has a copy.
    for (int i = 0; i < 100; ++i)
        passes.emplace_back(Tessera::Pass::fromData(package));
    const double heapGrowth = (heapInUse() - heapBefore) / 100;

    // The six images are the same PNG, so the size of icon.png times six is the total.
    const double imageBytes = 6.0 * double(zipEntry(package, "icon.png").size());
    const QString note =
            QStringLiteral("6 stored %1x%1 PNGs, %2 B of images").arg(side).arg(imageBytes, 0, 'f', 0);
    addRow(QStringLiteral("%1 package size").arg(label), package.size(), QStringLiteral("B"), note);
    addRow(QStringLiteral("%1 bytes read from the file by fromFile").arg(label), median(readPerLoad),
           QStringLiteral("B"), QStringLiteral("median of 101, read(2) bytes from /proc/self/io"));
    // The times were taken in microseconds: 12.5 becomes 12500 ns.
    addRow(QStringLiteral("%1 fromData time").arg(label), median(loadTimes) * 1000.0,
           QStringLiteral("ns"), QStringLiteral("median of 101"));
    addRow(QStringLiteral("%1 heap growth per open pass").arg(label), heapGrowth,
           QStringLiteral("B"), QStringLiteral("100 passes on shared bytes"));
}

#ifdef TESSERA_BENCH_STORE
// What a list of every stored pass holds: its entries, never the packages. Two stores of
// the same passes, with small packages and with large ones, should give the same growth.
constexpr int largePayload = 32 * 1024;

// Fills a new store in a temporary directory and measures what opening and listing it adds to the
// heap. Returns -1 when the store cannot be filled or opened; the directory goes away with the
// function.
double listingGrowth(int payload, const QString &label)
{
    QTemporaryDir directory;
    if (!directory.isValid() || !fillStore(directory.path(), listedPassCount, payload))
        return -1;
    // From before the open: the store's own cache of entries and the database's pages count.
    const double heapBefore = heapInUse();
    Tessera::PassStore store;
    if (!store.open(directory.path()))
        return -1;
    // The list has to be held while the heap is read. It also must not be empty, as its size is
    // the divisor and its first entry is used in the note.
    const QVector<Tessera::PassStoreEntry> entries = store.passes(listingTime());
    const double growth = (heapInUse() - heapBefore) / double(entries.size());
    addRow(QStringLiteral("Listing: heap per entry, %1 packages").arg(label), growth,
           QStringLiteral("B"),
           QStringLiteral("a store opened and passes() held, %1 entries; packages of about %2 B")
                   .arg(entries.size())
                   .arg(double(entries.constFirst().size()), 0, 'f', 0));
    return growth;
}

void storeListing()
{
    const double small = listingGrowth(0, QStringLiteral("small"));
    const double large = listingGrowth(largePayload, QStringLiteral("large"));
    // A failed listing returned -1, which this test turns into a missing row instead of a
    // meaningless ratio. Equal growth of 600 bytes in both stores gives 1.
    if (small > 0 && large > 0)
        addRow(QStringLiteral("Listing: large against small packages, heap per entry"), large / small,
               QString(), QStringLiteral("1 when the listing grows with the entries alone"));
    addRow(QStringLiteral("Listing: peak RSS"), peakResidentBytes(), QStringLiteral("B"),
           QStringLiteral("whole process, both stores listed"));
}
#endif

// Returns 1 when there is no package to work with and 2 for an unknown name; the parent treats
// anything but 0 as failure. The environment is set before the first load so that it applies to
// the warm-up as well.
int runScenario(const QString &scenario)
{
    setUpEnvironment();
    QString name;
    const QByteArray package = typicalPackage(&name);
    if (package.isEmpty()) {
        std::fprintf(stderr, "no typical package found\n");
        return 1;
    }
    // Settle the library's one-time state (logging category, locale data) before measuring.
    std::unique_ptr<Tessera::Pass>(Tessera::Pass::fromData(package)).reset();

    if (scenario == QLatin1String("fromData")) {
        manyPassesFromData(package, name);
    } else if (scenario == QLatin1String("fromFile")) {
        manyPassesFromFile(package, name);
    } else if (scenario == QLatin1String("images")) {
        // The typical package comes first as a real case, then the two synthetic extremes.
        entriesOpenedByLoading(package, QStringLiteral("Images unread: %1:").arg(name));
        imageBytesUnread(1, QStringLiteral("Images unread: tiny:"));
        imageBytesUnread(1024, QStringLiteral("Images unread: huge:"));
#ifdef TESSERA_BENCH_STORE
    } else if (scenario == QLatin1String("store")) {
        storeListing();
#endif
    } else {
        std::fprintf(stderr, "unknown scenario %s\n", qPrintable(scenario));
        return 2;
    }
    std::printf("%s\n", QJsonDocument(rows).toJson(QJsonDocument::Compact).constData());
    return 0;
}

} // namespace

// Wraps libzip's own function, which the library and this program reach through the
// dynamic linker, to write down the name of every entry opened.
extern "C" zip_file_t *zip_fopen_index(zip_t *archive, zip_uint64_t index, zip_flags_t flags)
{
    using Open = zip_file_t *(*)(zip_t *, zip_uint64_t, zip_flags_t);
    // RTLD_NEXT finds the next definition after this one, which is libzip's; a plain call by name
    // would come back here without end. The address is looked up once.
    static const Open open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "zip_fopen_index"));
    if (recordOpenedEntries) {
        // An entry without a readable name is listed by its number, such as "#3".
        const char *name = zip_get_name(archive, index, 0);
        openedEntries.append(name ? QString::fromUtf8(name) : QStringLiteral("#%1").arg(index));
    }
    // The call is forwarded whether recording is on or not, so callers get libzip's own result.
    return open(archive, index, flags);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // An argument marks a child process; its exit code is the scenario's.
    if (arguments.size() > 1)
        return runScenario(arguments.at(1));

    QJsonArray all;
    QStringList scenarios = { QStringLiteral("fromData"), QStringLiteral("fromFile"),
                              QStringLiteral("images") };
#ifdef TESSERA_BENCH_STORE
    scenarios.append(QStringLiteral("store"));
#endif
    for (const QString &scenario : std::as_const(scenarios)) {
        QProcess child;
        // The child's messages go straight to this program's stderr, while its standard output
        // stays separate to be parsed.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(app.applicationFilePath(), { scenario });
        // Waits without a time limit. A child that did not start, crashed or returned an error
        // ends the whole run before any JSON is printed, so run.sh does not get a partial table.
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit
            || child.exitCode() != 0) {
            std::fprintf(stderr, "memory scenario %s failed\n", qPrintable(scenario));
            return 1;
        }
        const QJsonArray part = QJsonDocument::fromJson(child.readAllStandardOutput()).array();
        // Joins the children's arrays into one flat list, in the order of the scenarios.
        for (const QJsonValue &row : part)
            all.append(row);
    }
    std::printf("%s\n",
                QJsonDocument(QJsonObject{ { QStringLiteral("memory"), all } }).toJson().constData());
    return 0;
}
