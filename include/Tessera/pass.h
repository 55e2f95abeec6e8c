#ifndef TESSERA_PASS_H
#define TESSERA_PASS_H

#include <Tessera/barcode.h>
#include <Tessera/field.h>
#include <Tessera/location.h>
#include <Tessera/tessera_export.h>

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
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
    Q_PROPERTY(QString teamIdentifier READ teamIdentifier CONSTANT)
    Q_PROPERTY(QDateTime expirationDate READ expirationDate CONSTANT)
    Q_PROPERTY(bool isVoided READ isVoided CONSTANT)
    Q_PROPERTY(QDateTime relevantDate READ relevantDate CONSTANT)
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
    /** The "teamIdentifier" of the developer team whose certificate signs the pass. */
    QString teamIdentifier() const;
    /** The "expirationDate"; invalid when absent or not ISO 8601. */
    QDateTime expirationDate() const;
    /** Whether "voided" is true. */
    bool isVoided() const;
    /** The "maxDistance" in metres within which the locations count; 500 when absent. */
    int maximumDistance() const;
    /** The "relevantDate"; invalid when absent or not ISO 8601. */
    QDateTime relevantDate() const;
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
    /** The first field with @p key, searched group by group; Field() if there is none. */
    Field field(const QString &key) const;
    /** The fields of all five groups, one group after another. */
    QVector<Field> fields() const;

    /** The "barcodes", or the single "barcode" of older passes when there are none. */
    QVector<Barcode> barcodes() const;
    /** The relevant "locations". */
    QVector<Location> locations() const;

    /** Whether the package root holds an image named after @p baseName. */
    bool hasImage(const QString &baseName) const;
    /**
     * The image @p baseName for @p devicePixelRatio: the densest variant not above the
     * requested ratio, the plain file last; its device pixel ratio is the density found.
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
    QVariantList barcodesVariant() const;
    QVariantList locationsVariant() const;
    QVariantMap fieldsVariantMap() const;

    friend class PassPrivate;
    std::unique_ptr<PassPrivate> d;
};

} // namespace Tessera

#endif
