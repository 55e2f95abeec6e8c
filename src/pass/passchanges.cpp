// SPDX-License-Identifier: MIT
#include <Tessera/passchanges.h>

#include "pass/variantlist_p.h"

#include <Tessera/barcode.h>
#include <Tessera/field.h>
#include <Tessera/location.h>
#include <Tessera/pass.h>
#include <Tessera/relevantdate.h>

#include <QHash>

namespace Tessera {

// Compares two passes and holds the differences as a value that no longer depends on either pass.
// PassChanges::between() flattens the fields of both passes into lists, matches them by key and
// sorts them into changed, added, removed and moved entries, then compares dates, voided state,
// locations and barcode messages. The public classes are thin handles on const private objects, so
// copies share their data and need no locking or deep copy. The getters just hand out what
// between() stored.
class PassFieldChangePrivate
{
public:
    // Covers all seven members, so entries differ even if just the notification does. A member
    // added to the class must be added here, since comparing whole results relies on it.
    bool operator==(const PassFieldChangePrivate &other) const
    {
        return key == other.key && label == other.label && oldValue == other.oldValue
                && newValue == other.newValue && oldGroup == other.oldGroup
                && newGroup == other.newGroup && notification == other.notification;
    }

    QString key;
    // Label from the new pass, except in a removed entry, which has only the old field to take it
    // from.
    QString label;
    // Display text rather than the raw value; stays empty in an added entry.
    QString oldValue;
    // Stays empty in a removed entry.
    QString newValue;
    // Group name as in the JSON, such as "headerFields"; empty in an added entry.
    QString oldGroup;
    QString newGroup;
    // Filled only for entries in the changed list. A moved entry leaves it empty, even if the
    // value changed as well.
    QString notification;
};

class PassChangesPrivate
{
public:
    // Takes the data by value, so that a caller can pass a copy and go on using its own, or move
    // it in when done.
    static PassFieldChange fieldChange(PassFieldChangePrivate data)
    {
        return PassFieldChange(std::make_shared<const PassFieldChangePrivate>(std::move(data)));
    }

    static PassChanges create(std::shared_ptr<const PassChangesPrivate> data)
    {
        return PassChanges(std::move(data));
    }

    // Compares the stored old and new states as well as the flags, so two results without any
    // changes can still be unequal, for example if their expiration dates differ.
    bool operator==(const PassChangesPrivate &other) const
    {
        return changed == other.changed && added == other.added && removed == other.removed
                && moved == other.moved && relevantDatesChanged == other.relevantDatesChanged
                && oldRelevantDate == other.oldRelevantDate && newRelevantDate == other.newRelevantDate
                && expirationDateChanged == other.expirationDateChanged
                && oldExpirationDate == other.oldExpirationDate
                && newExpirationDate == other.newExpirationDate && voidedChanged == other.voidedChanged
                && isVoided == other.isVoided && locationsChanged == other.locationsChanged
                && oldBarcodeMessages == other.oldBarcodeMessages
                && newBarcodeMessages == other.newBarcodeMessages;
    }

    // Changed, added and moved entries follow the field order of the new pass, removed entries
    // that of the old one.
    QVector<PassFieldChange> changed;
    QVector<PassFieldChange> added;
    QVector<PassFieldChange> removed;
    QVector<PassFieldChange> moved;
    // Covers the single relevant date and the list of relevant dates, so it can be true while the
    // two dates below are equal.
    bool relevantDatesChanged = false;
    QDateTime oldRelevantDate;
    QDateTime newRelevantDate;
    bool expirationDateChanged = false;
    QDateTime oldExpirationDate;
    QDateTime newExpirationDate;
    bool voidedChanged = false;
    // State of the new pass, not a change. The old state follows from both flags: true here with
    // voidedChanged true means that the old pass was not voided.
    bool isVoided = false;
    bool locationsChanged = false;
    // The lists have no stored flag; barcodeMessagesChanged() compares them when asked.
    QStringList oldBarcodeMessages;
    QStringList newBarcodeMessages;
};

namespace {

struct GroupedField
{
    Field field;
    QString group;
};

// Every field of the pass with the name of its group, in the order of Pass::fields().
QVector<GroupedField> groupedFields(const Pass &pass)
{
    const std::pair<QLatin1String, QVector<Field>> groups[] = {
        { QLatin1String("headerFields"), pass.headerFields() },
        { QLatin1String("primaryFields"), pass.primaryFields() },
        { QLatin1String("secondaryFields"), pass.secondaryFields() },
        { QLatin1String("auxiliaryFields"), pass.auxiliaryFields() },
        { QLatin1String("backFields"), pass.backFields() },
        { QLatin1String("additionalInfoFields"), pass.additionalInfoFields() },
    };
    QVector<GroupedField> fields;
    for (const auto &group : groups) {
        for (const Field &field : group.second)
            fields.append({ field, group.first });
    }
    return fields;
}

// The first field of each key, as Pass::field() finds it.
QHash<QString, int> indexByKey(const QVector<GroupedField> &fields)
{
    QHash<QString, int> index;
    index.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        // insert() would replace an earlier entry, so the check keeps the lowest index: the keys
        // a, b, a give a at 0 and b at 1.
        if (!index.contains(fields.at(i).field.key()))
            index.insert(fields.at(i).field.key(), i);
    }
    return index;
}

// Takes the messages in barcode order, so a new order counts as a change, while a barcode that
// differs in something other than its message does not.
QStringList barcodeMessages(const Pass &pass)
{
    QStringList messages;
    const QVector<Barcode> barcodes = pass.barcodes();
    for (const Barcode &barcode : barcodes)
        messages.append(barcode.message());
    return messages;
}

// Instants, so that one time written with another offset is no change.
bool sameInstant(const QDateTime &a, const QDateTime &b)
{
    // A date gained or lost is a change; two invalid dates are the same.
    if (a.isValid() != b.isValid())
        return false;
    // Milliseconds since the epoch ignore the offset: 10:00+02:00 and 08:00Z on one day are equal.
    return !a.isValid() || a.toMSecsSinceEpoch() == b.toMSecsSinceEpoch();
}

} // namespace

