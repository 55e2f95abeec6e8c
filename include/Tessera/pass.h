// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASS_H
#define TESSERA_PASS_H

#include <Tessera/barcode.h>
#include <Tessera/beacon.h>
#include <Tessera/field.h>
#include <Tessera/location.h>
#include <Tessera/relevantdate.h>
#include <Tessera/nfc.h>
#include <Tessera/semantictags.h>
#include <Tessera/tessera_export.h>

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVector>

#include <memory>

namespace Tessera {

class PassPrivate;

/**
 * One pass package (.pkpass), opened by fromFile() or fromData().
 *
 * The pass keeps its package open for its whole lifetime and reads everything
 * from it on demand. Use a pass from one thread at a time.
 */
class TESSERA_EXPORT Pass : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Type type READ type CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString organizationName READ organizationName CONSTANT)
    Q_PROPERTY(QString passTypeIdentifier READ passTypeIdentifier CONSTANT)
    Q_PROPERTY(QString serialNumber READ serialNumber CONSTANT)
    Q_PROPERTY(QDateTime expirationDate READ expirationDate CONSTANT)
    Q_PROPERTY(bool isVoided READ isVoided CONSTANT)
    Q_PROPERTY(QDateTime relevantDate READ relevantDate CONSTANT)
    Q_PROPERTY(QVariantList relevantDates READ relevantDatesVariant CONSTANT)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor CONSTANT)
    Q_PROPERTY(QColor foregroundColor READ foregroundColor CONSTANT)
    Q_PROPERTY(QString groupingIdentifier READ groupingIdentifier CONSTANT)
    Q_PROPERTY(QColor labelColor READ labelColor CONSTANT)
    Q_PROPERTY(QString logoText READ logoText CONSTANT)
    Q_PROPERTY(bool hasIcon READ hasIcon CONSTANT)
    Q_PROPERTY(bool hasLogo READ hasLogo CONSTANT)
    Q_PROPERTY(bool hasStrip READ hasStrip CONSTANT)
    Q_PROPERTY(bool hasBackground READ hasBackground CONSTANT)
    Q_PROPERTY(bool hasFooter READ hasFooter CONSTANT)
    Q_PROPERTY(bool hasThumbnail READ hasThumbnail CONSTANT)
    Q_PROPERTY(QVariantList barcodes READ barcodesVariant CONSTANT)
    Q_PROPERTY(QVariantList auxiliaryFields READ auxiliaryFieldsVariant CONSTANT)
    Q_PROPERTY(QVariantList backFields READ backFieldsVariant CONSTANT)
    Q_PROPERTY(QVariantList headerFields READ headerFieldsVariant CONSTANT)
    Q_PROPERTY(QVariantList primaryFields READ primaryFieldsVariant CONSTANT)
    Q_PROPERTY(QVariantList secondaryFields READ secondaryFieldsVariant CONSTANT)
    Q_PROPERTY(QVariantList locations READ locationsVariant CONSTANT)
    Q_PROPERTY(QVariantMap field READ fieldsVariantMap CONSTANT)
    Q_PROPERTY(int maximumDistance READ maximumDistance CONSTANT)
    Q_PROPERTY(int formatVersion READ formatVersion CONSTANT)
    Q_PROPERTY(QString teamIdentifier READ teamIdentifier CONSTANT)
    Q_PROPERTY(QUrl appLaunchUrl READ appLaunchUrl CONSTANT)
    Q_PROPERTY(QVariantList associatedStoreIdentifiers READ associatedStoreIdentifiersVariant CONSTANT)
    Q_PROPERTY(QVariantList auxiliaryStoreIdentifiers READ auxiliaryStoreIdentifiersVariant CONSTANT)
    Q_PROPERTY(bool isSharingProhibited READ isSharingProhibited CONSTANT)
    Q_PROPERTY(bool suppressesStripShine READ suppressesStripShine CONSTANT)
    Q_PROPERTY(bool suppressesHeaderDarkening READ suppressesHeaderDarkening CONSTANT)
    Q_PROPERTY(bool usesAutomaticColors READ usesAutomaticColors CONSTANT)
    Q_PROPERTY(QStringList preferredStyleSchemes READ preferredStyleSchemes CONSTANT)
    Q_PROPERTY(QColor footerBackgroundColor READ footerBackgroundColor CONSTANT)
    Q_PROPERTY(QString eventLogoText READ eventLogoText CONSTANT)
    Q_PROPERTY(QVariantMap userInfo READ userInfo CONSTANT)
    Q_PROPERTY(QVariantList upcomingPassInformation READ upcomingPassInformation CONSTANT)
    Q_PROPERTY(Tessera::Nfc nfc READ nfc CONSTANT)
    Q_PROPERTY(QVariantList beacons READ beaconsVariant CONSTANT)
    Q_PROPERTY(Tessera::SemanticTags semantics READ semantics CONSTANT)
    Q_PROPERTY(QUrl accessibilityUrl READ accessibilityUrl CONSTANT)
    Q_PROPERTY(QUrl addOnUrl READ addOnUrl CONSTANT)
    Q_PROPERTY(QUrl bagPolicyUrl READ bagPolicyUrl CONSTANT)
    Q_PROPERTY(QUrl changeSeatUrl READ changeSeatUrl CONSTANT)
    Q_PROPERTY(QUrl contactVenueWebsite READ contactVenueWebsite CONSTANT)
    Q_PROPERTY(QUrl directionsInformationUrl READ directionsInformationUrl CONSTANT)
    Q_PROPERTY(QUrl entertainmentUrl READ entertainmentUrl CONSTANT)
    Q_PROPERTY(QUrl managementUrl READ managementUrl CONSTANT)
    Q_PROPERTY(QUrl merchandiseUrl READ merchandiseUrl CONSTANT)
    Q_PROPERTY(QUrl orderFoodUrl READ orderFoodUrl CONSTANT)
    Q_PROPERTY(QUrl parkingInformationUrl READ parkingInformationUrl CONSTANT)
    Q_PROPERTY(QUrl purchaseAdditionalBaggageUrl READ purchaseAdditionalBaggageUrl CONSTANT)
    Q_PROPERTY(QUrl purchaseLoungeAccessUrl READ purchaseLoungeAccessUrl CONSTANT)
    Q_PROPERTY(QUrl purchaseParkingUrl READ purchaseParkingUrl CONSTANT)
    Q_PROPERTY(QUrl purchaseWifiUrl READ purchaseWifiUrl CONSTANT)
    Q_PROPERTY(QUrl registerServiceAnimalUrl READ registerServiceAnimalUrl CONSTANT)
    Q_PROPERTY(QUrl reportLostBagUrl READ reportLostBagUrl CONSTANT)
    Q_PROPERTY(QUrl requestWheelchairUrl READ requestWheelchairUrl CONSTANT)
    Q_PROPERTY(QUrl sellUrl READ sellUrl CONSTANT)
    Q_PROPERTY(QUrl transferUrl READ transferUrl CONSTANT)
    Q_PROPERTY(QUrl transitInformationUrl READ transitInformationUrl CONSTANT)
    Q_PROPERTY(QUrl transitProviderWebsiteUrl READ transitProviderWebsiteUrl CONSTANT)
    Q_PROPERTY(QUrl upgradeUrl READ upgradeUrl CONSTANT)
    Q_PROPERTY(QString contactVenueEmail READ contactVenueEmail CONSTANT)
    Q_PROPERTY(QString contactVenuePhoneNumber READ contactVenuePhoneNumber CONSTANT)
    Q_PROPERTY(QString transitProviderEmail READ transitProviderEmail CONSTANT)
    Q_PROPERTY(QString transitProviderPhoneNumber READ transitProviderPhoneNumber CONSTANT)
    Q_PROPERTY(QVariantList additionalInfoFields READ additionalInfoFieldsVariant CONSTANT)

