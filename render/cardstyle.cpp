// SPDX-License-Identifier: MIT
#include "cardstyle_p.h"

#include "posterlayout_p.h"
#include "semanticboardinglayout_p.h"

#include <Tessera/pass.h>

#include <algorithm>

namespace Tessera {

namespace {

// The format knows four schemes; a longer list only repeats or names unknown ones.
constexpr int maxConsideredSchemes = 8;

// The scheme names of the classic layouts, indexed by Pass::Type.
const QLatin1String classicSchemes[] = {
    QLatin1String("boardingPass"), QLatin1String("coupon"),    QLatin1String("eventTicket"),
    QLatin1String("generic"),      QLatin1String("storeCard"),
};

} // namespace

CardStyle cardStyleOf(const Pass &pass)
{
    const QStringList schemes = pass.preferredStyleSchemes();
    const int considered = std::min(int(schemes.size()), maxConsideredSchemes);
    for (int i = 0; i < considered; ++i) {
        const QString &scheme = schemes.at(i);
        if (scheme == QLatin1String("posterEventTicket") && pass.type() == Pass::EventTicket
            && canDrawPoster(pass))
            return CardStyle::PosterEventTicket;
        if (scheme == QLatin1String("semanticBoardingPass") && pass.type() == Pass::BoardingPass
            && canDrawSemanticBoardingPass(pass))
            return CardStyle::SemanticBoardingPass;
        if (scheme == classicSchemes[pass.type()])
            return CardStyle::Classic;
    }
    return CardStyle::Classic;
}

QVector<Field> backFieldsOf(const Pass &pass)
{
    return pass.additionalInfoFields() + pass.backFields();
}

} // namespace Tessera
