// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_ALIGNEDTEXT_H
#define TESSERA_TOOL_ALIGNEDTEXT_H

#include "output.h"

#include <QString>
#include <QStringList>
#include <QVector>

/**
 * Text for a person to read, with labelled values that line up in one column: the output of
 * show and verify, and the help. Values go through printable(), so that what a package
 * says cannot act on the terminal.
 */
class AlignedText
{
public:
    /** Values start at @p valueColumn; @p lineBreaks says what becomes of breaks in them. */
    AlignedText(int valueColumn, LineBreaks lineBreaks);

    /**
     * @p label, indented by @p indent, then @p value at the value column (one space after a
     * longer label); further lines of the value line up under its first.
     */
    void row(const QString &label, const QString &value, int indent = 0);
    /** "NAME:" and @p value, as row() writes them. */
    void attribute(const QString &name, const QString &value);
    /** An empty line, then @p title. */
    void heading(const QString &title);
    /** @p text indented by two spaces per @p depth; its further lines two spaces deeper. */
    void item(const QString &text, int depth = 1);
    /** @p text as it is, one line; an empty line without it. */
    void line(const QString &text = QString());
    /**
     * Rows of cells in columns, as a list of passes shows them: each cell but the last of its
     * row padded to the widest of its column and two spaces; the last never padded.
     */
    void table(const QVector<QStringList> &rows);

    /** Everything written, each line ending in a line feed. */
    QString text() const { return m_text; }

private:
    QString m_text;
    int m_valueColumn;
    LineBreaks m_lineBreaks;
};

#endif
