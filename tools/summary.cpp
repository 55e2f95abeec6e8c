// SPDX-License-Identifier: MIT
#include "summary.h"

#include "alignedtext.h"
#include "imagenames.h"
#include "tooltexts.h"
#include "verifycommand.h"

#include <Tessera/boardingpass.h>
#include <Tessera/pass.h>

#include <QColor>
#include <QDateTime>
#include <QMetaEnum>
#include <QStringBuilder>
#include <QStringList>

#include <cmath>

namespace {

// The width of the attribute names, so that their values line up.
constexpr int attributeNameWidth = 22;

// The densities that pass designers supply; images are probed at these ratios.
constexpr unsigned int largestProbedRatio = 3;

// Only BoardingPass has a transit type, so the pass is cast to that class first. The cast gives
// null for the other styles, and these take the plain name from styleName().
QString passStyleName(const Tessera::Pass &pass)
{
    const auto *boardingPass = qobject_cast<const Tessera::BoardingPass *>(&pass);
    if (!boardingPass)
        return styleName(pass.type());
    // valueToKey() gives the enumerator as it is spelled in the code, so this part stays the same
    // in each language while the words around it are translated. A value outside the enum gives
    // null, which becomes empty text.
    const char *transit = QMetaEnum::fromType<Tessera::BoardingPass::TransitType>().valueToKey(
            boardingPass->transitType());
    return ToolTexts::translate("Summary", "boarding pass (transit type %1)").arg(QLatin1String(transit));
}

// Keeps an attribute's line in the summary when the pass has no value for it, so a reader sees
// that it is missing.
QString orNone(const QString &text)
{
    return text.isEmpty() ? ToolTexts::translate("Summary", "(none)") : text;
}

// Every date the way the pass's own date fields show, in local time, its zone named.
QString dateText(const QDateTime &dateTime)
{
    return dateTime.isValid() ? Tessera::Field::dateTimeDisplayString(
                   dateTime, Tessera::Field::FullDateStyle, Tessera::Field::LongDateStyle)
                              : ToolTexts::translate("Summary", "(none)");
}

// An invalid QColor means no colour is set; it is tested first because name() would still return a
// colour code for it. Valid colours are written as #rrggbb, without their alpha.
QString colorText(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexRgb) : ToolTexts::translate("Summary", "(none)");
}

// NaN marks a coordinate that is not known. Ten significant digits keep a position precise:
// 52.5200066 stays as it is, where the default of six would shorten it to 52.52.
QString coordinateText(double coordinate)
{
    return std::isnan(coordinate) ? QStringLiteral("?") : QString::number(coordinate, 'g', 10);
}

// An empty group writes nothing, not even its heading, so passSummary() can call this for each
// group without asking first.
void writeFields(AlignedText &out, const QString &title, const QVector<Tessera::Field> &fields)
{
    if (fields.isEmpty())
        return;
    out.heading(title);
    for (const Tessera::Field &field : fields) {
        const QString label = field.label();
        const QString display = field.valueDisplayString();
        // A field without a label shows its value alone, so that no line starts with a stray
        // colon.
        out.item(label.isEmpty() ? display : label % QLatin1String(": ") % display);
        if (!field.changeMessage().isEmpty())
            out.item(ToolTexts::translate("Summary", "change message: %1").arg(field.changeMessage()),
                     2);
    }
}

// Turns a tag's value into one line by its stored type, calling itself for the elements of lists
// and maps. QVariant::toString() alone would give empty text for a QVariantList or QVariantMap.
// Each level has its own separator: a list of the maps {a: 1, b: 2} and {a: 3} becomes "a=1 b=2;
// a=3".
QString tagText(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QDateTime:
        return dateText(value.toDateTime());
    case QMetaType::Bool:
        // toString() would give an untranslated "true" or "false".
        return value.toBool() ? ToolTexts::translate("Summary", "yes")
                              : ToolTexts::translate("Summary", "no");
    case QMetaType::QStringList:
        return value.toStringList().join(QLatin1String(", "));
    case QMetaType::QVariantList: {
        QStringList parts;
        const QVariantList list = value.toList();
        for (const QVariant &element : list)
            parts.append(tagText(element));
        return parts.join(QLatin1String("; "));
    }
    case QMetaType::QVariantMap: {
        QStringList parts;
        const QVariantMap map = value.toMap();
        // A QVariantMap runs in the order of its keys, so the same value gives the same text each
        // time.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts.append(it.key() % QLatin1Char('=') % tagText(it.value()));
        return parts.join(QLatin1Char(' '));
    }
    default:
        // Numbers and plain strings end here. A type that QVariant cannot convert to a string
        // gives empty text.
        return value.toString();
    }
}

