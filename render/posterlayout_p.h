// SPDX-License-Identifier: MIT
#ifndef TESSERA_POSTERLAYOUT_P_H
#define TESSERA_POSTERLAYOUT_P_H

#include <QtGlobal>

namespace Tessera {

class CardCanvas;
class Pass;

// Whether the event ticket carries what its poster shows: an event name and its artwork.
bool canDrawPoster(const Pass &pass);

// The poster's front: the artwork under the header, then the event's name, date and venue,
// the seat and the admission, then the barcode. Returns the bottom of what it placed.
qreal layOutPosterFront(const Pass &pass, CardCanvas &canvas);

} // namespace Tessera

#endif
