// SPDX-License-Identifier: MIT
#include "changelines_p.h"

#include <Tessera/passchanges.h>

#include <QStringBuilder>

namespace Tessera {

namespace ChangeLines {

namespace {

// Renders the differences between two versions of a pass as untranslated lines of text. describe()
// goes through the kinds of change in a fixed order, fields first, and appends a line for each;
// the small helpers before it settle how a time, a pair of values and a field's name are written.
// No difference gives an empty list.
QString timeText(const QDateTime &time)
{
    // An absent date is written out, so that a date that was removed reads "... -> none" instead
    // of ending in nothing.
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QStringLiteral("none");
}

QString fromTo(const QString &from, const QString &to)
{
    return from % QLatin1String(" -> ") % to;
}

// A field as a wallet's list names it: its label, or its key when it has none.
QString fieldName(const PassFieldChange &change)
{
    return change.label().isEmpty() ? change.key() : change.label();
}

} // namespace

QStringList describe(const PassChanges &changes)
{
    QStringList lines;
    for (const PassFieldChange &change : changes.changedFields())
        lines.append(fieldName(change) % QLatin1String(": ")
                     % fromTo(change.oldValue(), change.newValue()));
    for (const PassFieldChange &change : changes.addedFields())
        lines.append(QLatin1String("added ") % fieldName(change) % QLatin1String(": ")
                     % change.newValue());
    for (const PassFieldChange &change : changes.removedFields())
        lines.append(QLatin1String("removed ") % fieldName(change) % QLatin1String(": ")
                     % change.oldValue());
    // Shows the groups, not the values, since a move is a change of place.
    for (const PassFieldChange &change : changes.movedFields())
        lines.append(fieldName(change) % QLatin1String(" moved: ")
                     % fromTo(change.oldGroup(), change.newGroup()));
    if (changes.relevantDatesChanged())
        lines.append(QLatin1String("relevant date: ")
                     % fromTo(timeText(changes.oldRelevantDate()), timeText(changes.newRelevantDate())));
    if (changes.expirationDateChanged())
        lines.append(QLatin1String("expiration date: ")
                     % fromTo(timeText(changes.oldExpirationDate()),
                              timeText(changes.newExpirationDate())));
    // A flag that changed can only have flipped, so the new state alone tells the whole change.
    if (changes.voidedChanged())
        lines.append(changes.isVoided() ? QStringLiteral("now voided")
                                        : QStringLiteral("no longer voided"));
    if (changes.locationsChanged())
        lines.append(QStringLiteral("locations changed"));
    // An empty list joins to an empty string, so messages that are new leave the left side of the
    // arrow blank.
    if (changes.barcodeMessagesChanged())
        lines.append(QLatin1String("barcode messages: ")
                     % fromTo(changes.oldBarcodeMessages().join(QLatin1String(", ")),
                              changes.newBarcodeMessages().join(QLatin1String(", "))));
    return lines;
}

} // namespace ChangeLines

} // namespace Tessera
