// SPDX-License-Identifier: MIT
#include "loading/jsonrepair_p.h"

#include <QRegularExpression>
#include <QString>

namespace Tessera {

namespace {

bool isJsonWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Drops each comma outside strings that is followed, after optional white space, by a
// closing brace or bracket; the white space stays.
QByteArray withoutTrailingCommas(const QByteArray &json)
{
    QByteArray result;
    result.reserve(json.size());
    bool inString = false;
    for (int i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (inString) {
            // An escaped character is copied together with its backslash, so the quote in \" does
            // not end the string; a backslash as the last byte is copied alone.
            if (c == '\\' && i + 1 < json.size())
                result.append(c).append(json.at(++i));
            else
                result.append(c);
            if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == ',') {
            // The look-ahead leaves i on the comma, so later rounds copy the white space: "[1, ]"
            // becomes "[1 ]". In "[1,,]" only the second comma goes, as the first is followed by
            // another comma.
            int next = i + 1;
            while (next < json.size() && isJsonWhiteSpace(json.at(next)))
                ++next;
            if (next < json.size() && (json.at(next) == '}' || json.at(next) == ']'))
                continue;
        }
        result.append(c);
    }
    return result;
}

} // namespace

int jsonCommentOffset(const QByteArray &json)
{
    bool inString = false;
    // Stopping one byte early keeps the read at i + 1 in range; a comment opener takes two bytes,
    // so none is missed.
    for (int i = 0; i + 1 < json.size(); ++i) {
        const char c = json.at(i);
        if (inString) {
            // Steps over the escaped character, so in "a\"//b" the slashes still count as string
            // text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '/' && (json.at(i + 1) == '/' || json.at(i + 1) == '*')) {
            return i;
        }
    }
    return -1;
}

QByteArray withJsonSyntaxWorkarounds(const QByteArray &json)
{
    const QRegularExpression objectComma(QStringLiteral("\\}[\\s\\n]*,[\\s\\n]*\\}"));
    const QRegularExpression arrayComma(QStringLiteral("\\][\\s\\n]*,[\\s\\n]*\\}"));
    const int nul = int(json.indexOf('\0'));
    // Without a NUL the whole array is decoded; bytes that are not valid UTF-8 become replacement
    // characters.
    QString text = QString::fromUtf8(json.constData(), nul < 0 ? int(json.size()) : nul);
    text.replace(objectComma, QStringLiteral("}}"));
    text.replace(arrayComma, QStringLiteral("]}"));
    return withoutTrailingCommas(text.toUtf8());
}

} // namespace Tessera
