#include "pass_p.h"

#include "logging.h"

#include <Tessera/boardingpass.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>
#include <iterator>

namespace Tessera {

namespace {

// pass.json and the catalogues are text of a few KiB. Parsed, text costs many times its
// size (a JSON document about eight times, a catalogue of short entries twenty), so a
// larger one, which deflates from almost nothing, is refused before it is parsed.
constexpr qint64 maxTextEntrySize = 16 * 1024 * 1024;

} // namespace

// ---------------------------------------------------------------------------
// PassPrivate

PassPrivate::PassPrivate(Pass::Type passType)
    : type(passType)
{
}

const PassPrivate *PassPrivate::get(const Pass *pass)
{
    return pass->d.get();
}

QJsonObject PassPrivate::passStructure() const
{
    return passJson.value(passTypeKeys[type]).toObject();
}

QVector<Field> PassPrivate::fieldGroup(QLatin1String groupKey, const Pass *pass) const
{
    const QJsonArray group = passStructure().value(groupKey).toArray();
    QVector<Field> fields;
    fields.reserve(group.size());
    for (const QJsonValue &element : group)
        fields.append(Field(element.toObject(), pass));
    return fields;
}

// ---------------------------------------------------------------------------
// Translation catalogues ("pass.strings")

namespace {

// A catalogue is UTF-8 only when it starts with ASCII punctuation (a quote or a comment);
// anything else is taken for UTF-16 big-endian.
bool startsWithAsciiPunctuation(const QByteArray &bytes)
{
    const auto c = static_cast<unsigned char>(bytes.at(0));
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60)
        || (c >= 0x7B && c <= 0x7E);
}

// The next double quote at or after @p from; a backslash takes the character after it along.
int nextUnescapedQuote(QStringView text, int from)
{
    const char16_t *const chars = text.utf16();
    const int size = int(text.size());
    for (int i = from; i < size;) {
        if (chars[i] == u'"')
            return i;
        i += chars[i] == u'\\' ? 2 : 1;
    }
    return -1;
}

QString unescapeValue(QStringView raw)
{
    int i = int(raw.indexOf(u'\\'));
    if (i < 0)
        return raw.toString(); // nothing to undo, as in most values
    QString value;
    value.reserve(raw.size());
    // The characters between escape sequences are copied a run at a time.
    int plainStart = 0;
    while (i >= 0 && i + 1 < raw.size()) {
        value.append(raw.data() + plainStart, i - plainStart);
        const QChar next = raw.at(++i);
        if (next == QLatin1Char('\\'))
            value.append(QLatin1Char('\\'));
        else if (next == QLatin1Char('n'))
            value.append(QLatin1Char('\n'));
        else if (next == QLatin1Char('r'))
            value.append(QLatin1Char('\r'));
        else
            value.append(raw.data() + i - 1, 2); // both characters unchanged
        plainStart = i + 1;
        i = int(raw.indexOf(u'\\', plainStart));
    }
    // A backslash in the last place is a plain character.
    value.append(raw.data() + plainStart, int(raw.size()) - plainStart);
    return value;
}

} // namespace

void PassPrivate::loadTranslations()
{
    if (!archive)
        return;
    // Working out the interface languages costs more than reading a small catalogue, and
    // they only matter when the package has a catalogue directory besides en.lproj, the
    // fallback in which every choice ends. Most packages have none.
    const ZipDirectory *root = archive->rootDirectory();
    const QStringList names = root->entryNames();
    const bool otherLanguages = std::any_of(names.cbegin(), names.cend(), [root](const QString &name) {
        return name.endsWith(QLatin1String(".lproj")) && name != QLatin1String("en.lproj")
            && root->findEntry(name)->isDirectory();
    });
    if (otherLanguages) {
        const QStringList languages = QLocale().uiLanguages();
        for (const QString &language : languages) {
            const int dash = language.indexOf(QLatin1Char('-'));
            const QString code = dash >= 1 ? language.left(dash) : language;
            if (parseStrings(code + QLatin1String(".lproj")))
                return;
        }
    }
    parseStrings(QStringLiteral("en.lproj"));
}

