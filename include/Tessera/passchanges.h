// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASSCHANGES_H
#define TESSERA_PASSCHANGES_H

#include <Tessera/tessera_export.h>

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <memory>

namespace Tessera {

class Pass;
class PassChangesPrivate;
class PassFieldChangePrivate;

/**
 * One field in a comparison of two versions of a pass: a field whose value changed, that
 * was added, removed or moved to another group. Its values are text as a wallet shows them.
 * A cheap, implicitly shared value.
 */
class TESSERA_EXPORT PassFieldChange
{
    Q_GADGET
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString oldValue READ oldValue CONSTANT)
    Q_PROPERTY(QString newValue READ newValue CONSTANT)
    Q_PROPERTY(QString oldGroup READ oldGroup CONSTANT)
    Q_PROPERTY(QString newGroup READ newGroup CONSTANT)
    Q_PROPERTY(QString notification READ notification CONSTANT)

public:
    /** An empty change, of no key. */
    PassFieldChange();
    /** A copy that shares @p other's data. */
    PassFieldChange(const PassFieldChange &other);
    /** Takes @p other's data; @p other may then only be assigned to or destroyed. */
    PassFieldChange(PassFieldChange &&other) noexcept;
    ~PassFieldChange();
    /** Shares @p other's data. */
    PassFieldChange &operator=(const PassFieldChange &other);
    /** Takes @p other's data. */
    PassFieldChange &operator=(PassFieldChange &&other) noexcept;
    /** Exchanges this change with @p other; never fails. */
    void swap(PassFieldChange &other) noexcept { d.swap(other.d); }

    /** Whether every value is the same. */
    bool operator==(const PassFieldChange &other) const;
    /** Whether a value differs. */
    bool operator!=(const PassFieldChange &other) const { return !(*this == other); }

    /** The field's "key". */
    QString key() const;
    /** The new field's label; the old field's for a removed field. */
    QString label() const;
    /** The old field's Field::valueDisplayString(); empty for an added field. */
    QString oldValue() const;
    /** The new field's Field::valueDisplayString(); empty for a removed field. */
    QString newValue() const;
    /** The group the old field was in ("primaryFields"); empty for an added field. */
    QString oldGroup() const;
    /** The group the new field is in; empty for a removed field. */
    QString newGroup() const;
    /**
     * For a value change, the new field's "changeMessage" with "%@" replaced by newValue()
     * (Field::changeMessage()); empty when the new field has none, and for other changes.
     */
    QString notification() const;

private:
    friend class PassChangesPrivate;
    explicit PassFieldChange(std::shared_ptr<const PassFieldChangePrivate> data);
    std::shared_ptr<const PassFieldChangePrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(PassFieldChange &a, PassFieldChange &b) noexcept
{
    a.swap(b);
}

/**
 * What changed between two versions of a pass, as a wallet sees an update: the values of
 * its fields, its fields added and removed, its dates, whether it is voided, its locations
 * and its barcode messages. Values are compared, not the JSON they are written in: keys or
 * groups written in another order are no change.
 *
 * Fields are matched by "key" across all groups, "backFields" and "additionalInfoFields"
 * included. A field's value changed when its value or its display string differs. A field
 * found in another group is listed in movedFields(); a move alone is no value change, and a
 * field that moved with a new value is in both lists.
 *
 * A cheap, implicitly shared value that keeps no reference to either pass.
 */
class TESSERA_EXPORT PassChanges
{
    Q_GADGET
    Q_PROPERTY(bool isEmpty READ isEmpty CONSTANT)
    Q_PROPERTY(QVariantList changedFields READ changedFieldsVariant CONSTANT)
    Q_PROPERTY(QVariantList addedFields READ addedFieldsVariant CONSTANT)
    Q_PROPERTY(QVariantList removedFields READ removedFieldsVariant CONSTANT)
    Q_PROPERTY(QVariantList movedFields READ movedFieldsVariant CONSTANT)
    Q_PROPERTY(QStringList notifications READ notifications CONSTANT)
    Q_PROPERTY(bool relevantDatesChanged READ relevantDatesChanged CONSTANT)
    Q_PROPERTY(QDateTime oldRelevantDate READ oldRelevantDate CONSTANT)
    Q_PROPERTY(QDateTime newRelevantDate READ newRelevantDate CONSTANT)
    Q_PROPERTY(bool expirationDateChanged READ expirationDateChanged CONSTANT)
    Q_PROPERTY(QDateTime oldExpirationDate READ oldExpirationDate CONSTANT)
    Q_PROPERTY(QDateTime newExpirationDate READ newExpirationDate CONSTANT)
    Q_PROPERTY(bool voidedChanged READ voidedChanged CONSTANT)
    Q_PROPERTY(bool isVoided READ isVoided CONSTANT)
    Q_PROPERTY(bool locationsChanged READ locationsChanged CONSTANT)
    Q_PROPERTY(bool barcodeMessagesChanged READ barcodeMessagesChanged CONSTANT)
    Q_PROPERTY(QStringList oldBarcodeMessages READ oldBarcodeMessages CONSTANT)
    Q_PROPERTY(QStringList newBarcodeMessages READ newBarcodeMessages CONSTANT)

public:
    /** No changes: isEmpty(). */
    PassChanges();
    /** A copy that shares @p other's data. */
    PassChanges(const PassChanges &other);
    /** Takes @p other's data; @p other may then only be assigned to or destroyed. */
    PassChanges(PassChanges &&other) noexcept;
    ~PassChanges();
    /** Shares @p other's data. */
    PassChanges &operator=(const PassChanges &other);
    /** Takes @p other's data. */
    PassChanges &operator=(PassChanges &&other) noexcept;
    /** Exchanges these changes with @p other; never fails. */
    void swap(PassChanges &other) noexcept { d.swap(other.d); }

