// SPDX-License-Identifier: MIT
#ifndef TESSERA_CARDSTYLE_P_H
#define TESSERA_CARDSTYLE_P_H

#include <Tessera/field.h>

#include <QVector>

namespace Tessera {

class Pass;

// The layout a card is drawn in.
enum class CardStyle {
    Classic, // the style key's own layout
    PosterEventTicket, // artwork, event name, date and venue from the semantic tags
    SemanticBoardingPass, // airports, times, gate, seat and passenger from the semantic tags
};

// The first of the pass's "preferredStyleSchemes" that suits its style and whose keys it
// carries; Classic when none does or when the classic scheme comes first.
CardStyle cardStyleOf(const Pass &pass);

// The fields the back lists: the additional info first, then the back fields. Only poster
// tickets carry additional info, which stays readable when one is drawn classic.
QVector<Field> backFieldsOf(const Pass &pass);

} // namespace Tessera

#endif