bool PassPrivate::parseStrings(const QString &directoryName)
{
    if (!archive)
        return false;
    const ZipEntry *entry = archive->rootDirectory()->findEntry(directoryName);
    const ZipDirectory *directory = entry ? entry->toDirectory() : nullptr;
    const ZipFile *file = directory ? directory->findFile(QStringLiteral("pass.strings")) : nullptr;
    if (!file)
        return false;
    const std::unique_ptr<QIODevice> device = file->createReadDevice();
    if (!device || device->size() > maxTextEntrySize)
        return false;
    const QByteArray bytes = device->readAll();
    if (bytes.size() < 4)
        return false;

    QString text;
    if (startsWithAsciiPunctuation(bytes))
        text = QString::fromUtf8(bytes); // ends at the first NUL byte
    else
        text = QTextCodec::codecForName("UTF-16BE")->toUnicode(bytes);
    // The table shares the text, and the keys are views into it.
    translations.setText(text);

    const QStringView view(text);
    int pos = 0;
    while (pos < view.size()) {
        const int keyStart = nextUnescapedQuote(view, pos);
        if (keyStart < 0)
            break;
        const int keyEnd = nextUnescapedQuote(view, keyStart + 1);
        if (keyEnd < 0 || keyEnd == keyStart + 1)
            break;
        // The character right after the key's closing quote is passed over.
        const int valueStart = nextUnescapedQuote(view, keyEnd + 2);
        if (valueStart < 0)
            break;
        const int valueEnd = nextUnescapedQuote(view, valueStart + 1);
        if (valueEnd < 0)
            break;
        translations.insert(view.mid(keyStart + 1, keyEnd - keyStart - 1),
                            view.mid(valueStart + 1, valueEnd - valueStart - 1));
        pos = valueEnd + 1;
    }
    if (translations.isEmpty())
        translations.clear(); // and the text with it: this catalogue counts as absent
    return !translations.isEmpty();
}

QString PassPrivate::translated(const QString &text) const
{
    QString translation;
    return translations.find(text, &translation) ? translation : text;
}

// ---------------------------------------------------------------------------
// TranslationTable

int TranslationTable::position(QStringView key) const
{
    return m_index.find(key, [this](int at) { return m_entries.at(at).key; });
}

bool TranslationTable::find(QStringView key, QString *value) const
{
    const int at = position(key);
    if (at < 0)
        return false;
    *value = unescapeValue(m_entries.at(at).rawValue);
    return true;
}

QString TranslationTable::value(QStringView key, const QString &defaultValue) const
{
    QString value;
    return find(key, &value) ? value : defaultValue;
}

void TranslationTable::setText(const QString &text)
{
    m_text = text;
    // An entry of a real catalogue takes 30 to 60 characters, comments included; room for
    // one per 32 spares nearly all regrowing, and stays in proportion to the text.
    const int expectedEntries = int(text.size() / 32) + 1;
    m_entries.reserve(expectedEntries);
    m_index.reserve(expectedEntries);
}

void TranslationTable::insert(QStringView key, QStringView rawValue)
{
    const int earlier = m_index.insertUnlessPresent(key, m_entries.size(), [this](int at) { return m_entries.at(at).key; });
    if (earlier >= 0)
        m_entries[earlier].rawValue = rawValue;
    else
        m_entries.append(Translation{key, rawValue});
}

void TranslationTable::clear()
{
    *this = TranslationTable();
}

