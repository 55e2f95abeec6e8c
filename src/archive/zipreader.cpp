// SPDX-License-Identifier: MIT
#include "archive/zipreader_p.h"

#include <QBuffer>
#include <QIODevice>

#include <zip.h>

#include <climits>
#include <cstring>

namespace Tessera {

namespace {

// The smallest ZIP archive is its end-of-central-directory record alone.
constexpr qint64 minimumArchiveSize = 22;

// libzip source over a QIODevice that someone else owns and keeps open.
zip_int64_t deviceSourceCallback(void *userdata, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto *device = static_cast<QIODevice *>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        return device->seek(0) ? 0 : -1;
    case ZIP_SOURCE_READ:
        return device->read(static_cast<char *>(data), qint64(qMin<zip_uint64_t>(len, INT64_MAX)));
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *st = static_cast<zip_stat_t *>(data);
        zip_stat_init(st);
        st->size = zip_uint64_t(device->size());
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR: {
        // Only seeks out of range fail here; report them as such.
        auto *errors = static_cast<int *>(data);
        errors[0] = ZIP_ER_SEEK;
        errors[1] = 0;
        return 2 * sizeof(int);
    }
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t offset = zip_source_seek_compute_offset(
                zip_uint64_t(device->pos()), zip_uint64_t(device->size()), data, len, nullptr);
        if (offset < 0 || !device->seek(offset))
            return -1;
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return device->pos();
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
                                              -1);
    default:
        return -1;
    }
}

// A name as libzip gives it, in UTF-8; most are ASCII, which converts for less.
QString entryName(const char *name)
{
    const int size = int(qMin<size_t>(std::strlen(name), INT_MAX));
    quint64 highBits = 0;
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, name + i, sizeof word);
        highBits |= word;
    }
    for (; i < size; ++i)
        highBits |= static_cast<unsigned char>(name[i]);
    return highBits & Q_UINT64_C(0x8080808080808080) ? QString::fromUtf8(name, size)
                                                     : QString::fromLatin1(name, size);
}

} // namespace

ZipEntry::ZipEntry(const QString &name)
    : m_name(name)
{
}

ZipEntry::~ZipEntry() = default;

const QString &ZipEntry::name() const
{
    return m_name;
}

const ZipDirectory *ZipEntry::toDirectory() const
{
    return isDirectory() ? static_cast<const ZipDirectory *>(this) : nullptr;
}

const ZipFile *ZipEntry::toFile() const
{
    return isDirectory() ? nullptr : static_cast<const ZipFile *>(this);
}

ZipDirectory::ZipDirectory(const QString &name)
    : ZipEntry(name)
{
}

bool ZipDirectory::isDirectory() const
{
    return true;
}

const ZipEntry *ZipDirectory::findEntry(const QString &name) const
{
    return lookup(name);
}

ZipEntry *ZipDirectory::lookup(QStringView name) const
{
    const int position = m_index.find(name, [this](int at) { return QStringView(m_names.at(at)); });
    return position >= 0 ? m_entries.at(position) : nullptr;
}

const ZipFile *ZipDirectory::findFile(const QString &name) const
{
    const ZipEntry *entry = findEntry(name);
    return entry ? entry->toFile() : nullptr;
}

bool ZipDirectory::insertUnlessPresent(ZipEntry *entry)
{
    const QString &name = entry->name();
    if (m_index.insertUnlessPresent(name, m_entries.size(),
                                    [this](int at) { return QStringView(m_names.at(at)); })
        >= 0)
        return false;
    m_entries.append(entry);
    m_names.append(name);
    return true;
}

void ZipDirectory::reserve(int count)
{
    m_entries.reserve(count);
    m_names.reserve(count);
    m_index.reserve(count);
}

QStringList ZipDirectory::entryNames() const
{
    return m_names;
}

ZipFile::ZipFile(const QString &name, zip *archive, quint64 index)
    : ZipEntry(name)
    , m_archive(archive)
    , m_index(index)
{
}

bool ZipFile::isDirectory() const
{
    return false;
}

quint64 ZipFile::size() const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, m_index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return 0;
    return st.size;
}

std::unique_ptr<QIODevice> ZipFile::createReadDevice() const
{
    QByteArray content;
    if (!readContent(&content))
        return nullptr;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(content);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

bool ZipFile::readContent(QByteArray *content) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, m_index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
        || st.size > zip_uint64_t(ZipReader::maxEntrySize))
        return false;

    zip_file_t *file = zip_fopen_index(m_archive, m_index, 0);
    if (!file)
        return false;

    content->resize(int(st.size));
    qint64 total = 0;
    bool good = true;
    while (total < qint64(st.size)) {
        const zip_int64_t n = zip_fread(file, content->data() + total, st.size - zip_uint64_t(total));
        if (n <= 0) {
            good = false;
            break;
        }
        total += n;
    }
    // libzip checks the CRC and the length only once a read reaches the end of the entry,
    // so the content counts as good only when one more read yields nothing.
    char extra;
    if (good && zip_fread(file, &extra, 1) != 0)
        good = false;
    zip_fclose(file);
    if (!good)
        content->clear();
    return good;
}

