// SPDX-License-Identifier: MIT
// Many passes on many threads: each pass used by one thread at a time, the value types
// shared and released across threads. Run under ThreadSanitizer by .ci/sanitizers.sh.
//
// The threads are std::threads synchronised by std::mutex, which ThreadSanitizer sees
// through; Qt's own locks live in uninstrumented libraries, so the test never relies on them.

#include "messagecapture.h"
#include "packagebuilder.h"
#include "readeverything.h"

#include <Tessera/barcode.h>
#include <Tessera/field.h>
#include <Tessera/location.h>
#include <Tessera/pass.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QLocale>
#include <QLoggingCategory>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// The tests that hand things over use half of these as producers and half as consumers, 4 and 4.
// Below 2 there would be none of either, and those tests would check nothing.
constexpr int threadCount = 8;

// A package to load: its bytes, and its file when it came from one.
struct Source
{
    QString name;
    QByteArray bytes;
    // Empty for a package built in memory, which can then only be loaded from its bytes.
    QString fileName;
};

// The value is a QJsonValue so that numbers can be given as well as texts; the built packages use
// both.
QJsonObject field(const QString &key, const QString &label, const QJsonValue &value)
{
    return QJsonObject{ { QStringLiteral("key"), key },
                        { QStringLiteral("label"), label },
                        { QStringLiteral("value"), value } };
}