bool operator==(const TranslationTable &a, const TranslationTable &b)
{
    if (a.size() != b.size())
        return false;
    for (const Translation &entry : a.entries()) {
        QString value;
        if (!b.find(entry.key, &value) || value != a.value(entry.key))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Loading

namespace {

// Removes a trailing comma between a last member's object or array value and the
// enclosing object's closing brace, a common fault of hand-written pass.json files.
QByteArray withJsonSyntaxWorkarounds(const QByteArray &json)
{
    const QRegularExpression objectComma(QStringLiteral("\\}[\\s\\n]*,[\\s\\n]*\\}"));
    const QRegularExpression arrayComma(QStringLiteral("\\][\\s\\n]*,[\\s\\n]*\\}"));
    QString text = QString::fromUtf8(json); // ends at the first NUL byte
    text.replace(objectComma, QStringLiteral("}}"));
    text.replace(arrayComma, QStringLiteral("]}"));
    return text.toUtf8();
}

} // namespace

Pass::Pass(Type type, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<PassPrivate>(type))
{
}

Pass::~Pass() = default;

Pass *Pass::fromFile(const QString &fileName, QObject *parent)
{
    std::unique_ptr<QIODevice> file = std::make_unique<QFile>(fileName);
    // Unbuffered: the reader seeks for every entry, so a read buffer would rarely be reused,
    // yet each open pass would keep its 16 KiB.
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        qCWarning(passLog) << "Failed to open" << fileName << ":" << file->errorString();
        return nullptr;
    }
    return fromDevice(file, parent);
}

Pass *Pass::fromData(const QByteArray &data, QObject *parent)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    std::unique_ptr<QIODevice> device = std::move(buffer);
    return fromDevice(device, parent);
}

Pass *Pass::fromDevice(std::unique_ptr<QIODevice> &device, QObject *parent)
{
    auto archive = std::make_unique<ZipReader>(device.get());
    if (!archive->openForReading())
        return nullptr;
    const ZipFile *passJsonFile = archive->rootDirectory()->findFile(QStringLiteral("pass.json"));
    if (!passJsonFile)
        return nullptr;
    const std::unique_ptr<QIODevice> passJsonDevice = passJsonFile->createReadDevice();
    if (!passJsonDevice || passJsonDevice->size() > maxTextEntrySize)
        return nullptr;
    const QByteArray json = passJsonDevice->readAll();

    QJsonParseError error;
    QJsonObject passObj = QJsonDocument::fromJson(json, &error).object();
    if (error.error != QJsonParseError::NoError) {
        qCWarning(passLog) << "Error parsing pass.json:" << error.errorString() << error.offset;
        passObj = QJsonDocument::fromJson(withJsonSyntaxWorkarounds(json), &error).object();
        if (error.error != QJsonParseError::NoError) {
            qCWarning(passLog) << "JSON syntax workarounds didn't help either:" << error.errorString()
                               << error.offset;
            return nullptr;
        }
    }

    if (passObj.value(QLatin1String("formatVersion")).toInt(0) > 1) {
        qCWarning(passLog) << "pass.json has unsupported format version!";
        return nullptr;
    }

    int typeIndex = -1;
    for (int i = 0; i < int(std::size(passTypeKeys)); ++i) {
        if (passObj.contains(passTypeKeys[i])) {
            typeIndex = i;
            break;
        }
    }
    if (typeIndex < 0) {
        qCWarning(passLog) << "pkpass file has no pass data structure!";
        return nullptr;
    }

    Pass *pass = typeIndex == BoardingPass ? new Tessera::BoardingPass(parent)
                                           : new Pass(static_cast<Type>(typeIndex), parent);
    pass->d->sourceDevice = std::move(device);
    pass->d->archive = std::move(archive);
    pass->d->passJson = passObj;
    pass->d->loadTranslations();
    return pass;
}

Pass::Type Pass::type() const
{
    return d->type;
}

QByteArray Pass::rawData() const
{
    // A pass without a source device has no bytes to give.
    if (!d->sourceDevice)
        return QByteArray();
    // The archive reader works on this same device, so the position is saved and put back;
    // otherwise this read would leave it at the end.
    const qint64 position = d->sourceDevice->pos();
    d->sourceDevice->seek(0);
    const QByteArray data = d->sourceDevice->readAll();
    d->sourceDevice->seek(position);
    return data;
}

// ---------------------------------------------------------------------------
// Attributes

