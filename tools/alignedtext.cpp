// SPDX-License-Identifier: MIT
#include "alignedtext.h"

#include <QStringBuilder>

// Builds plain text in m_text, one call after another, with padding that lines up values and table
// columns. Values, items and cells go through printable() with the line-break choice given here;
// titles and plain lines are appended as they are. row() pads to the value column fixed at
// construction, whereas table() measures its own columns, and text() may be read at any point.
AlignedText::AlignedText(int valueColumn, LineBreaks lineBreaks)
    : m_valueColumn(valueColumn)
    , m_lineBreaks(lineBreaks)
{
}

void AlignedText::row(const QString &label, const QString &value, int indent)
{
    const QString head = QString(indent, QLatin1Char(' ')) % label;
    // With the value column at 24, a head of 10 characters is padded to 24, while one of 24 gets
    // column 25, so that a space still parts it from the value.
    const int column = head.size() < m_valueColumn ? m_valueColumn : int(head.size()) + 1;
    QString body = printable(value, m_lineBreaks);
    // Runs after printable(), because the line feeds left in its result are the ones to indent.
    body.replace(QLatin1Char('\n'), QLatin1Char('\n') % QString(column, QLatin1Char(' ')));
    m_text += head.leftJustified(column) % body % QLatin1Char('\n');
}

void AlignedText::attribute(const QString &name, const QString &value)
{
    row(name % QLatin1Char(':'), value);
}

void AlignedText::heading(const QString &title)
{
    m_text += QLatin1Char('\n') % title % QLatin1Char('\n');
}

void AlignedText::item(const QString &text, int depth)
{
    const QString indent(2 * depth, QLatin1Char(' '));
    QString body = printable(text, m_lineBreaks);
    body.replace(QLatin1Char('\n'), QLatin1Char('\n') % indent % QLatin1String("  "));
    m_text += indent % body % QLatin1Char('\n');
}

void AlignedText::line(const QString &text)
{
    m_text += text % QLatin1Char('\n');
}

void AlignedText::table(const QVector<QStringList> &rows)
{
    // Widths are known only once the last row is measured, so the printable cells are kept and
    // laid out in a second pass. Rows may differ in length.
    QVector<QStringList> shown;
    QVector<int> widths;
    for (const QStringList &row : rows) {
        QStringList cells;
        for (const QString &cell : row) {
            const int column = int(cells.size());
            cells.append(printable(cell, m_lineBreaks));
            if (widths.size() <= column)
                widths.append(0);
            widths[column] = qMax(widths.at(column), int(cells.constLast().size()));
        }
        shown.append(cells);
    }
    for (const QStringList &cells : shown) {
        QString text;
        for (int i = 0; i + 1 < cells.size(); ++i)
            text += cells.at(i).leftJustified(widths.at(i) + 2);
        if (!cells.isEmpty())
            text += cells.constLast();
        // An empty last cell leaves no padding behind.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        m_text += text % QLatin1Char('\n');
    }
}