// Points to an empty private object rather than to none, so the getters can use d without a check.
PassFieldChange::PassFieldChange()
    : d(std::make_shared<const PassFieldChangePrivate>())
{
}

PassFieldChange::PassFieldChange(std::shared_ptr<const PassFieldChangePrivate> data)
    : d(std::move(data))
{
}

PassFieldChange::PassFieldChange(const PassFieldChange &other) = default;
// Leaves the source without a private object, so its getters must not be called until it is
// assigned again.
PassFieldChange::PassFieldChange(PassFieldChange &&other) noexcept = default;
PassFieldChange::~PassFieldChange() = default;
PassFieldChange &PassFieldChange::operator=(const PassFieldChange &other) = default;
PassFieldChange &PassFieldChange::operator=(PassFieldChange &&other) noexcept = default;

bool PassFieldChange::operator==(const PassFieldChange &other) const
{
    // Copies share one object, so equal pointers settle the matter without comparing the members.
    return d == other.d || *d == *other.d;
}

QString PassFieldChange::key() const
{
    return d->key;
}

QString PassFieldChange::label() const
{
    return d->label;
}

QString PassFieldChange::oldValue() const
{
    return d->oldValue;
}

QString PassFieldChange::newValue() const
{
    return d->newValue;
}

QString PassFieldChange::oldGroup() const
{
    return d->oldGroup;
}

QString PassFieldChange::newGroup() const
{
    return d->newGroup;
}

QString PassFieldChange::notification() const
{
    return d->notification;
}

PassChanges::PassChanges()
    : d(std::make_shared<const PassChangesPrivate>())
{
}

PassChanges::PassChanges(std::shared_ptr<const PassChangesPrivate> data)
    : d(std::move(data))
{
}

PassChanges::PassChanges(const PassChanges &other) = default;
PassChanges::PassChanges(PassChanges &&other) noexcept = default;
PassChanges::~PassChanges() = default;
PassChanges &PassChanges::operator=(const PassChanges &other) = default;
PassChanges &PassChanges::operator=(PassChanges &&other) noexcept = default;

bool PassChanges::operator==(const PassChanges &other) const
{
    return d == other.d || *d == *other.d;
}