ZipReader::ZipReader(QIODevice *device)
    : m_device(device)
    , m_root(QString())
{
}

ZipReader::~ZipReader()
{
    if (m_archive)
        zip_discard(m_archive);
}

bool ZipReader::openForReading()
{
    if (m_archive)
        return false;
    if (openArchive()) {
        m_error = NoError;
        return true;
    }
    m_error = startsLikeArchive() ? Damaged : NotAnArchive;
    return false;
}

// Every archive starts with a local file header, or, when empty, with its end record.
bool ZipReader::startsLikeArchive() const
{
    if (!m_device || !m_device->isReadable() || m_device->isSequential() || !m_device->seek(0))
        return false;
    char start[4];
    if (m_device->read(start, sizeof start) != qint64(sizeof start))
        return false;
    return start[0] == 'P' && start[1] == 'K'
            && ((start[2] == 3 && start[3] == 4) || (start[2] == 5 && start[3] == 6));
}

bool ZipReader::openArchive()
{
    if (m_archive || !m_device || !m_device->isReadable() || m_device->isSequential())
        return false;
    // libzip takes an empty source for a new, empty archive; a package is never that.
    if (m_device->size() < minimumArchiveSize)
        return false;

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_function_create(deviceSourceCallback, m_device, &error);
    if (!source) {
        zip_error_fini(&error);
        return false;
    }
    m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!m_archive) {
        zip_source_free(source);
        return false;
    }

    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    // Nearly all entries of a package are in its root.
    const int rootSize = int(qBound(zip_int64_t(0), count, zip_int64_t(INT_MAX / 4)));
    m_files.reserve(size_t(qMax<zip_int64_t>(count, 0)));
    m_root.reserve(rootSize);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(m_archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (name)
            indexEntry(entryName(name), quint64(i), std::strchr(name, '/') != nullptr);
    }
    return true;
}

const ZipDirectory *ZipReader::rootDirectory() const
{
    return &m_root;
}

quint64 ZipReader::storedEntryCount() const
{
    if (!m_archive)
        return 0;
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    return count > 0 ? quint64(count) : 0;
}

QByteArray ZipReader::storedEntryName(quint64 index) const
{
    const char *name = m_archive ? zip_get_name(m_archive, index, ZIP_FL_ENC_RAW) : nullptr;
    return name ? QByteArray(name) : QByteArray();
}

ZipFile ZipReader::storedFile(quint64 index) const
{
    return ZipFile(QString(), m_archive, index); // read by index; the name is the caller's
}

namespace {

// A path component that does not map onto a plain tree.
bool isUnusableComponent(QStringView component)
{
    return component.isEmpty() || component == QLatin1String(".") || component == QLatin1String("..");
}

} // namespace

void ZipReader::indexEntry(const QString &path, quint64 index, bool hasSlash)
{
    // Most entries are files in the root: nothing to split.
    if (!hasSlash) {
        if (isUnusableComponent(path))
            return;
        m_files.emplace_back(path, m_archive, index);
        if (!m_root.insertUnlessPresent(&m_files.back()))
            m_files.pop_back(); // the first of two equal names wins
        return;
    }

    const bool isDirectory = path.endsWith(QLatin1Char('/'));
    const QStringView components = isDirectory ? QStringView(path).chopped(1) : QStringView(path);
    // Names that do not map onto a plain tree are left out rather than guessed at, before
    // any directory is made for them.
    for (int start = 0;;) {
        const int slash = int(components.indexOf(QLatin1Char('/'), start));
        if (isUnusableComponent(components.mid(start, slash < 0 ? -1 : slash - start)))
            return;
        if (slash < 0)
            break;
        start = slash + 1;
    }

    ZipDirectory *directory = &m_root;
    int start = 0;
    for (int slash; (slash = int(components.indexOf(QLatin1Char('/'), start))) >= 0; start = slash + 1) {
        const QStringView name = components.mid(start, slash - start);
        ZipEntry *entry = directory->lookup(name);
        if (!entry) {
            m_directories.push_back(std::make_unique<ZipDirectory>(name.toString()));
            entry = m_directories.back().get();
            directory->insertUnlessPresent(entry); // absent, as the lookup said
        } else if (!entry->isDirectory()) {
            return; // a file already holds this name: the first entry wins
        }
        directory = static_cast<ZipDirectory *>(entry);
    }

    // A name already there wins: a duplicate, or an implied directory over an explicit one.
    const QString name = components.mid(start).toString();
    if (isDirectory) {
        m_directories.push_back(std::make_unique<ZipDirectory>(name));
        if (!directory->insertUnlessPresent(m_directories.back().get()))
            m_directories.pop_back();
    } else {
        m_files.emplace_back(name, m_archive, index);
        if (!directory->insertUnlessPresent(&m_files.back()))
            m_files.pop_back();
    }
}

} // namespace Tessera