namespace {

// "rgb(r, g, b)" with 8-bit channels, or anything QColor knows by name or hex form.
QColor colorFromText(const QString &text)
{
    if (!text.startsWith(QLatin1String("rgb("), Qt::CaseInsensitive)) {
        QColor color;
        color.setNamedColor(text);
        return color;
    }
    // The last character is taken to be the closing parenthesis, unread.
    const QStringRef inner = text.midRef(4, text.size() - 5);
    const QVector<QStringRef> parts = inner.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return QColor();
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        channels[i] = parts.at(i).trimmed().toInt(nullptr, 10);
        if (channels[i] < 0 || channels[i] > 255)
            return QColor();
    }
    return QColor(channels[0], channels[1], channels[2]);
}

} // namespace

QString Pass::description() const
{
    return d->passJson.value(QLatin1String("description")).toString();
}

QString Pass::organizationName() const
{
    return d->passJson.value(QLatin1String("organizationName")).toString();
}

QString Pass::passTypeIdentifier() const
{
    return d->passJson.value(QLatin1String("passTypeIdentifier")).toString();
}

QString Pass::serialNumber() const
{
    return d->passJson.value(QLatin1String("serialNumber")).toString();
}

QDateTime Pass::expirationDate() const
{
    return QDateTime::fromString(d->passJson.value(QLatin1String("expirationDate")).toString(),
                                 Qt::ISODate);
}

bool Pass::isVoided() const
{
    const QJsonValue voided = d->passJson.value(QLatin1String("voided"));
    // Accepts the JSON boolean and the exact string "true"; "TRUE" or the number 1 leaves the pass
    // not voided.
    return voided.toBool(false) || voided.toString() == QLatin1String("true");
}

int Pass::maximumDistance() const
{
    // The default of 500 also replaces a value that is not a whole number, such as 99.5 or the
    // string "100".
    return d->passJson.value(QLatin1String("maxDistance")).toInt(500);
}

QDateTime Pass::relevantDate() const
{
    return QDateTime::fromString(d->passJson.value(QLatin1String("relevantDate")).toString(),
                                 Qt::ISODate);
}

QColor Pass::backgroundColor() const
{
    return colorFromText(d->passJson.value(QLatin1String("backgroundColor")).toString());
}

QColor Pass::foregroundColor() const
{
    return colorFromText(d->passJson.value(QLatin1String("foregroundColor")).toString());
}

QString Pass::groupingIdentifier() const
{
    return d->passJson.value(QLatin1String("groupingIdentifier")).toString();
}

QColor Pass::labelColor() const
{
    const QColor color = colorFromText(d->passJson.value(QLatin1String("labelColor")).toString());
    // An absent or unreadable label colour falls back to the foreground colour, which may itself
    // be invalid.
    return color.isValid() ? color : foregroundColor();
}

QString Pass::logoText() const
{
    return d->translated(d->passJson.value(QLatin1String("logoText")).toString());
}

QString Pass::authenticationToken() const
{
    return d->passJson.value(QLatin1String("authenticationToken")).toString();
}

QUrl Pass::webServiceUrl() const
{
    return QUrl(d->passJson.value(QLatin1String("webServiceURL")).toString(), QUrl::TolerantMode);
}

QUrl Pass::passUpdateUrl() const
{
    QUrl url = webServiceUrl();
    if (!url.isValid())
        return QUrl();
    url.setPath(url.path(QUrl::FullyDecoded) + QLatin1String("/v1/passes/") + passTypeIdentifier()
                    + QLatin1Char('/') + serialNumber(),
                QUrl::DecodedMode);
    return url;
}

// ---------------------------------------------------------------------------
// Fields, barcodes and locations

QVector<Field> Pass::auxiliaryFields() const
{
    return d->fieldGroup(fieldGroupKeys[0], this);
}

QVector<Field> Pass::backFields() const
{
    return d->fieldGroup(fieldGroupKeys[1], this);
}

QVector<Field> Pass::headerFields() const
{
    return d->fieldGroup(fieldGroupKeys[2], this);
}

QVector<Field> Pass::primaryFields() const
{
    return d->fieldGroup(fieldGroupKeys[3], this);
}

QVector<Field> Pass::secondaryFields() const
{
    return d->fieldGroup(fieldGroupKeys[4], this);
}

