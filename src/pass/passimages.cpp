// SPDX-License-Identifier: MIT
#include <Tessera/pass.h>

#include "pass/pass_p.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <climits>

namespace Tessera {

namespace {

// A small PNG can declare a huge canvas; decoding it would exhaust memory.
constexpr qint64 maxDecodedImageBytes = 256 * 1024 * 1024;

QImage decodeImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer); // the format is recognised from the content
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 has a bound of its own, lower than ours by default; ours decides on both majors.
    reader.setAllocationLimit(int(maxDecodedImageBytes / (1024 * 1024)));
#endif
    // Readers that cannot tell the size from the header report an invalid one.
    const QSize size = reader.size();
    if (size.isValid()) {
        // At least 32 bits per pixel, as the image will be converted to that for display.
        const int bitsPerPixel = reader.imageFormat() != QImage::Format_Invalid
                ? QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel()
                : 32;
        const qint64 bytesPerPixel = qMax(bitsPerPixel, 32) / 8;
        // Divided rather than multiplied: two 31-bit sides times the depth overflow 64 bits.
        if (qint64(size.width()) * size.height() > maxDecodedImageBytes / bytesPerPixel)
            return QImage();
    }
    return reader.read();
}

} // namespace

namespace {

// The N of "baseName@Nx.png" written as QString::number() writes it, or 0 for any other name.
unsigned int densityOf(QStringView name, QStringView baseName)
{
    const QLatin1String suffix("x.png");
    if (name.size() <= baseName.size() + 1 + suffix.size() || !name.startsWith(baseName)
        || name.at(baseName.size()) != QLatin1Char('@') || !name.endsWith(suffix))
        return 0;
    const QStringView digits =
            name.mid(baseName.size() + 1, name.size() - baseName.size() - 1 - suffix.size());
    if (digits.at(0) == QLatin1Char('0'))
        return 0;
    unsigned int density = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || density > (UINT_MAX - 9) / 10)
            return 0;
        density = density * 10 + unsigned(c.unicode() - '0');
    }
    return density;
}

// The densest "baseName@Nx.png" in @p root with 2 <= N <= @p ratio, and its N; null if none.
const ZipFile *densestVariant(const ZipDirectory *root, const QString &baseName, unsigned int ratio,
                              unsigned int *foundRatio)
{
    const QStringList names = root->entryNames();
    // Asking for each density in turn is quickest for the small ratios of real screens; a
    // ratio beyond the number of entries is answered from the entries instead.
    if (ratio <= unsigned(names.size()) + 1) {
        for (unsigned int density = ratio; density >= 2; --density) {
            const ZipFile *file = root->findFile(
                    baseName + QLatin1Char('@') + QString::number(density) + QLatin1String("x.png"));
            if (file) {
                *foundRatio = density;
                return file;
            }
        }
        return nullptr;
    }
    const ZipFile *best = nullptr;
    for (const QString &name : names) {
        const unsigned int density = densityOf(name, baseName);
        if (density >= 2 && density <= ratio && (!best || density > *foundRatio)) {
            if (const ZipFile *file = root->findFile(name)) {
                best = file;
                *foundRatio = density;
            }
        }
    }
    return best;
}

// The variant of @p baseName in @p directory for @p ratio: the densest not above it, then
// the plain file; null if there is neither.
const ZipFile *imageVariant(const ZipDirectory *directory, const QString &baseName,
                            unsigned int ratio, unsigned int *foundRatio)
{
    if (const ZipFile *file = densestVariant(directory, baseName, ratio, foundRatio))
        return file;
    *foundRatio = 1;
    return directory->findFile(baseName + QLatin1String(".png"));
}

bool hasImageIn(const ZipDirectory *directory, const QString &baseName)
{
    const QStringList names = directory->entryNames();
    for (const QString &name : names) {
        if (name.size() > baseName.size() && name.startsWith(baseName)
            && (name.at(baseName.size()) == QLatin1Char('@')
                || name.at(baseName.size()) == QLatin1Char('.'))
            && name.endsWith(QLatin1String(".png")))
            return true;
    }
    return false;
}

// The directories images are looked up in, in order: the chosen language's, then the root.
QVector<const ZipDirectory *> imageDirectories(const PassPrivate &d)
{
    const ZipDirectory *root = d.archive->rootDirectory();
    QVector<const ZipDirectory *> directories;
    if (!d.localizedDirectory().isEmpty()) {
        const ZipEntry *entry = root->findEntry(d.localizedDirectory());
        if (const ZipDirectory *localized = entry ? entry->toDirectory() : nullptr)
            directories.append(localized);
    }
    directories.append(root);
    return directories;
}

} // namespace

bool Pass::hasImage(const QString &baseName) const
{
    if (!d->archive)
        return false;
    const QVector<const ZipDirectory *> directories = imageDirectories(*d);
    return std::any_of(
            directories.cbegin(), directories.cend(),
            [&baseName](const ZipDirectory *directory) { return hasImageIn(directory, baseName); });
}

QImage Pass::image(const QString &baseName, unsigned int devicePixelRatio) const
{
    if (!d->archive)
        return QImage();
    // A device pixel ratio of 0 would divide by zero in every painter that draws the image.
    const unsigned int ratio = qMax(devicePixelRatio, 1u);
    unsigned int foundRatio = 1;
    const ZipFile *file = nullptr;
    const QVector<const ZipDirectory *> directories = imageDirectories(*d);
    for (const ZipDirectory *directory : directories) {
        file = imageVariant(directory, baseName, ratio, &foundRatio);
        if (file)
            break;
    }
    if (!file)
        return QImage();
    const std::unique_ptr<QIODevice> device = file->createReadDevice();
    if (!device)
        return QImage();
    QImage image = decodeImage(device->readAll());
    image.setDevicePixelRatio(qreal(foundRatio));
    return image;
}

bool Pass::hasIcon() const
{
    return hasImage(QStringLiteral("icon"));
}

bool Pass::hasLogo() const
{
    return hasImage(QStringLiteral("logo"));
}

bool Pass::hasStrip() const
{
    return hasImage(QStringLiteral("strip"));
}

bool Pass::hasBackground() const
{
    return hasImage(QStringLiteral("background"));
}

bool Pass::hasFooter() const
{
    return hasImage(QStringLiteral("footer"));
}

bool Pass::hasThumbnail() const
{
    return hasImage(QStringLiteral("thumbnail"));
}

QImage Pass::icon(unsigned int devicePixelRatio) const
{
    return image(QStringLiteral("icon"), devicePixelRatio);
}

QImage Pass::logo(unsigned int devicePixelRatio) const
{
    return image(QStringLiteral("logo"), devicePixelRatio);
}

QImage Pass::strip(unsigned int devicePixelRatio) const
{
    return image(QStringLiteral("strip"), devicePixelRatio);
}

QImage Pass::background(unsigned int devicePixelRatio) const
{
    return image(QStringLiteral("background"), devicePixelRatio);
}

QImage Pass::footer(unsigned int devicePixelRatio) const
{
    return image(QStringLiteral("footer"), devicePixelRatio);
}

QImage Pass::thumbnail(unsigned int devicePixelRatio) const
{
    return image(QStringLiteral("thumbnail"), devicePixelRatio);
}

} // namespace Tessera