public:
    /** The pass style, decided by the style key present in pass.json. */
    enum Type {
        BoardingPass,
        Coupon,
        EventTicket,
        Generic,
        StoreCard,
    };
    Q_ENUM(Type)

    /** Closes the package. */
    ~Pass() override;

    /**
     * Opens the package file @p fileName; null if it cannot be read as a pass, with a
     * warning in the "org.norvane.pkpass" log. PassReader tells why as data instead.
     */
    static Pass *fromFile(const QString &fileName, QObject *parent = nullptr);
    /** Opens a package held in memory; null if @p data is not a readable pass. */
    static Pass *fromData(const QByteArray &data, QObject *parent = nullptr);

    /** The style, from the first style key of pass.json. */
    Type type() const;
    /** The complete package bytes, read again at each call. */
    QByteArray rawData() const;

    /** The "description", for accessibility and search; not translated. */
    QString description() const;
    /** The "organizationName" of the issuer. */
    QString organizationName() const;
    /** The "passTypeIdentifier", the issuer's reverse-DNS name of the pass type. */
    QString passTypeIdentifier() const;
    /** The "serialNumber", unique within the pass type. */
    QString serialNumber() const;
    /**
     * The "expirationDate"; invalid when absent or not a date text as Field::value() reads
     * one. Field::dateTimeDisplayString() shows it as the fields show their dates.
     */
    QDateTime expirationDate() const;
    /** Whether "voided" is true. */
    bool isVoided() const;
    /** The "maxDistance" in metres within which the locations count; 500 when absent. */
    int maximumDistance() const;
    /**
     * Whether pass.json gives "maxDistance" as maximumDistance() reads it (an integer), rather
     * than maximumDistance() giving its default.
     */
    bool hasMaximumDistance() const;
    /**
     * The "relevantDate"; invalid when absent or not a date text as Field::value() reads one.
     * Field::dateTimeDisplayString() shows it as the fields show their dates.
     */
    QDateTime relevantDate() const;
    /**
     * The "relevantDates", the newer form of relevantDate(): dates and intervals in the order
     * given, elements that are not objects included as invalid ones.
     */
    QVector<RelevantDate> relevantDates() const;
    /** The "backgroundColor"; invalid when absent or unreadable. */
    QColor backgroundColor() const;
    /** The "foregroundColor", the colour of the field values; invalid when absent. */
    QColor foregroundColor() const;
    /** The "groupingIdentifier" that groups passes of one trip or event. */
    QString groupingIdentifier() const;
    /** The "labelColor", or foregroundColor() when it is absent. */
    QColor labelColor() const;
    /** The translated "logoText" shown beside the logo. */
    QString logoText() const;
    /** The credential for the pass's web service. Handle it as a secret. */
    QString authenticationToken() const;
    /** The "webServiceURL" of the issuer's update service; invalid when absent. */
    QUrl webServiceUrl() const;
    /** The address of this pass at its web service, built from webServiceUrl(). */
    QUrl passUpdateUrl() const;

    /** The "formatVersion" of pass.json; 1 for every pass this library opens. */
    int formatVersion() const;
    /** The "teamIdentifier" of the issuer's developer account, which signed the pass. */
    QString teamIdentifier() const;
    /** The "appLaunchURL" handed to the associated app when the pass opens it; invalid when absent. */
    QUrl appLaunchUrl() const;
    /** The "associatedStoreIdentifiers": App Store identifiers of the apps of the pass, first match first. */
    QVector<qint64> associatedStoreIdentifiers() const;
    /** The "auxiliaryStoreIdentifiers": further App Store identifiers, for poster event tickets. */
    QVector<qint64> auxiliaryStoreIdentifiers() const;
    /** Whether "sharingProhibited" is true: the pass should not be offered for sharing. */
    bool isSharingProhibited() const;
    /** Whether "suppressStripShine" is true: the strip image is shown without its gloss. */
    bool suppressesStripShine() const;
    /** Whether "suppressHeaderDarkening" is true: the header of a poster ticket keeps its colours. */
    bool suppressesHeaderDarkening() const;
    /** Whether "useAutomaticColors" is true: a poster ticket's colours are taken from its artwork. */
    bool usesAutomaticColors() const;
    /** The "preferredStyleSchemes" in order of preference, such as "posterEventTicket"; texts only. */
    QStringList preferredStyleSchemes() const;
    /** The "footerBackgroundColor" of a poster event ticket; invalid when absent or unreadable. */
    QColor footerBackgroundColor() const;
    /** The translated "eventLogoText" of a poster event ticket. */
    QString eventLogoText() const;
    /** The free-form "userInfo" object for the issuer's apps, converted from JSON; empty when absent. */
    QVariantMap userInfo() const;
    /** The "upcomingPassInformation" entries of a multi-event ticket, as converted JSON objects. */
    QVariantList upcomingPassInformation() const;
    /** The "accessibilityURL": a link to the accessibility information of the event or venue. Invalid when absent. */
    QUrl accessibilityUrl() const;
    /** The "addOnURL": a link to experiences that can be added to the ticket. Invalid when absent. */
    QUrl addOnUrl() const;
    /** The "bagPolicyURL": a link to the venue's bag policy. Invalid when absent. */
    QUrl bagPolicyUrl() const;
    /** The "changeSeatURL": a link to change the seat of a boarding pass. Invalid when absent. */
    QUrl changeSeatUrl() const;
    /** The "contactVenueWebsite": the venue's website. Invalid when absent. */
    QUrl contactVenueWebsite() const;
    /** The "directionsInformationURL": a link to directions to the venue. Invalid when absent. */
    QUrl directionsInformationUrl() const;
    /** The "entertainmentURL": a link to the on-board entertainment of a journey. Invalid when absent. */
    QUrl entertainmentUrl() const;
    /** The "managementURL": a link to manage the booking. Invalid when absent. */
    QUrl managementUrl() const;
    /** The "merchandiseURL": a link to buy merchandise for the event. Invalid when absent. */
    QUrl merchandiseUrl() const;
    /** The "orderFoodURL": a link to order food at the venue. Invalid when absent. */
    QUrl orderFoodUrl() const;
    /** The "parkingInformationURL": a link to parking information for the venue. Invalid when absent. */
    QUrl parkingInformationUrl() const;
    /** The "purchaseAdditionalBaggageURL": a link to buy additional baggage for the journey. Invalid when absent. */
    QUrl purchaseAdditionalBaggageUrl() const;
    /** The "purchaseLoungeAccessURL": a link to buy lounge access. Invalid when absent. */
    QUrl purchaseLoungeAccessUrl() const;
    /** The "purchaseParkingURL": a link to buy parking at the venue. Invalid when absent. */
    QUrl purchaseParkingUrl() const;
    /** The "purchaseWifiURL": a link to buy Wi-Fi on board. Invalid when absent. */
    QUrl purchaseWifiUrl() const;
    /** The "registerServiceAnimalURL": a link to register a service animal for the journey. Invalid when absent. */
    QUrl registerServiceAnimalUrl() const;
    /** The "reportLostBagURL": a link to report a lost bag. Invalid when absent. */
    QUrl reportLostBagUrl() const;
    /** The "requestWheelchairURL": a link to request wheelchair assistance. Invalid when absent. */
    QUrl requestWheelchairUrl() const;
    /** The "sellURL": a link to sell the ticket. Invalid when absent. */
    QUrl sellUrl() const;
    /** The "transferURL": a link to transfer the ticket to someone else. Invalid when absent. */
    QUrl transferUrl() const;
    /** The "transitInformationURL": a link to public transit to the venue. Invalid when absent. */
    QUrl transitInformationUrl() const;
    /** The "transitProviderWebsiteURL": the transit provider's website. Invalid when absent. */
    QUrl transitProviderWebsiteUrl() const;
    /** The "upgradeURL": a link to upgrade the booking. Invalid when absent. */
    QUrl upgradeUrl() const;
    /** The "contactVenueEmail": the venue's e-mail address. */
    QString contactVenueEmail() const;
    /** The "contactVenuePhoneNumber": the venue's telephone number. */
    QString contactVenuePhoneNumber() const;
    /** The "transitProviderEmail": the transit provider's e-mail address. */
    QString transitProviderEmail() const;
    /** The "transitProviderPhoneNumber": the transit provider's telephone number. */
    QString transitProviderPhoneNumber() const;

    /** The fields of the "auxiliaryFields" group of the style object. */
    QVector<Field> auxiliaryFields() const;
    /** The fields of the "backFields" group, shown on the back of the pass. */
    QVector<Field> backFields() const;
    /** The fields of the "headerFields" group, visible when passes are stacked. */
    QVector<Field> headerFields() const;
    /** The fields of the "primaryFields" group, the most prominent ones. */
    QVector<Field> primaryFields() const;
    /** The fields of the "secondaryFields" group. */
    QVector<Field> secondaryFields() const;
    /**
     * The fields of the "additionalInfoFields" group: details shown below a poster event
     * ticket rather than on its face.
     */
    QVector<Field> additionalInfoFields() const;
    /** The first field with @p key, searched group by group; Field() if there is none. */
    Field field(const QString &key) const;
    /** The fields of all groups, one group after another, "additionalInfoFields" last. */
    QVector<Field> fields() const;

    /** The "barcodes", or the single "barcode" of older passes when there are none. */
    QVector<Barcode> barcodes() const;
    /** The relevant "locations". */
    QVector<Location> locations() const;
    /** The relevant "beacons". */
    QVector<Beacon> beacons() const;
    /** The "nfc" payload; invalid when absent. */
    Nfc nfc() const;
    /** The pass's own "semantics"; each field has its own too (Field::semantics()). */
    SemanticTags semantics() const;

    /**
     * Whether the package holds an image named after @p baseName, in the language directory
     * chosen with the catalogue ("de.lproj") or in the root.
     */
    bool hasImage(const QString &baseName) const;
    /**
     * The image @p baseName for @p devicePixelRatio: the densest variant not above the
     * requested ratio, the plain file last; its device pixel ratio is the density found.
     * The language directory chosen with the catalogue is searched first, then the root.
     * A ratio of 0 counts as 1. Null if none is found or decodable.
     */
    QImage image(const QString &baseName, unsigned int devicePixelRatio) const;

    /** Whether the package has an icon image, hasImage("icon"). */
    bool hasIcon() const;
    /** Whether the package has a logo image. */
    bool hasLogo() const;
    /** Whether the package has a strip image. */
    bool hasStrip() const;
    /** Whether the package has a background image. */
    bool hasBackground() const;
    /** Whether the package has a footer image. */
    bool hasFooter() const;
    /** Whether the package has a thumbnail image. */
    bool hasThumbnail() const;
    /** image("icon", @p devicePixelRatio). */
    QImage icon(unsigned int devicePixelRatio) const;
    /** image("logo", @p devicePixelRatio). */
    QImage logo(unsigned int devicePixelRatio) const;
    /** image("strip", @p devicePixelRatio). */
    QImage strip(unsigned int devicePixelRatio) const;
    /** image("background", @p devicePixelRatio). */
    QImage background(unsigned int devicePixelRatio) const;
    /** image("footer", @p devicePixelRatio). */
    QImage footer(unsigned int devicePixelRatio) const;
    /** image("thumbnail", @p devicePixelRatio). */
    QImage thumbnail(unsigned int devicePixelRatio) const;

protected:
    /** A pass of @p type with no package; PassReader makes the real ones. */
    explicit Pass(Type type, QObject *parent = nullptr);

private:
    QVariantList auxiliaryFieldsVariant() const;
    QVariantList backFieldsVariant() const;
    QVariantList headerFieldsVariant() const;
    QVariantList primaryFieldsVariant() const;
    QVariantList secondaryFieldsVariant() const;
    QVariantList additionalInfoFieldsVariant() const;
    QVariantList barcodesVariant() const;
    QVariantList locationsVariant() const;
    QVariantList relevantDatesVariant() const;
    QVariantList beaconsVariant() const;
    QVariantList associatedStoreIdentifiersVariant() const;
    QVariantList auxiliaryStoreIdentifiersVariant() const;
    QVariantMap fieldsVariantMap() const;

    friend class PassPrivate;
    std::unique_ptr<PassPrivate> d;
};

} // namespace Tessera

#endif
