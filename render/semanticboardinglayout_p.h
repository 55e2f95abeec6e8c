// SPDX-License-Identifier: MIT
#ifndef TESSERA_SEMANTICBOARDINGLAYOUT_P_H
#define TESSERA_SEMANTICBOARDINGLAYOUT_P_H

#include <QtGlobal>

namespace Tessera {

class CardCanvas;
class Pass;

// Whether the boarding pass names both airports in its semantic tags.
bool canDrawSemanticBoardingPass(const Pass &pass);

// The front drawn from the semantic tags: the header, the flight and its day, both airports
// around the transit glyph, departure and arrival times, gate, boarding, seat and passenger,
// then the barcode. Returns the bottom of what it placed.
qreal layOutSemanticBoardingFront(const Pass &pass, CardCanvas &canvas);

} // namespace Tessera

#endif