// Tags are listed in key order under their untranslated keys. Without tags the section is left
// out, heading included.
void writeSemantics(AlignedText &out, const Tessera::SemanticTags &semantics)
{
    const QVariantMap tags = semantics.tags();
    if (tags.isEmpty())
        return;
    out.heading(ToolTexts::translate("Summary", "Semantic tags"));
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        out.item(it.key() % QLatin1String(": ") % tagText(it.value()));
}

void writeBarcodes(AlignedText &out, const QVector<Tessera::Barcode> &barcodes)
{
    if (barcodes.isEmpty())
        return;
    out.heading(ToolTexts::translate("Summary", "Barcodes"));
    const QMetaEnum formats = QMetaEnum::fromType<Tessera::Barcode::Format>();
    for (const Tessera::Barcode &barcode : barcodes) {
        // The line is built as "format, encoding: message", and the encoding is left out with its
        // comma when the barcode names none.
        QString format = QLatin1String(formats.valueToKey(barcode.format()));
        if (!barcode.messageEncoding().isEmpty())
            format += QLatin1String(", ") % barcode.messageEncoding();
        out.item(format % QLatin1String(": ") % barcode.message());
        if (!barcode.alternativeText().isEmpty())
            out.item(ToolTexts::translate("Summary", "alternative text: %1").arg(barcode.alternativeText()),
                     2);
    }
}

// Latitude and longitude are always written, with "?" for an unknown one, while an unknown
// altitude is left out. Latitude 52.5, longitude 13.4, altitude 35 and the text "Gate" give "52.5,
// 13.4, altitude 35 m: Gate" in English.
void writeLocations(AlignedText &out, const QVector<Tessera::Location> &locations)
{
    if (locations.isEmpty())
        return;
    out.heading(ToolTexts::translate("Summary", "Locations"));
    for (const Tessera::Location &location : locations) {
        QString text = coordinateText(location.latitude()) % QLatin1String(", ")
                % coordinateText(location.longitude());
        if (!std::isnan(location.altitude()))
            text += ToolTexts::translate("Summary", ", altitude %1 m")
                            .arg(coordinateText(location.altitude()));
        if (!location.relevantText().isEmpty())
            text += QLatin1String(": ") % location.relevantText();
        out.item(text);
    }
}

// The densities at which an image loads: the ratio the loader reports is the one it found.
QString imageDensities(const Tessera::Pass &pass, const QString &name)
{
    // Separates an image the pass does not have from one that it has but that fails to load, which
    // the last return reports.
    if (!pass.hasImage(name))
        return ToolTexts::translate("Summary", "none");
    QStringList densities;
    for (unsigned int ratio = 1; ratio <= largestProbedRatio; ++ratio) {
        const QImage image = pass.image(name, ratio);
        // A request may be answered with an image of another density. If ratio 3 comes back as an
        // image of ratio 2, it is not counted as 3x; the probe at 2 counts it. The image's ratio
        // is a floating-point number, hence the rounding.
        if (!image.isNull() && qRound(image.devicePixelRatio()) == int(ratio))
            densities.append(QString::number(ratio) % QLatin1Char('x'));
    }
    return densities.isEmpty() ? ToolTexts::translate("Summary", "present, but none loads")
                               : densities.join(QLatin1Char(' '));
}

} // namespace

