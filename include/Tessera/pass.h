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

class QIODevice;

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

    ~Pass() override;

    /** Opens the package file @p fileName; null if it cannot be read as a pass. */
    static Pass *fromFile(const QString &fileName, QObject *parent = nullptr);
    /** Opens a package held in memory; null if @p data is not a readable pass. */
    static Pass *fromData(const QByteArray &data, QObject *parent = nullptr);

    Type type() const;
    /** The complete package bytes, read again at each call. */
    QByteArray rawData() const;

    QString description() const;
    QString organizationName() const;
    QString passTypeIdentifier() const;
    QString serialNumber() const;
    QDateTime expirationDate() const;
    bool isVoided() const;
    int maximumDistance() const;
    QDateTime relevantDate() const;
    QColor backgroundColor() const;
    QColor foregroundColor() const;
    QString groupingIdentifier() const;
    QColor labelColor() const;
    QString logoText() const;
    /** The credential for the pass's web service. Handle it as a secret. */
    QString authenticationToken() const;
    QUrl webServiceUrl() const;
    /** The address of this pass at its web service, built from webServiceUrl(). */
    QUrl passUpdateUrl() const;

    QVector<Field> auxiliaryFields() const;
    QVector<Field> backFields() const;
    QVector<Field> headerFields() const;
    QVector<Field> primaryFields() const;
    QVector<Field> secondaryFields() const;
    /** The first field with @p key, searched group by group; Field() if there is none. */
    Field field(const QString &key) const;
    /** The fields of all five groups, one group after another. */
    QVector<Field> fields() const;

    QVector<Barcode> barcodes() const;
    QVector<Location> locations() const;

    /** Whether the package root holds an image named after @p baseName. */
    bool hasImage(const QString &baseName) const;
    /**
     * The image @p baseName for @p devicePixelRatio: the densest variant not above the
     * requested ratio, the plain file last. Null if none is found or decodable.
     */
    QImage image(const QString &baseName, unsigned int devicePixelRatio) const;

    bool hasIcon() const;
    bool hasLogo() const;
    bool hasStrip() const;
    bool hasBackground() const;
    bool hasFooter() const;
    bool hasThumbnail() const;
    QImage icon(unsigned int devicePixelRatio) const;
    QImage logo(unsigned int devicePixelRatio) const;
    QImage strip(unsigned int devicePixelRatio) const;
    QImage background(unsigned int devicePixelRatio) const;
    QImage footer(unsigned int devicePixelRatio) const;
    QImage thumbnail(unsigned int devicePixelRatio) const;

protected:
    explicit Pass(Type type, QObject *parent = nullptr);

private:
    static Pass *fromDevice(std::unique_ptr<QIODevice> &device, QObject *parent);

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
