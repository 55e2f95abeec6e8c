// SPDX-License-Identifier: MIT
#include "changesreport.h"

#include "alignedtext.h"
#include "tooltexts.h"

#include <Tessera/passchanges.h>

#include <QJsonArray>
#include <QMetaProperty>
#include <QStringBuilder>

namespace {

// The width of the keys and names, so that their values line up.
constexpr int nameWidth = 24;

// Converted to UTC first, so that two versions written with different offsets compare by eye:
// 2025-06-14T07:00:00+01:00 shows as 2025-06-14T06:00:00Z. An invalid time, which is how an absent
// date arrives here, becomes the translated "none".
QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODate)
                          : ToolTexts::translate("ChangesReport", "none");
}

QString fromTo(const QString &from, const QString &to)
{
    return from % QLatin1String(" -> ") % to;
}

class TextReport
{
public:
    TextReport()
        : m_out(nameWidth, LineBreaks::Keep)
    {
    }

    // The first title is written without the empty line that heading() puts before a title, so the
    // report does not start with a blank line. Later titles get it as a separator.
    void section(const QString &title)
    {
        if (m_empty)
            m_out.line(title);
        else
            m_out.heading(title);
        m_empty = false;
    }

    // Writes nothing for an empty list, not even the title, so changesText() can call it for each
    // kind of change in turn. The value function picks what a row shows; it is a plain function
    // pointer, so a lambda passed here cannot capture anything.
    void fields(const QString &title, const QVector<Tessera::PassFieldChange> &changes,
                QString (*value)(const Tessera::PassFieldChange &))
    {
        if (changes.isEmpty())
            return;
        section(title);
        for (const Tessera::PassFieldChange &change : changes) {
            m_out.row(change.key(), value(change), 2);
            // Indented deeper than the key at 2, so that the notification reads as belonging to
            // the field above it.
            if (!change.notification().isEmpty())
                m_out.row(ToolTexts::translate("ChangesReport", "notification"),
                          change.notification(), 4);
        }
    }

    AlignedText &out() { return m_out; }
    bool isEmpty() const { return m_empty; }

private:
    AlignedText m_out;
    bool m_empty = true;
};

// A gadget's properties as JSON: times in ISO 8601 or null, lists of gadgets as arrays.
QJsonObject gadgetToJson(const QMetaObject &meta, const void *gadget)
{
    QJsonObject object;
    // Starts at propertyOffset(), which leaves out properties inherited from a base gadget. A
    // property added to the gadget itself appears in the JSON without a change here.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const QVariant value = property.readOnGadget(gadget);
        QJsonValue json;
        if (value.userType() == QMetaType::QDateTime) {
            // A default QJsonValue is null, so the key stays in the object even when there is no
            // date.
            json = value.toDateTime().isValid()
                    ? QJsonValue(value.toDateTime().toUTC().toString(Qt::ISODate))
                    : QJsonValue();
        } else if (value.userType() == QMetaType::QStringList) {
            json = QJsonArray::fromStringList(value.toStringList());
        } else if (value.userType() == QMetaType::QVariantList) {
            // Elements of a variant list are read as PassFieldChange and converted by the same
            // function. A list property of another element type would need a branch of its own,
            // since value() gives a default-constructed change when it cannot convert.
            QJsonArray array;
            for (const QVariant &element : value.toList()) {
                const auto change = element.value<Tessera::PassFieldChange>();
                array.append(gadgetToJson(Tessera::PassFieldChange::staticMetaObject, &change));
            }
            json = array;
        } else {
            json = QJsonValue::fromVariant(value);
        }
        // The property names are the JSON keys, so renaming a property changes the output that
        // scripts read.
        object.insert(QString::fromLatin1(property.name()), json);
    }
    return object;
}

} // namespace

QString changesText(const Tessera::PassChanges &changes)
{
    using Change = Tessera::PassFieldChange;
    TextReport report;
    // Answers before any section is opened; the text is then this one line.
    if (changes.isEmpty()) {
        report.out().line(ToolTexts::translate("ChangesReport", "No changes"));
        return report.out().text();
    }
    // Changed and moved fields show both sides as "old -> new", added ones the new value and
    // removed ones the old, the only side that exists for them.
    report.fields(ToolTexts::translate("ChangesReport", "Changed fields"), changes.changedFields(),
                  [](const Change &c) { return fromTo(c.oldValue(), c.newValue()); });
    report.fields(ToolTexts::translate("ChangesReport", "Added fields"), changes.addedFields(),
                  [](const Change &c) { return c.newValue(); });
    report.fields(ToolTexts::translate("ChangesReport", "Removed fields"), changes.removedFields(),
                  [](const Change &c) { return c.oldValue(); });
    report.fields(ToolTexts::translate("ChangesReport", "Moved fields"), changes.movedFields(),
                  [](const Change &c) { return fromTo(c.oldGroup(), c.newGroup()); });

    // Decides whether the "Pass" section is opened at all, so that its title never stands without
    // a row. A further kind of change needs its test here as well as its row below.
    const bool pass = changes.relevantDatesChanged() || changes.expirationDateChanged()
            || changes.voidedChanged() || changes.locationsChanged()
            || changes.barcodeMessagesChanged();
    if (!pass)
        return report.out().text();
    report.section(ToolTexts::translate("ChangesReport", "Pass"));
    AlignedText &out = report.out();
    if (changes.relevantDatesChanged())
        out.row(ToolTexts::translate("ChangesReport", "relevant date"),
                fromTo(timeText(changes.oldRelevantDate()), timeText(changes.newRelevantDate())), 2);
    if (changes.expirationDateChanged())
        out.row(ToolTexts::translate("ChangesReport", "expiration date"),
                fromTo(timeText(changes.oldExpirationDate()), timeText(changes.newExpirationDate())),
                2);
    if (changes.voidedChanged())
        out.row(ToolTexts::translate("ChangesReport", "voided"),
                changes.isVoided() ? ToolTexts::translate("ChangesReport", "now voided")
                                   : ToolTexts::translate("ChangesReport", "no longer voided"),
                2);
    if (changes.locationsChanged())
        out.row(ToolTexts::translate("ChangesReport", "locations"),
                ToolTexts::translate("ChangesReport", "changed"), 2);
    if (changes.barcodeMessagesChanged())
        out.row(ToolTexts::translate("ChangesReport", "barcode messages"),
                fromTo(changes.oldBarcodeMessages().join(QLatin1String(", ")),
                       changes.newBarcodeMessages().join(QLatin1String(", "))),
                2);
    // out refers to the report's own AlignedText, so this holds the field sections written earlier
    // too.
    return out.text();
}

QJsonObject changesJson(const Tessera::PassChanges &changes)
{
    // The gadget is passed as an untyped pointer, so the meta object must be the one of the very
    // type pointed to.
    return gadgetToJson(Tessera::PassChanges::staticMetaObject, &changes);
}