// Built packages, one per style, with catalogues, dates, barcodes, locations and images.
QVector<Source> builtSources()
{
    static const char *const styles[] = { "boardingPass", "coupon", "eventTicket", "generic",
                                          "storeCard" };
    QVector<Source> sources;
    int n = 0;
    // n runs from 0 to 4 and goes into the texts, the colour, the date, the location and the
    // icon's width, so a mix-up between two passes shows in summary(). The ranges hold: the red
    // part reaches 4 * 40 = 160, and the day runs from 10 to 14, always two digits as the date
    // format wants.
    for (const char *style : styles) {
        const QString styleKey = QLatin1String(style);
        QJsonObject json = passJsonOfStyle(
                styleKey,
                {
                        { QStringLiteral("description"), QStringLiteral("Pass %1").arg(n) },
                        { QStringLiteral("serialNumber"), QString::number(n) },
                        { QStringLiteral("backgroundColor"),
                          QStringLiteral("rgb(%1, 20, 30)").arg(n * 40) },
                        { QStringLiteral("relevantDate"),
                          QStringLiteral("2026-12-%1T10:15:00+01:00").arg(n + 10) },
                        { QStringLiteral("logoText"), QStringLiteral("LOGO") },
                        { QStringLiteral("barcodes"),
                          QJsonArray{ QJsonObject{
                                  { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                  { QStringLiteral("message"), QStringLiteral("message %1").arg(n) },
                                  { QStringLiteral("altText"), QStringLiteral("ALT") } } } },
                        { QStringLiteral("locations"),
                          QJsonArray{ QJsonObject{ { QStringLiteral("latitude"), 48.0 + n },
                                                   { QStringLiteral("longitude"), 11.0 } } } },
                });
        QJsonObject dateField = field(QStringLiteral("date"), QStringLiteral("DATE"),
                                      QStringLiteral("2026-12-24T18:00:00Z"));
        // With a date style the displayed value is a formatted date, so reading it on many threads
        // also goes through the locale.
        dateField.insert(QStringLiteral("dateStyle"), QStringLiteral("PKDateStyleMedium"));
        // Replaces the style's own object. The fields are the same for each style, with a
        // translated label, a date, and a number whose label is empty.
        json.insert(styleKey,
                    QJsonObject{
                            { QStringLiteral("transitType"), QStringLiteral("PKTransitTypeTrain") },
                            { QStringLiteral("primaryFields"),
                              QJsonArray{ field(QStringLiteral("gate"), QStringLiteral("GATE"),
                                                QStringLiteral("A%1").arg(n)) } },
                            { QStringLiteral("auxiliaryFields"),
                              QJsonArray{ dateField, field(QStringLiteral("n"), QString(), n) } },
                    });
        // "GATE", "LOGO" and "ALT" have an entry in the catalogue and "DATE" has none, so both
        // outcomes of a lookup are read. The two icon files differ in width, 29 + n and 58 + n,
        // which summary() picks up at the ratios 1 and 2.
        const QByteArray bytes =
                PackageBuilder()
                        .addPassJson(json)
                        .addFile(QStringLiteral("en.lproj/pass.strings"),
                                 "\"GATE\" = \"Gate\";\n\"LOGO\" = \"Logo\";\n\"ALT\" = \"Alt\";\n")
                        .addFile(QStringLiteral("icon.png"), pngImage(QSize(29 + n, 29)))
                        .addFile(QStringLiteral("icon@2x.png"), pngImage(QSize(58 + n, 58)))
                        .addFile(QStringLiteral("logo.png"), pngImage(QSize(160, 50)))
                        .build();
        sources.append({ QStringLiteral("built %1").arg(styleKey), bytes, QString() });
        ++n;
    }
    return sources;
}

// The real packages and the samples, read from their files.
QVector<Source> fileSources()
{
    QVector<Source> sources;
    // Both directories are searched with all their subdirectories. One that is missing adds
    // nothing, and a file that cannot be opened is passed over, so the test also runs on the built
    // packages alone.
    for (const char *dir : { TESSERA_CORPUS_DIR, TESSERA_EXAMPLES_BUILD_DIR }) {
        QDirIterator it(QFile::decodeName(dir), { QStringLiteral("*.pkpass") }, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString fileName = it.next();
            QFile file(fileName);
            if (file.open(QIODevice::ReadOnly))
                sources.append({ fileName, file.readAll(), fileName });
        }
    }
    return sources;
}

// What a viewer shows of a pass, as text, so that readings on different threads compare.
QString summary(const Pass &pass)
{
    // The displayed values depend on the default locale, so two summaries compare only while that
    // stays the same; initTestCase() sets it before the first one is taken.
    QStringList parts{ QString::number(pass.type()),  pass.description(),
                       pass.serialNumber(),           pass.logoText(),
                       pass.backgroundColor().name(), pass.relevantDate().toString(Qt::ISODate) };
    // Kept in a const local so that the loop does not detach the vector; the same goes for the
    // lists below.
    const QVector<Field> fields = pass.fields();
    for (const Field &field : fields)
        parts << field.key() << field.label() << field.valueDisplayString() << field.changeMessage();
    const QVector<Barcode> barcodes = pass.barcodes();
    for (const Barcode &barcode : barcodes)
        parts << QString::number(barcode.format()) << barcode.message() << barcode.alternativeText();
    const QVector<Location> locations = pass.locations();
    for (const Location &location : locations)
        parts << QString::number(location.latitude()) << QString::number(location.longitude());
    // The same fields once more, this time through the property system and QVariant, the way used
    // by code that knows only property names.
    const QVariantList primary = pass.property("primaryFields").toList();
    for (const QVariant &value : primary)
        parts << value.value<Field>().label();
    for (unsigned int ratio = 1; ratio <= 2; ++ratio) {
        const QImage icon = pass.icon(ratio);
        parts << QStringLiteral("%1x%2@%3").arg(icon.width()).arg(icon.height()).arg(icon.devicePixelRatio());
    }
    parts << QString::number(pass.rawData().size());
    return parts.join(QLatin1Char('|'));
}

// A queue between threads.
template<typename T>
class Channel
{
public:
    // The value is taken by value and moved on, so types that cannot be copied, such as one
    // holding a unique_ptr, can be sent. What the sender wrote before the push is visible to the
    // receiver after its pop, because both hold the same mutex. The lock is given up before the
    // notification, so the woken thread does not run into it.
    void push(T value)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_items.push_back(std::move(value));
        }
        m_ready.notify_one();
    }
    // Wakes all the waiting consumers, since each has to see the end. Call it only once the
    // producers have been joined: a consumer that finds the channel closed and empty leaves and
    // would miss a later item.
    void close()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_closed = true;
        }
        m_ready.notify_all();
    }
    // False once the channel is closed and drained.
    bool pop(T &value)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is checked before waiting and after each wake-up, so an item or a close
        // that came earlier is not missed and a spurious wake-up does no harm.
        m_ready.wait(lock, [this] { return m_closed || !m_items.empty(); });
        // Reached with an empty queue only when the channel is closed. A closed channel that still
        // has items goes on handing them out.
        if (m_items.empty())
            return false;
        // Moved out first, so that pop_front() destroys only an emptied element.
        value = std::move(m_items.front());
        m_items.pop_front();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<T> m_items;
    bool m_closed = false;
};