// The order of the arguments matters: swapping them turns added entries into removed ones and
// exchanges old and new values.
PassChanges PassChanges::between(const Pass &oldPass, const Pass &newPass)
{
    // Writable only while it is filled in here; the result returned at the end holds it as const.
    auto d = std::make_shared<PassChangesPrivate>();

    const QVector<GroupedField> oldFields = groupedFields(oldPass);
    const QVector<GroupedField> newFields = groupedFields(newPass);
    const QHash<QString, int> oldIndex = indexByKey(oldFields);
    const QHash<QString, int> newIndex = indexByKey(newFields);

    for (int i = 0; i < newFields.size(); ++i) {
        const GroupedField &now = newFields.at(i);
        const QString key = now.field.key();
        if (newIndex.value(key) != i)
            continue; // a second field of one key, which Pass::field() never finds
        PassFieldChangePrivate change;
        change.key = key;
        change.label = now.field.label();
        change.newValue = now.field.valueDisplayString();
        change.newGroup = now.group;
        const auto old = oldIndex.constFind(key);
        // A key unknown to the old pass gives an added entry and nothing else. Leaving the round
        // here also keeps the lookup result below from being dereferenced at the end of the hash.
        if (old == oldIndex.constEnd()) {
            d->added.append(PassChangesPrivate::fieldChange(std::move(change)));
            continue;
        }
        const GroupedField &before = oldFields.at(*old);
        change.oldValue = before.field.valueDisplayString();
        change.oldGroup = before.group;
        // Passes a copy, because the entry is still needed below. A field that went from
        // "headerFields" with A1 to "primaryFields" with B2 is listed as moved and as changed,
        // with both values in each entry.
        if (before.group != now.group)
            d->moved.append(PassChangesPrivate::fieldChange(change));
        // Both forms are compared because either can change alone: new formatting alters the text
        // of the same value, and rounding can hide a new value. In the second case the entry has
        // equal old and new texts.
        if (before.field.value() != now.field.value() || change.oldValue != change.newValue) {
            // The message comes from the new field and is set after the moved copy was taken, so
            // just the changed entry carries it.
            change.notification = now.field.changeMessage();
            d->changed.append(PassChangesPrivate::fieldChange(std::move(change)));
        }
    }
    for (int i = 0; i < oldFields.size(); ++i) {
        const GroupedField &before = oldFields.at(i);
        const QString key = before.field.key();
        // Skips repeated keys of the old pass, and keys the new pass still has, which the first
        // loop has dealt with.
        if (oldIndex.value(key) != i || newIndex.contains(key))
            continue;
        PassFieldChangePrivate change;
        change.key = key;
        change.label = before.field.label();
        change.oldValue = before.field.valueDisplayString();
        change.oldGroup = before.group;
        d->removed.append(PassChangesPrivate::fieldChange(std::move(change)));
    }

    d->oldRelevantDate = oldPass.relevantDate();
    d->newRelevantDate = newPass.relevantDate();
    // The single date is compared as an instant, the list with its own operator; a difference in
    // either sets the flag.
    d->relevantDatesChanged = !sameInstant(d->oldRelevantDate, d->newRelevantDate)
            || oldPass.relevantDates() != newPass.relevantDates();
    d->oldExpirationDate = oldPass.expirationDate();
    d->newExpirationDate = newPass.expirationDate();
    d->expirationDateChanged = !sameInstant(d->oldExpirationDate, d->newExpirationDate);
    d->isVoided = newPass.isVoided();
    d->voidedChanged = oldPass.isVoided() != newPass.isVoided();
    d->locationsChanged = oldPass.locations() != newPass.locations();
    d->oldBarcodeMessages = barcodeMessages(oldPass);
    d->newBarcodeMessages = barcodeMessages(newPass);
    return PassChangesPrivate::create(std::move(d));
}

// Looks at changes, not at states: comparing two voided passes that are otherwise alike gives an
// empty result although isVoided() is true. A default-constructed result is empty too.
bool PassChanges::isEmpty() const
{
    return d->changed.isEmpty() && d->added.isEmpty() && d->removed.isEmpty() && d->moved.isEmpty()
            && !d->relevantDatesChanged && !d->expirationDateChanged && !d->voidedChanged
            && !d->locationsChanged && !barcodeMessagesChanged();
}

QVector<PassFieldChange> PassChanges::changedFields() const
{
    return d->changed;
}

QVector<PassFieldChange> PassChanges::addedFields() const
{
    return d->added;
}

QVector<PassFieldChange> PassChanges::removedFields() const
{
    return d->removed;
}

QVector<PassFieldChange> PassChanges::movedFields() const
{
    return d->moved;
}

// Collects the messages of changed fields in list order, leaving out fields without one; equal
// messages are not merged.
QStringList PassChanges::notifications() const
{
    QStringList texts;
    for (const PassFieldChange &change : d->changed) {
        if (!change.notification().isEmpty())
            texts.append(change.notification());
    }
    return texts;
}

bool PassChanges::relevantDatesChanged() const
{
    return d->relevantDatesChanged;
}

// Stored by between() whether or not the date changed, so a valid date here is no sign of a
// change; relevantDatesChanged() tells.
QDateTime PassChanges::oldRelevantDate() const
{
    return d->oldRelevantDate;
}

QDateTime PassChanges::newRelevantDate() const
{
    return d->newRelevantDate;
}

bool PassChanges::expirationDateChanged() const
{
    return d->expirationDateChanged;
}

QDateTime PassChanges::oldExpirationDate() const
{
    return d->oldExpirationDate;
}

QDateTime PassChanges::newExpirationDate() const
{
    return d->newExpirationDate;
}

bool PassChanges::voidedChanged() const
{
    return d->voidedChanged;
}

bool PassChanges::isVoided() const
{
    return d->isVoided;
}

bool PassChanges::locationsChanged() const
{
    return d->locationsChanged;
}

bool PassChanges::barcodeMessagesChanged() const
{
    return d->oldBarcodeMessages != d->newBarcodeMessages;
}

QStringList PassChanges::oldBarcodeMessages() const
{
    return d->oldBarcodeMessages;
}

QStringList PassChanges::newBarcodeMessages() const
{
    return d->newBarcodeMessages;
}

// Hands out the same entries as changedFields(), as a variant list; the three methods below do so
// for the other lists.
QVariantList PassChanges::changedFieldsVariant() const
{
    return toVariantList(d->changed);
}

QVariantList PassChanges::addedFieldsVariant() const
{
    return toVariantList(d->added);
}

QVariantList PassChanges::removedFieldsVariant() const
{
    return toVariantList(d->removed);
}

QVariantList PassChanges::movedFieldsVariant() const
{
    return toVariantList(d->moved);
}

} // namespace Tessera
