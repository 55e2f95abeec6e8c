// SPDX-License-Identifier: MIT
#include <Tessera/pass.h>

#include "format/isodatetime_p.h"
#include "pass/pass_p.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonValue>
#include <QStringView>

namespace Tessera {

// Answers questions about a pass by looking up top-level members of its JSON object at call time
// and converting them to Qt types. The getters share the private object and do not change the JSON
// or cache results, so a repeated call parses again. Missing members, or ones of the wrong JSON
// type, turn into defaults such as an empty string, an empty list or an invalid colour rather than
// errors. The two logo texts also go through the translation table, which must therefore be set
// before they are asked for.
Pass::Pass(Type type, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<PassPrivate>(type))
{
}

Pass::~Pass() = default;

Pass::Type Pass::type() const
{
    return d->type;
}

// Reads the whole package again from the source device at each call; a pass without a device gives
// an empty array.
QByteArray Pass::rawData() const
{
    if (!d->sourceDevice)
        return QByteArray();
    // The position is saved and put back after reading, so that the call leaves the shared device
    // where it found it.
    const qint64 position = d->sourceDevice->pos();
    d->sourceDevice->seek(0);
    QByteArray data = d->sourceDevice->readAll();
    d->sourceDevice->seek(position);
    return data;
}

namespace {

// "rgb(r, g, b)" with 8-bit channels, or anything QColor knows by name or hex form.
QColor colorFromText(const QString &text)
{
    if (!text.startsWith(QLatin1String("rgb("), Qt::CaseInsensitive)) {
        QColor color;
        // Empty or unknown text leaves the colour invalid, which is also what an absent member
        // comes to.
        color.setNamedColor(text);
        return color;
    }
    // The last character is taken to be the closing parenthesis, unread.
    const QStringView inner = QStringView(text).mid(4, text.size() - 5);
    // For "rgb(10, 20, 30)" the inner text is "10, 20, 30", and the loop cuts it at the commas
    // into 10, 20 and 30.
    int channels[3];
    int start = 0;
    for (int i = 0; i < 3; ++i) {
        const int comma = int(inner.indexOf(QLatin1Char(','), start));
        // The first two parts must be followed by a comma and the third must not: "1,2" fails at
        // the second part, "1,2,3,4" at the third.
        if ((i < 2) != (comma >= 0))
            return QColor(); // not exactly three parts
        // A length of -1 takes the rest of the text, for the last part.
        const QStringView part = inner.mid(start, comma < 0 ? -1 : comma - start);
        bool ok = false;
        channels[i] = part.trimmed().toInt(&ok, 10);
        if (!ok)
            channels[i] = 0;
        if (channels[i] < 0 || channels[i] > 255)
            return QColor();
        start = comma + 1;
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
    return dateTimeFromIsoText(d->passJson.value(QLatin1String("expirationDate")).toString());
}

// Accepts the JSON boolean true as well as the string "true", in lower case; other values count as
// false.
bool Pass::isVoided() const
{
    const QJsonValue voided = d->passJson.value(QLatin1String("voided"));
    return voided.toBool(false) || voided.toString() == QLatin1String("true");
}

// Gives 500 when the member is absent or not an integer; hasMaximumDistance() tells that default
// from a written 500.
int Pass::maximumDistance() const
{
    return d->passJson.value(QLatin1String("maxDistance")).toInt(500);
}

bool Pass::hasMaximumDistance() const
{
    // Read when toInt() gives the number whatever its default: an integer within int's range.
    const QJsonValue value = d->passJson.value(QLatin1String("maxDistance"));
    // An absent member, a string or 12.5 gives back the two different defaults, 0 and 1, so the
    // comparison fails.
    return value.toInt(0) == value.toInt(1);
}

QDateTime Pass::relevantDate() const
{
    return dateTimeFromIsoText(d->passJson.value(QLatin1String("relevantDate")).toString());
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

// Falls back to the foreground colour when the label colour is absent or unreadable; the result is
// still invalid if that one is too.
QColor Pass::labelColor() const
{
    const QColor color = colorFromText(d->passJson.value(QLatin1String("labelColor")).toString());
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
    // Tolerant mode lets QUrl repair small mistakes, such as an unencoded space, instead of
    // rejecting the address.
    return QUrl(d->passJson.value(QLatin1String("webServiceURL")).toString(), QUrl::TolerantMode);
}

int Pass::formatVersion() const
{
    return d->passJson.value(QLatin1String("formatVersion")).toInt(0);
}

QString Pass::teamIdentifier() const
{
    return d->passJson.value(QLatin1String("teamIdentifier")).toString();
}

QUrl Pass::appLaunchUrl() const
{
    return d->url(QLatin1String("appLaunchURL"));
}

namespace {

// App Store identifiers are positive whole numbers; other elements are skipped.
QVector<qint64> storeIdentifiers(const QJsonValue &value)
{
    // A value that is not an array becomes an empty one, so the result is empty too.
    const QJsonArray array = value.toArray();
    QVector<qint64> identifiers;
    identifiers.reserve(array.size());
    for (const QJsonValue element : array) {
        // Elements that are not numbers become -1 and fail the test for a positive number.
        const double number = element.toDouble(-1);
        // Below 2^53, where doubles still hold every whole number.
        if (number > 0 && number < 9007199254740992.0 && number == double(qint64(number)))
            identifiers.append(qint64(number));
    }
    return identifiers;
}

bool isTrue(const QJsonValue &value)
{
    return value.toBool(false) || value.toString() == QLatin1String("true");
}

} // namespace

QVector<qint64> Pass::associatedStoreIdentifiers() const
{
    return storeIdentifiers(d->passJson.value(QLatin1String("associatedStoreIdentifiers")));
}

QVector<qint64> Pass::auxiliaryStoreIdentifiers() const
{
    return storeIdentifiers(d->passJson.value(QLatin1String("auxiliaryStoreIdentifiers")));
}

bool Pass::isSharingProhibited() const
{
    return isTrue(d->passJson.value(QLatin1String("sharingProhibited")));
}

bool Pass::suppressesStripShine() const
{
    return isTrue(d->passJson.value(QLatin1String("suppressStripShine")));
}

bool Pass::suppressesHeaderDarkening() const
{
    return isTrue(d->passJson.value(QLatin1String("suppressHeaderDarkening")));
}

bool Pass::usesAutomaticColors() const
{
    return isTrue(d->passJson.value(QLatin1String("useAutomaticColors")));
}

// Keeps the order of the array and skips elements that are not strings.
QStringList Pass::preferredStyleSchemes() const
{
    const QJsonArray array = d->passJson.value(QLatin1String("preferredStyleSchemes")).toArray();
    QStringList schemes;
    for (const QJsonValue element : array) {
        if (element.isString())
            schemes.append(element.toString());
    }
    return schemes;
}

QColor Pass::footerBackgroundColor() const
{
    return colorFromText(d->passJson.value(QLatin1String("footerBackgroundColor")).toString());
}

QString Pass::eventLogoText() const
{
    return d->translated(d->passJson.value(QLatin1String("eventLogoText")).toString());
}

QVariantMap Pass::userInfo() const
{
    return d->passJson.value(QLatin1String("userInfo")).toObject().toVariantMap();
}

QVariantList Pass::upcomingPassInformation() const
{
    return d->passJson.value(QLatin1String("upcomingPassInformation")).toArray().toVariantList();
}

// Appends the pass type identifier and serial number to the path of the web service: path "/api",
// type "pass.a" and serial "7" give "/api/v1/passes/pass.a/7". Without a valid service address the
// result is an empty URL.
QUrl Pass::passUpdateUrl() const
{
    QUrl url = webServiceUrl();
    if (!url.isValid())
        return QUrl();
    // The path is read and set in decoded form, so a percent sign in an identifier is encoded as a
    // literal character and not taken for the start of an escape.
    url.setPath(url.path(QUrl::FullyDecoded) + QLatin1String("/v1/passes/") + passTypeIdentifier()
                        + QLatin1Char('/') + serialNumber(),
                QUrl::DecodedMode);
    return url;
}

} // namespace Tessera