// Mismatches found on the worker threads, reported on the test's thread.
class Findings
{
public:
    // Keeps the first 20 texts and counts the rest, so a fault that hits each reading does not
    // flood the log while the total stays right.
    void add(const QString &text)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_texts.size() < 20)
            m_texts.append(text);
        ++m_count;
    }
    // This and count() read without the lock. They are for the time after joinAll(), when no
    // worker can add any more.
    QString report() const
    {
        return QStringLiteral("%1 mismatches:\n").arg(m_count) + m_texts.join(QLatin1Char('\n'));
    }
    int count() const { return m_count; }

private:
    mutable std::mutex m_mutex;
    QStringList m_texts;
    int m_count = 0;
};

// Joining also makes what the workers wrote visible to the caller. Destroying a std::thread that
// was not joined ends the program, so no QVERIFY, which may return early, should stand between
// starting the threads and this call.
void joinAll(std::vector<std::thread> &threads)
{
    for (std::thread &thread : threads)
        thread.join();
    threads.clear();
}

} // namespace

class TestConcurrency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void threadsLoadAndReadTheirOwnPasses();
    void passesHandedFromThreadToThread();
    void valuesReleasedOnOtherThreads();
    void variantListsReleasedOnOtherThreads();
    void firstTranslationOnManyThreadsAtOnce();

private:
    // This and m_expected are filled in initTestCase() and only read afterwards. The workers use
    // them without a lock, through const access such as at(), which does not detach.
    QVector<Source> m_sources;
    QStringList m_expected; // summary of each source, read on this thread
};

void TestConcurrency::initTestCase()
{
    // Set before any pass is read and before any thread starts, as the expected summaries and the
    // workers' readings must use the same locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QLoggingCategory::setFilterRules(QStringLiteral("org.norvane.pkpass.warning=false"));
    dropImageReaderWarnings();
    // The built packages come first, so the indices 0 to 4 are there with or without a corpus.
    // Entry i of m_expected belongs to entry i here.
    m_sources = builtSources() + fileSources();
    for (const Source &source : std::as_const(m_sources)) {
        const std::unique_ptr<Pass> pass(Pass::fromData(source.bytes));
        // A corpus package that does not load still counts: every thread must agree on null.
        m_expected.append(pass ? summary(*pass) : QStringLiteral("<null>"));
    }
    QVERIFY(m_sources.size() >= 5);
    // On a string list startsWith() compares the first element as a whole, so this says that the
    // first built package did load.
    QVERIFY(!m_expected.startsWith(QStringLiteral("<null>")));
}

void TestConcurrency::threadsLoadAndReadTheirOwnPasses()
{
    constexpr int rounds = 6;
    Findings findings;
    // Raised by all the workers at once, hence atomic.
    std::atomic<int> loaded{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The thread's number is captured by value, as the loop goes on changing t. The rest is
        // captured by reference and outlives the threads, because joinAll() comes before the end
        // of the function.
        threads.emplace_back([&, t] {
            for (int round = 0; round < rounds; ++round) {
                for (int i = 0; i < m_sources.size(); ++i) {
                    // Each thread starts at another source, so that different packages overlap.
                    const int index = (i + t * 3) % m_sources.size();
                    const Source &source = m_sources.at(index);
                    // With t = 0 the file is used in the rounds 0, 2 and 4, with t = 1 in 1, 3 and
                    // 5, so in any round some threads open files while others load from memory.
                    // Built packages have no file and take their bytes each time.
                    const bool useFile = !source.fileName.isEmpty() && (round + t) % 2 == 0;
                    const std::unique_ptr<Pass> pass(useFile ? Pass::fromFile(source.fileName)
                                                             : Pass::fromData(source.bytes));
                    const QString got = pass ? summary(*pass) : QStringLiteral("<null>");
                    if (got != m_expected.at(index))
                        findings.add(QStringLiteral("thread %1, %2: %3").arg(t).arg(source.name, got));
                    if (pass) {
                        TesseraFuzz::readEverything(*pass);
                        ++loaded;
                    }
                }
            }
        });
    }
    joinAll(threads);
    QVERIFY2(findings.count() == 0, qPrintable(findings.report()));
    // The five built packages must load in each round of each thread, 8 * 6 * 5 = 240 at least.
    // Without this bound, a run in which nothing loaded could still agree on null throughout.
    QVERIFY(loaded >= threadCount * rounds * 5);
}

