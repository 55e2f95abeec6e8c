// SPDX-License-Identifier: MIT
#ifndef TESSERA_CALENDAR_EVENTFINDER_P_H
#define TESSERA_CALENDAR_EVENTFINDER_P_H

#include <Tessera/passevent.h>

#include <QVector>

namespace Tessera {

class Pass;

// A pass may list any number of relevant dates; a calendar wants a handful.
constexpr int maxEventsPerPass = 32;
// Texts come from the package: a summary or a place is a line, a description a few.
constexpr int maxLineLength = 512;
constexpr int maxDescriptionLength = 4096;
// The relevant texts of the pass's locations that go into a description.
constexpr int maxRelevantTexts = 4;

/** The calendar events of @p pass, in the order PassCalendar documents; at most maxEventsPerPass. */
QVector<PassEvent> findPassEvents(const Pass &pass);

/**
 * @p text made fit for a calendar: line breaks become line feeds (or spaces when
 * @p multiLine is false), other control characters go, and it is cut to @p maxLength
 * characters without splitting a surrogate pair.
 */
QString calendarText(const QString &text, bool multiLine, int maxLength);

} // namespace Tessera

#endif
