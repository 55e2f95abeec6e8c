#ifndef TESSERA_FIELD_H
#define TESSERA_FIELD_H

#include <Tessera/semantictags.h>
#include <Tessera/tessera_export.h>

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace Tessera {

class FieldPrivate;

/**
 * One labelled field of a pass: an element of one of its five field groups.
 *
 * A Field is a cheap, implicitly shared value. It shares its pass's translation catalogue,
 * so it answers the same after the pass is destroyed as while the pass lived.
 */
class TESSERA_EXPORT Field
{
    Q_GADGET
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QVariant value READ value CONSTANT)
    Q_PROPERTY(QString valueDisplayString READ valueDisplayString CONSTANT)
    Q_PROPERTY(QString changeMessage READ changeMessage CONSTANT)
    Q_PROPERTY(Qt::Alignment textAlignment READ textAlignment CONSTANT)
    Q_PROPERTY(int row READ row CONSTANT)
    Q_PROPERTY(QStringList dataDetectorTypes READ dataDetectorTypes CONSTANT)
    Q_PROPERTY(Tessera::SemanticTags semantics READ semantics CONSTANT)

public:
    /** An invalid field, as Pass::field() gives for a key that no field has. */
    Field();
    /** A copy that shares @p other's data. */
    Field(const Field &other);
    /** Takes @p other's data; @p other may then only be assigned to or destroyed. */
    Field(Field &&other) noexcept;
    ~Field();
    /** Shares @p other's data. */
    Field &operator=(const Field &other);
    /** Takes @p other's data. */
    Field &operator=(Field &&other) noexcept;
    /** Exchanges this field with @p other; never fails. */
    void swap(Field &other) noexcept { d.swap(other.d); }

    /** Whether two fields hold the same element of pass.json, translated the same way. */
    bool operator==(const Field &other) const;
    /** Whether the fields differ. */
    bool operator!=(const Field &other) const { return !(*this == other); }

    /** Whether this field came from a pass; a default-constructed field is not valid. */
    bool isValid() const;

    /** The field's "key", unique within its pass. */
    QString key() const;
    /** The translated "label"; empty when the field has none. */
    QString label() const;
    /**
     * The value: a QDateTime for an ISO 8601 text, otherwise the translated text
     * ("attributedValue" before "value"). Invalid for an invalid field.
     */
    QVariant value() const;
    /** The value as text to show: dates in the default locale by the field's styles. */
    QString valueDisplayString() const;
    /** The translated "changeMessage", with "%@" replaced by valueDisplayString(). */
    QString changeMessage() const;
    /** The "textAlignment", or the leading edge of the application's layout direction. */
    Qt::Alignment textAlignment() const;
    /** The "row" of an auxiliary field on a two-row layout: 0 or 1; 0 when absent or out of range. */
    int row() const;
    /**
     * The "dataDetectorTypes" of a back field, such as "PKDataDetectorTypePhoneNumber": what
     * in its text may be offered as a link. All four documented types when absent, none
     * for an empty list; unknown names are kept.
     */
    QStringList dataDetectorTypes() const;
    /** The field's own "semantics". */
    SemanticTags semantics() const;

private:
    friend class FieldPrivate;
    explicit Field(std::shared_ptr<const FieldPrivate> data);

    std::shared_ptr<const FieldPrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(Field &a, Field &b) noexcept
{
    a.swap(b);
}

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::Field, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Tessera::Field)

#endif