void TestConcurrency::passesHandedFromThreadToThread()
{
    // Producers load, consumers read and delete: each pass on one thread at a time.
    struct Loaded
    {
        // Travels along so that the consumer knows which summary to compare with, also when the
        // pass is null.
        int index = -1;
        std::unique_ptr<Pass> pass;
    };
    Channel<Loaded> channel;
    Findings findings;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount / 2; ++t) {
        threads.emplace_back([&, t] {
            // Three times through the sources, thread t starting at source t, so the producers
            // work on different packages at any one time.
            for (int i = 0; i < m_sources.size() * 3; ++i) {
                const int index = (i + t) % m_sources.size();
                std::unique_ptr<Pass> pass(Pass::fromData(m_sources.at(index).bytes));
                // Whatever a pass works out on first use is then written on this thread and read
                // on the consumer's, with only the channel's mutex to order the two.
                if (pass)
                    (void)pass->description(); // used here first
                // The unique_ptr moves into the item, so the producer keeps no way to the pass.
                // The queue has no upper limit, and producers do not wait for consumers.
                channel.push({ index, std::move(pass) });
            }
        });
    }
    std::vector<std::thread> consumers;
    for (int t = 0; t < threadCount / 2; ++t) {
        consumers.emplace_back([&] {
            Loaded item;
            while (channel.pop(item)) {
                const QString got = item.pass ? summary(*item.pass) : QStringLiteral("<null>");
                if (got != m_expected.at(item.index))
                    findings.add(m_sources.at(item.index).name + QLatin1String(": ") + got);
                // Item lives outside the loop, so without this the pass would stay alive while the
                // thread waits in the next pop().
                item.pass.reset(); // released on this thread
            }
        });
    }
    // The order matters. Closing before the producers are done could let consumers leave too
    // early, and joining the consumers before closing would wait for ever.
    joinAll(threads);
    channel.close();
    joinAll(consumers);
    QVERIFY2(findings.count() == 0, qPrintable(findings.report()));
}