    /** Whether both list the same changes. */
    bool operator==(const PassChanges &other) const;
    /** Whether the changes differ. */
    bool operator!=(const PassChanges &other) const { return !(*this == other); }

    /** What changed from @p oldPass to @p newPass. */
    static PassChanges between(const Pass &oldPass, const Pass &newPass);

    /** Whether nothing that this class compares changed. */
    bool isEmpty() const;

    /** The fields whose value changed, in the new pass's order (Pass::fields()). */
    QVector<PassFieldChange> changedFields() const;
    /** The fields of the new pass that the old one lacks, in the new pass's order. */
    QVector<PassFieldChange> addedFields() const;
    /** The fields of the old pass that the new one lacks, in the old pass's order. */
    QVector<PassFieldChange> removedFields() const;
    /** The fields found in another group, in the new pass's order; values may be the same. */
    QVector<PassFieldChange> movedFields() const;

    /**
     * The texts a wallet shows for the update: the notification of each changed field whose
     * new field has a "changeMessage", in the order of changedFields(). A wallet notifies of
     * nothing else; the rest of this class tells what else changed.
     */
    QStringList notifications() const;

    /** Whether "relevantDate" or the "relevantDates" changed, compared as instants. */
    bool relevantDatesChanged() const;
    /** The old pass's Pass::relevantDate(). */
    QDateTime oldRelevantDate() const;
    /** The new pass's Pass::relevantDate(). */
    QDateTime newRelevantDate() const;

    /** Whether the "expirationDate" changed, compared as instants. */
    bool expirationDateChanged() const;
    /** The old pass's "expirationDate". */
    QDateTime oldExpirationDate() const;
    /** The new pass's "expirationDate". */
    QDateTime newExpirationDate() const;

    /** Whether "voided" changed. */
    bool voidedChanged() const;
    /** Whether the new pass is voided. */
    bool isVoided() const;

    /** Whether the "locations" changed: their number, coordinates or texts. */
    bool locationsChanged() const;

    /** Whether the messages of the barcodes changed (their number or a text). */
    bool barcodeMessagesChanged() const;
    /** The old pass's barcode messages, in order (Pass::barcodes()). */
    QStringList oldBarcodeMessages() const;
    /** The new pass's barcode messages, in order. */
    QStringList newBarcodeMessages() const;

private:
    QVariantList changedFieldsVariant() const;
    QVariantList addedFieldsVariant() const;
    QVariantList removedFieldsVariant() const;
    QVariantList movedFieldsVariant() const;

    friend class PassChangesPrivate;
    explicit PassChanges(std::shared_ptr<const PassChangesPrivate> data);
    std::shared_ptr<const PassChangesPrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(PassChanges &a, PassChanges &b) noexcept
{
    a.swap(b);
}

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::PassFieldChange, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Tessera::PassFieldChange)
Q_DECLARE_TYPEINFO(Tessera::PassChanges, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Tessera::PassChanges)

#endif
