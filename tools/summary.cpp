// SPDX-License-Identifier: MIT
#include "summary.h"

#include "alignedtext.h"
#include "imagenames.h"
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

QString passStyleName(const Tessera::Pass &pass)
{
    const auto *boardingPass = qobject_cast<const Tessera::BoardingPass *>(&pass);
    if (!boardingPass)
        return styleName(pass.type());
    const char *transit = QMetaEnum::fromType<Tessera::BoardingPass::TransitType>().valueToKey(
            boardingPass->transitType());
    return QLatin1String("boarding pass (transit type ") % QLatin1String(transit) % QLatin1Char(')');
}

QString orNone(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("(none)") : text;
}

// Every date the way the pass's own date fields show, in local time, its zone named.
QString dateText(const QDateTime &dateTime)
{
    return dateTime.isValid() ? Tessera::Field::dateTimeDisplayString(
                   dateTime, Tessera::Field::FullDateStyle, Tessera::Field::LongDateStyle)
                              : QStringLiteral("(none)");
}

QString colorText(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexRgb) : QStringLiteral("(none)");
}

QString coordinateText(double coordinate)
{
    return std::isnan(coordinate) ? QStringLiteral("?") : QString::number(coordinate, 'g', 10);
}

void writeFields(AlignedText &out, const QString &title, const QVector<Tessera::Field> &fields)
{
    if (fields.isEmpty())
        return;
    out.heading(title);
    for (const Tessera::Field &field : fields) {
        const QString label = field.label();
        const QString display = field.valueDisplayString();
        out.item(label.isEmpty() ? display : label % QLatin1String(": ") % display);
        if (!field.changeMessage().isEmpty())
            out.item(QLatin1String("change message: ") % field.changeMessage(), 2);
    }
}

QString tagText(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QDateTime:
        return dateText(value.toDateTime());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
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
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts.append(it.key() % QLatin1Char('=') % tagText(it.value()));
        return parts.join(QLatin1Char(' '));
    }
    default:
        return value.toString();
    }
}

void writeSemantics(AlignedText &out, const Tessera::SemanticTags &semantics)
{
    const QVariantMap tags = semantics.tags();
    if (tags.isEmpty())
        return;
    out.heading(QStringLiteral("Semantic tags"));
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        out.item(it.key() % QLatin1String(": ") % tagText(it.value()));
}

void writeBarcodes(AlignedText &out, const QVector<Tessera::Barcode> &barcodes)
{
    if (barcodes.isEmpty())
        return;
    out.heading(QStringLiteral("Barcodes"));
    const QMetaEnum formats = QMetaEnum::fromType<Tessera::Barcode::Format>();
    for (const Tessera::Barcode &barcode : barcodes) {
        QString format = QLatin1String(formats.valueToKey(barcode.format()));
        if (!barcode.messageEncoding().isEmpty())
            format += QLatin1String(", ") % barcode.messageEncoding();
        out.item(format % QLatin1String(": ") % barcode.message());
        if (!barcode.alternativeText().isEmpty())
            out.item(QLatin1String("alternative text: ") % barcode.alternativeText(), 2);
    }
}

void writeLocations(AlignedText &out, const QVector<Tessera::Location> &locations)
{
    if (locations.isEmpty())
        return;
    out.heading(QStringLiteral("Locations"));
    for (const Tessera::Location &location : locations) {
        QString text = coordinateText(location.latitude()) % QLatin1String(", ")
                % coordinateText(location.longitude());
        if (!std::isnan(location.altitude()))
            text += QLatin1String(", altitude ") % coordinateText(location.altitude())
                    % QLatin1String(" m");
        if (!location.relevantText().isEmpty())
            text += QLatin1String(": ") % location.relevantText();
        out.item(text);
    }
}