void TestConcurrency::valuesReleasedOnOtherThreads()
{
    // The passes stay alive on this thread; their fields, barcodes and locations are copied
    // into every thread at once, read there, and the last copy goes wherever it happens to.
    std::vector<std::unique_ptr<Pass>> passes;
    QVector<Field> fields;
    QVector<Barcode> barcodes;
    QVector<Location> locations;
    QStringList expected;
    for (const Source &source : std::as_const(m_sources)) {
        std::unique_ptr<Pass> pass(Pass::fromData(source.bytes));
        if (!pass)
            continue;
        // One expected text is added for each field, in the same order, so that the workers can
        // compare by index.
        for (const Field &field : pass->fields()) {
            fields.append(field);
            expected.append(field.key() + QLatin1Char('=') + field.label() + QLatin1Char(':')
                            + field.valueDisplayString());
        }
        barcodes += pass->barcodes();
        locations += pass->locations();
        passes.push_back(std::move(pass));
    }
    // Without a value of each kind the threads would have nothing to share and the test would pass
    // for no reason.
    QVERIFY(!fields.isEmpty() && !barcodes.isEmpty() && !locations.isEmpty());

    Findings findings;
    std::vector<std::thread> threads;
    {
        // Each thread gets vectors of its own, built element by element: the values are shared
        // between the threads, the vectors' buffers are not (a buffer shared by implicit
        // sharing is detached with a relaxed read of its count, which ThreadSanitizer reports
        // on Qt 6). These originals go first.
        const auto elementCopies = [](const auto &values) {
            // The decltype is a reference to const, and both have to come off to name a vector
            // that can be filled. Plainly copying the vector would share its buffer, whereas
            // appending copies the elements alone.
            std::remove_const_t<std::remove_reference_t<decltype(values)>> copy;
            copy.reserve(values.size());
            for (const auto &value : values)
                copy.append(value);
            return copy;
        };
        std::vector<QVector<Field>> fieldCopies;
        std::vector<QVector<Barcode>> barcodeCopies;
        std::vector<QVector<Location>> locationCopies;
        for (int t = 0; t < threadCount; ++t) {
            fieldCopies.push_back(elementCopies(fields));
            barcodeCopies.push_back(elementCopies(barcodes));
            locationCopies.push_back(elementCopies(locations));
        }
        fields.clear();
        barcodes.clear();
        locations.clear();
        for (int t = 0; t < threadCount; ++t) {
            // Each closure owns its three vectors; what stays in the copy lists is emptied by the
            // move, so those lists may go at the end of this block while the threads run. Findings
            // and the expected texts are declared outside it and outlive them. The lambda is
            // mutable because it takes its vectors apart at the end.
            threads.emplace_back([&findings, &expected, ownFields = std::move(fieldCopies[t]),
                                  ownBarcodes = std::move(barcodeCopies[t]),
                                  ownLocations = std::move(locationCopies[t])]() mutable {
                for (int round = 0; round < 20; ++round) {
                    // Element copies taken and dropped here, against the other threads' copies.
                    for (int i = 0; i < ownFields.size(); ++i) {
                        // A copy made and dropped in each step, while the other threads do the
                        // same to a field with the same shared data, so the reference counts are
                        // raised and lowered from all sides.
                        const Field copy = ownFields.at(i);
                        const QString got = copy.key() + QLatin1Char('=') + copy.label()
                                + QLatin1Char(':') + copy.valueDisplayString();
                        if (got != expected.at(i))
                            findings.add(got);
                    }
                    for (const Barcode &barcode : std::as_const(ownBarcodes)) {
                        Barcode copy;
                        // Assignment to an existing barcode, where the location below is
                        // copy-constructed, so both ways of copying are used.
                        copy = barcode;
                        (void)copy.message();
                        (void)copy.alternativeText();
                    }
                    for (const Location &location : std::as_const(ownLocations)) {
                        const Location copy(location);
                        (void)copy.relevantText();
                    }
                }
                // Released on this thread, each vector element by element.
                while (!ownFields.isEmpty())
                    ownFields.removeLast();
                // clear() here and the assignment of an empty vector below are two further ways of
                // letting elements go, next to the removal one by one.
                ownBarcodes.clear();
                ownLocations = QVector<Location>();
            });
        }
    }
    joinAll(threads);
    // Only after the join, so that during the threads' work the passes are alive, unlike in the
    // tests further down.
    passes.clear();
    QVERIFY2(findings.count() == 0, qPrintable(findings.report()));
}

void TestConcurrency::variantListsReleasedOnOtherThreads()
{
    // Property lists built on one thread and consumed and released on another, as a
    // property-based consumer on a worker thread would; the passes die with their producer.
    struct Lists
    {
        QVariantList fields;
        QVariantList barcodes;
        QVariantList locations;
        QVariantMap fieldMap;
        QString expected;
    };
    Channel<Lists> channel;
    Findings findings;
    std::vector<std::thread> producers;
    for (int t = 0; t < threadCount / 2; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < m_sources.size() * 2; ++i) {
                const std::unique_ptr<Pass> pass(
                        Pass::fromData(m_sources.at((i + t) % m_sources.size()).bytes));
                // Nothing is sent for a package that does not load, so the consumers need no check
                // for it.
                if (!pass)
                    continue;
                Lists lists;
                // The expected keys are taken from this joined list, primary fields before
                // auxiliary ones, and the consumer goes through it in the same order.
                lists.fields = pass->property("primaryFields").toList()
                        + pass->property("auxiliaryFields").toList();
                lists.barcodes = pass->property("barcodes").toList();
                lists.locations = pass->property("locations").toList();
                lists.fieldMap = pass->property("field").toMap();
                // Untranslated texts only: the pass is gone when the consumer reads.
                QStringList keys;
                for (const QVariant &value : std::as_const(lists.fields))
                    keys << value.value<Field>().key();
                lists.expected = keys.join(QLatin1Char(','));
                // Copying the struct shares the lists' data. The original is moved to the consumer
                // while this copy goes at the end of the pass through the loop, so either thread
                // may be the one that drops the last reference.
                const Lists copy = lists; // one copy stays here a moment longer
                channel.push(std::move(lists));
            }
        });
    }
    std::vector<std::thread> consumers;
    for (int t = 0; t < threadCount / 2; ++t) {
        consumers.emplace_back([&] {
            Lists lists;
            while (channel.pop(lists)) {
                QStringList keys;
                for (const QVariant &value : std::as_const(lists.fields))
                    keys << value.value<Field>().key();
                if (keys.join(QLatin1Char(',')) != lists.expected)
                    findings.add(keys.join(QLatin1Char(',')));
                for (const QVariant &value : std::as_const(lists.barcodes))
                    (void)value.value<Barcode>().message();
                for (const QVariant &value : std::as_const(lists.locations))
                    (void)value.value<Location>().latitude();
                for (const QVariant &value : std::as_const(lists.fieldMap))
                    (void)value.value<Field>().key();
                // Replacing the contents releases them before the next pop(), which may wait for
                // long.
                lists = Lists(); // released here
            }
        });
    }
    joinAll(producers);
    // As in passesHandedFromThreadToThread(): producers joined first, then the channel closed,
    // then the consumers joined.
    channel.close();
    joinAll(consumers);
    QVERIFY2(findings.count() == 0, qPrintable(findings.report()));
}

