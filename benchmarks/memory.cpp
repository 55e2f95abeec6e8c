// Memory figures that a timing loop cannot give: the growth per pass while many passes
// are held open, the peak resident size, and proof that loading leaves the images alone.
// Prints one JSON object for run.sh to merge into its table.
#include "benchdata.h"

#include <Tessera/pass.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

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

constexpr int openPasses = 1000;

QJsonArray rows;

void addRow(const QString &row, double value, const QString &unit, const QString &note = QString())
{
    rows.append(QJsonObject{{QStringLiteral("row"), row},
                            {QStringLiteral("value"), value},
                            {QStringLiteral("unit"), unit},
                            {QStringLiteral("note"), note}});
}

// Bytes handed out by malloc, small blocks and mmapped ones alike.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

double peakResidentBytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

// Bytes this process has taken in through read(2) and friends so far.
double bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toDouble();
    }
    return -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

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

void manyPassesFromData(const QByteArray &package, const QString &name)
{
    // Each pass gets bytes of its own, as when packages arrive one by one; the copies
    // exist before the baseline, so the growth is what the library adds to them.
    std::vector<QByteArray> copies;
    for (int i = 0; i < openPasses; ++i)
        copies.emplace_back(package.constData(), package.size());
    const double heapBefore = heapInUse();
    const double rssBefore = residentBytes();

    std::vector<std::unique_ptr<Tessera::Pass>> passes;
    for (const QByteArray &copy : copies)
        passes.emplace_back(Tessera::Pass::fromData(copy));
    const double heapGrowth = (heapInUse() - heapBefore) / openPasses;
    const double rssGrowth = (residentBytes() - rssBefore) / openPasses;
    const double peak = peakResidentBytes();
    passes.clear();
    const double heapLeft = heapInUse() - heapBefore;

    addRow(QStringLiteral("Memory/package size (%1)").arg(name), package.size(), QStringLiteral("B"));
    addRow(QStringLiteral("Memory/heap growth per open pass, fromData, package bytes excluded"), heapGrowth,
           QStringLiteral("B"), QStringLiteral("%1 passes held").arg(openPasses));
    addRow(QStringLiteral("Memory/RSS growth per open pass, fromData, package bytes excluded"), rssGrowth,
           QStringLiteral("B"), QStringLiteral("%1 passes held").arg(openPasses));
    addRow(QStringLiteral("Memory/peak RSS with %1 passes open (fromData, bytes included)").arg(openPasses), peak,
           QStringLiteral("B"), QStringLiteral("whole process"));
    addRow(QStringLiteral("Memory/heap left after deleting them"), heapLeft, QStringLiteral("B"));
}

void manyPassesFromFile(const QByteArray &package)
{
    QTemporaryFile file;
    if (!file.open() || file.write(package) != package.size() || !file.flush())
        return;
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < rlim_t(openPasses + 64)) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, openPasses + 64);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    const double heapBefore = heapInUse();
    const double rssBefore = residentBytes();
    std::vector<std::unique_ptr<Tessera::Pass>> passes;
    for (int i = 0; i < openPasses; ++i)
        passes.emplace_back(Tessera::Pass::fromFile(file.fileName()));
    if (!passes.back())
        return; // out of file descriptors
    addRow(QStringLiteral("Memory/heap growth per open pass, fromFile"), (heapInUse() - heapBefore) / openPasses,
           QStringLiteral("B"), QStringLiteral("%1 passes held").arg(openPasses));
    addRow(QStringLiteral("Memory/RSS growth per open pass, fromFile"), (residentBytes() - rssBefore) / openPasses,
           QStringLiteral("B"), QStringLiteral("%1 passes held").arg(openPasses));
}

void imageBytesUnread(int side, const QString &label)
{
    const QByteArray package = packageWithStoredImages(side);
    {
        const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(package));
        if (!pass || pass->icon(1).width() != side) {
            std::fprintf(stderr, "image package of side %d does not load\n", side);
            return;
        }
    }
    QTemporaryFile file;
    if (!file.open() || file.write(package) != package.size() || !file.flush())
        return;

    std::vector<double> readPerLoad;
    std::vector<double> loadTimes;
    for (int i = 0; i < 101; ++i) {
        const double before = bytesRead();
        std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromFile(file.fileName()));
        readPerLoad.push_back(bytesRead() - before);
        pass.reset();

        const auto start = std::chrono::steady_clock::now();
        pass.reset(Tessera::Pass::fromData(package));
        loadTimes.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }

    const double heapBefore = heapInUse();
    std::vector<std::unique_ptr<Tessera::Pass>> passes;
    for (int i = 0; i < 100; ++i)
        passes.emplace_back(Tessera::Pass::fromData(package));
    const double heapGrowth = (heapInUse() - heapBefore) / 100;

    const QString note = QStringLiteral("6 stored %1x%1 PNGs").arg(side);
    addRow(QStringLiteral("Images unread/%1 package size").arg(label), package.size(), QStringLiteral("B"), note);
    addRow(QStringLiteral("Images unread/%1 bytes read by fromFile").arg(label), median(readPerLoad),
           QStringLiteral("B"), QStringLiteral("median of 101, /proc/self/io rchar"));
    addRow(QStringLiteral("Images unread/%1 fromData time").arg(label), median(loadTimes) * 1000.0,
           QStringLiteral("ns"), QStringLiteral("median of 101"));
    addRow(QStringLiteral("Images unread/%1 heap growth per open pass").arg(label), heapGrowth,
           QStringLiteral("B"), QStringLiteral("100 passes on shared bytes"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setUpEnvironment();

    QString name;
    const QByteArray package = typicalPackage(&name);
    if (package.isEmpty()) {
        std::fprintf(stderr, "no typical package found\n");
        return 1;
    }
    // Settle the library's one-time state (logging category, locale data) before measuring.
    std::unique_ptr<Tessera::Pass>(Tessera::Pass::fromData(package)).reset();

    manyPassesFromData(package, name);
    manyPassesFromFile(package);
    imageBytesUnread(1, QStringLiteral("tiny:"));
    imageBytesUnread(1024, QStringLiteral("huge:"));

    std::printf("%s\n", QJsonDocument(QJsonObject{{QStringLiteral("memory"), rows}}).toJson().constData());
    return 0;
}