// Everything goes into one AlignedText from top to bottom, so the order of the calls is the order
// of the output. The attributes come first and mostly keep their line when empty; the sections for
// fields, tags, barcodes and locations vanish when they have no entries.
QString passSummary(const Tessera::Pass &pass)
{
    // The longest English names, such as "Pass type identifier", have 20 characters, which fits
    // the width of 22. A longer name needs a larger constant.
    AlignedText out(attributeNameWidth, LineBreaks::Keep);
    out.attribute(ToolTexts::translate("Summary", "Style"), passStyleName(pass));
    out.attribute(ToolTexts::translate("Summary", "Organisation"), orNone(pass.organizationName()));
    out.attribute(ToolTexts::translate("Summary", "Description"), orNone(pass.description()));
    out.attribute(ToolTexts::translate("Summary", "Serial number"), orNone(pass.serialNumber()));
    out.attribute(ToolTexts::translate("Summary", "Pass type identifier"),
                  orNone(pass.passTypeIdentifier()));
    out.attribute(ToolTexts::translate("Summary", "Authentic"), authenticityText(pass));
    // Unlike its neighbours, this attribute is left out when empty.
    if (!pass.groupingIdentifier().isEmpty())
        out.attribute(ToolTexts::translate("Summary", "Grouping identifier"),
                      pass.groupingIdentifier());
    out.attribute(ToolTexts::translate("Summary", "Relevant date"), dateText(pass.relevantDate()));
    out.attribute(ToolTexts::translate("Summary", "Expiration date"), dateText(pass.expirationDate()));
    out.attribute(ToolTexts::translate("Summary", "Voided"),
                  pass.isVoided() ? ToolTexts::translate("Summary", "yes")
                                  : ToolTexts::translate("Summary", "no"));
    // The status line appears only for a pass that is no longer valid. Being voided takes
    // precedence over being expired, and a pass expires at the very moment of its date, since the
    // comparison includes equality. The validity test keeps a pass without an expiration date from
    // being compared with the current time. QDateTime compares instants, so differing time zones
    // do not matter.
    const QDateTime expiration = pass.expirationDate();
    if (pass.isVoided() || (expiration.isValid() && expiration <= QDateTime::currentDateTime()))
        out.attribute(ToolTexts::translate("Summary", "Status"),
                      pass.isVoided() ? ToolTexts::translate("Summary", "voided: no longer valid")
                                      : ToolTexts::translate("Summary", "expired: no longer valid"));
    out.attribute(ToolTexts::translate("Summary", "Background colour"),
                  colorText(pass.backgroundColor()));
    out.attribute(ToolTexts::translate("Summary", "Foreground colour"),
                  colorText(pass.foregroundColor()));
    out.attribute(ToolTexts::translate("Summary", "Label colour"), colorText(pass.labelColor()));
    out.attribute(ToolTexts::translate("Summary", "Logo text"), orNone(pass.logoText()));
    out.attribute(ToolTexts::translate("Summary", "Web service"),
                  orNone(pass.webServiceUrl().toString()));
    // A credential: tell whether there is one, never what it is.
    out.attribute(ToolTexts::translate("Summary", "Authentication token"),
                  pass.authenticationToken().isEmpty()
                          ? ToolTexts::translate("Summary", "not set")
                          : ToolTexts::translate("Summary", "set (not shown)"));

    writeFields(out, ToolTexts::translate("Summary", "Header fields"), pass.headerFields());
    writeFields(out, ToolTexts::translate("Summary", "Primary fields"), pass.primaryFields());
    writeFields(out, ToolTexts::translate("Summary", "Secondary fields"), pass.secondaryFields());
    writeFields(out, ToolTexts::translate("Summary", "Auxiliary fields"), pass.auxiliaryFields());
    writeFields(out, ToolTexts::translate("Summary", "Additional info fields"),
                pass.additionalInfoFields());
    writeFields(out, ToolTexts::translate("Summary", "Back fields"), pass.backFields());
    writeSemantics(out, pass.semantics());
    writeBarcodes(out, pass.barcodes());
    writeLocations(out, pass.locations());

    out.heading(ToolTexts::translate("Summary", "Images"));
    // Each known name gets a row, with "none" for an image the pass lacks, so this section is
    // always present.
    for (const QLatin1String &name : passImageNames)
        out.row(name + QLatin1Char(':'), imageDensities(pass, name), 2);

    return out.text();
}

// passStyleName() uses this for the styles other than boarding passes, whose transit type it adds
// itself. A new style needs a case here, or its name will be empty.
QString styleName(Tessera::Pass::Type type)
{
    switch (type) {
    case Tessera::Pass::BoardingPass:
        return ToolTexts::translate("Summary", "boarding pass");
    case Tessera::Pass::Coupon:
        return ToolTexts::translate("Summary", "coupon");
    case Tessera::Pass::EventTicket:
        return ToolTexts::translate("Summary", "event ticket");
    case Tessera::Pass::Generic:
        return ToolTexts::translate("Summary", "generic");
    case Tessera::Pass::StoreCard:
        return ToolTexts::translate("Summary", "store card");
    }
    // Reached only by a value that none of the cases handles.
    return QString();
}