void TestConcurrency::firstTranslationOnManyThreadsAtOnce()
{
    // A catalogue of some KiB waits for its first translation, which here comes from every
    // thread at once, after the pass is gone.
    QByteArray catalogue;
    // 500 entries of about 30 bytes each make some 15 KiB.
    for (int i = 0; i < 500; ++i) {
        const QByteArray n = QByteArray::number(i);
        catalogue += "\"Label " + n + "\" = \"Translated " + n + "\";\n";
    }
    QJsonArray primaryFields;
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
        // The labels are spread over the catalogue in steps of 12, up to 39 * 12 = 468. That stays
        // below 500, so each label has a translation; with more fields or a larger step some would
        // not.
        primaryFields.append(field(QString::number(i), QStringLiteral("Label %1").arg(i * 12), i));
        expected << QStringLiteral("Translated %1").arg(i * 12);
    }
    QJsonObject json = passJsonOfStyle(QStringLiteral("generic"));
    json.insert(QStringLiteral("generic"),
                QJsonObject{ { QStringLiteral("primaryFields"), primaryFields } });
    const QByteArray bytes = PackageBuilder()
                                     .addPassJson(json)
                                     .addFile(QStringLiteral("en.lproj/pass.strings"), catalogue)
                                     .build();

    Findings findings;
    // The first translation happens once per loaded pass, so each round loads a new one to get
    // another chance of a collision.
    for (int round = 0; round < 10; ++round) {
        std::vector<QVector<Field>> fieldCopies;
        {
            // The pass is gone at the end of this block, before any thread starts, so the fields
            // have to hold on to all that a translation needs. A failing QVERIFY may return from
            // here, since the threads of the earlier rounds have been joined.
            const std::unique_ptr<Pass> pass(Pass::fromData(bytes));
            QVERIFY(pass);
            const QVector<Field> fields = pass->primaryFields();
            for (int t = 0; t < threadCount; ++t) {
                QVector<Field> copy;
                // Element by element, so that the threads share the fields' data but not a
                // vector's buffer.
                for (const Field &value : fields)
                    copy.append(value);
                fieldCopies.push_back(std::move(copy));
            }
        }
        // A starting gate: each thread takes one off and spins until the count is 0. The first one
        // sees 7 and waits; the eighth brings it to 0, and all go on to label() at nearly the same
        // moment. It opens only if exactly threadCount threads come through.
        std::atomic<int> waiting{ threadCount };
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            // The lambda is not mutable, so its vector is const inside and the loop over it does
            // not detach.
            threads.emplace_back([&findings, &expected, &waiting, own = std::move(fieldCopies[t])] {
                waiting.fetch_sub(1);
                while (waiting.load() > 0)
                    std::this_thread::yield();
                QStringList labels;
                for (const Field &value : own)
                    labels << value.label();
                if (labels != expected)
                    findings.add(labels.join(QLatin1Char(',')));
            });
        }
        // Has to stay inside the round, as the threads refer to the counter declared in it.
        joinAll(threads);
    }
    QVERIFY2(findings.count() == 0, qPrintable(findings.report()));
}

QTEST_MAIN(TestConcurrency)
#include "tst_concurrency.moc"