// The densities at which an image loads: the ratio the loader reports is the one it found.
QString imageDensities(const Tessera::Pass &pass, const QString &name)
{
    if (!pass.hasImage(name))
        return QStringLiteral("none");
    QStringList densities;
    for (unsigned int ratio = 1; ratio <= largestProbedRatio; ++ratio) {
        const QImage image = pass.image(name, ratio);
        if (!image.isNull() && qRound(image.devicePixelRatio()) == int(ratio))
            densities.append(QString::number(ratio) % QLatin1Char('x'));
    }
    return densities.isEmpty() ? QStringLiteral("present, but none loads")
                               : densities.join(QLatin1Char(' '));
}

} // namespace

QString passSummary(const Tessera::Pass &pass)
{
    AlignedText out(attributeNameWidth, LineBreaks::Keep);
    out.attribute(QStringLiteral("Style"), passStyleName(pass));
    out.attribute(QStringLiteral("Organisation"), orNone(pass.organizationName()));
    out.attribute(QStringLiteral("Description"), orNone(pass.description()));
    out.attribute(QStringLiteral("Serial number"), orNone(pass.serialNumber()));
    out.attribute(QStringLiteral("Pass type identifier"), orNone(pass.passTypeIdentifier()));
    out.attribute(QStringLiteral("Authentic"), authenticityText(pass));
    if (!pass.groupingIdentifier().isEmpty())
        out.attribute(QStringLiteral("Grouping identifier"), pass.groupingIdentifier());
    out.attribute(QStringLiteral("Relevant date"), dateText(pass.relevantDate()));
    out.attribute(QStringLiteral("Expiration date"), dateText(pass.expirationDate()));
    out.attribute(QStringLiteral("Voided"),
                  pass.isVoided() ? QStringLiteral("yes") : QStringLiteral("no"));
    const QDateTime expiration = pass.expirationDate();
    if (pass.isVoided() || (expiration.isValid() && expiration <= QDateTime::currentDateTime()))
        out.attribute(QStringLiteral("Status"),
                      pass.isVoided() ? QStringLiteral("voided: no longer valid")
                                      : QStringLiteral("expired: no longer valid"));
    out.attribute(QStringLiteral("Background colour"), colorText(pass.backgroundColor()));
    out.attribute(QStringLiteral("Foreground colour"), colorText(pass.foregroundColor()));
    out.attribute(QStringLiteral("Label colour"), colorText(pass.labelColor()));
    out.attribute(QStringLiteral("Logo text"), orNone(pass.logoText()));
    out.attribute(QStringLiteral("Web service"), orNone(pass.webServiceUrl().toString()));
    // A credential: tell whether there is one, never what it is.
    out.attribute(QStringLiteral("Authentication token"),
                  pass.authenticationToken().isEmpty() ? QStringLiteral("not set")
                                                       : QStringLiteral("set (not shown)"));

    writeFields(out, QStringLiteral("Header fields"), pass.headerFields());
    writeFields(out, QStringLiteral("Primary fields"), pass.primaryFields());
    writeFields(out, QStringLiteral("Secondary fields"), pass.secondaryFields());
    writeFields(out, QStringLiteral("Auxiliary fields"), pass.auxiliaryFields());
    writeFields(out, QStringLiteral("Additional info fields"), pass.additionalInfoFields());
    writeFields(out, QStringLiteral("Back fields"), pass.backFields());
    writeSemantics(out, pass.semantics());
    writeBarcodes(out, pass.barcodes());
    writeLocations(out, pass.locations());

    out.heading(QStringLiteral("Images"));
    for (const QLatin1String &name : passImageNames)
        out.row(name + QLatin1Char(':'), imageDensities(pass, name), 2);

    return out.text();
}

QString styleName(Tessera::Pass::Type type)
{
    switch (type) {
    case Tessera::Pass::BoardingPass:
        return QStringLiteral("boarding pass");
    case Tessera::Pass::Coupon:
        return QStringLiteral("coupon");
    case Tessera::Pass::EventTicket:
        return QStringLiteral("event ticket");
    case Tessera::Pass::Generic:
        return QStringLiteral("generic");
    case Tessera::Pass::StoreCard:
        return QStringLiteral("store card");
    }
    return QString();
}
