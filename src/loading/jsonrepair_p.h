// SPDX-License-Identifier: MIT
#ifndef TESSERA_JSONREPAIR_P_H
#define TESSERA_JSONREPAIR_P_H

#include <QByteArray>

namespace Tessera {

/**
 * @p json with the trailing commas of hand-written pass.json files removed: first a comma
 * between an object's or array's closing bracket and the closing brace of the object
 * around it, then every comma outside strings that only white space separates from a
 * closing brace or bracket. The text ends at its first NUL byte. Meant for a document that
 * did not parse as it was.
 */
QByteArray withJsonSyntaxWorkarounds(const QByteArray &json);

/**
 * The offset of the first comment (a slash followed by a slash or an asterisk) outside
 * strings in @p json, or -1. JSON has no comments, but hand-written pass.json files carry
 * them; a reader can then say why the document does not parse.
 */
int jsonCommentOffset(const QByteArray &json);

} // namespace Tessera

#endif