Field Pass::field(const QString &key) const
{
    for (const QLatin1String &groupKey : fieldGroupKeys) {
        const QVector<Field> group = d->fieldGroup(groupKey, this);
        for (const Field &field : group) {
            if (field.key() == key)
                return field;
        }
    }
    return Field();
}

QVector<Field> Pass::fields() const
{
    QVector<Field> fields;
    for (const QLatin1String &groupKey : fieldGroupKeys)
        fields += d->fieldGroup(groupKey, this);
    return fields;
}

QVector<Barcode> Pass::barcodes() const
{
    const QJsonArray array = d->passJson.value(QLatin1String("barcodes")).toArray();
    QVector<Barcode> barcodes;
    barcodes.reserve(array.size());
    for (const QJsonValue &element : array)
        barcodes.append(Barcode(element.toObject(), this));
    if (barcodes.isEmpty()) {
        // The single "barcode" of older passes counts only when "barcodes" gives none.
        const QJsonObject barcode = d->passJson.value(QLatin1String("barcode")).toObject();
        if (!barcode.isEmpty())
            barcodes.append(Barcode(barcode, this));
    }
    return barcodes;
}

QVector<Location> Pass::locations() const
{
    const QJsonArray array = d->passJson.value(QLatin1String("locations")).toArray();
    QVector<Location> locations;
    locations.reserve(array.size());
    for (const QJsonValue &element : array)
        locations.append(Location(element.toObject()));
    return locations;
}

// ---------------------------------------------------------------------------
// Images

namespace {

// A small PNG can declare a huge canvas; decoding it would exhaust memory. Qt 6's image
// readers refuse images of this size by default as well.
constexpr qint64 maxDecodedImageBytes = 256 * 1024 * 1024;

QImage decodeImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer); // the format is recognised from the content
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

bool Pass::hasImage(const QString &baseName) const
{
    if (!d->archive)
        return false;
    const QStringList names = d->archive->rootDirectory()->entryNames();
    for (const QString &name : names) {
        if (name.size() > baseName.size() && name.startsWith(baseName)
            && (name.at(baseName.size()) == QLatin1Char('@') || name.at(baseName.size()) == QLatin1Char('.'))
            && name.endsWith(QLatin1String(".png")))
            return true;
    }
    return false;
}

QImage Pass::image(const QString &baseName, unsigned int devicePixelRatio) const
{
    if (!d->archive)
        return QImage();
    const ZipDirectory *root = d->archive->rootDirectory();
    const ZipFile *file = nullptr;
    unsigned int foundRatio = devicePixelRatio;
    for (unsigned int ratio = devicePixelRatio; ratio >= 2 && !file; --ratio) {
        file = root->findFile(baseName + QLatin1Char('@') + QString::number(ratio) + QLatin1String("x.png"));
        foundRatio = ratio;
    }
    if (!file) {
        file = root->findFile(baseName + QLatin1String(".png"));
        if (devicePixelRatio >= 2)
            foundRatio = 1;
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

// ---------------------------------------------------------------------------
// Variant lists for the property system

namespace {

template<typename T>
QVariantList toVariantList(const QVector<T> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const T &value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

} // namespace

QVariantList Pass::auxiliaryFieldsVariant() const
{
    return toVariantList(auxiliaryFields());
}

QVariantList Pass::backFieldsVariant() const
{
    return toVariantList(backFields());
}

QVariantList Pass::headerFieldsVariant() const
{
    return toVariantList(headerFields());
}

QVariantList Pass::primaryFieldsVariant() const
{
    return toVariantList(primaryFields());
}

QVariantList Pass::secondaryFieldsVariant() const
{
    return toVariantList(secondaryFields());
}

QVariantList Pass::barcodesVariant() const
{
    return toVariantList(barcodes());
}

QVariantList Pass::locationsVariant() const
{
    return toVariantList(locations());
}

QVariantMap Pass::fieldsVariantMap() const
{
    QVariantMap map;
    const QVector<Field> all = fields();
    for (const Field &field : all)
        map.insert(field.key(), QVariant::fromValue(field)); // a later field replaces an earlier one
    return map;
}

} // namespace Tessera
