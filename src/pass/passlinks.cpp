// SPDX-License-Identifier: MIT
#include <Tessera/pass.h>

#include "pass/pass_p.h"

// The links and contacts of a pass: the web addresses and telephone numbers shown in the
// event guide of a poster ticket or the details of a boarding pass.

namespace Tessera {

// Gives the web links of a pass as QUrl and its contact details as plain text. The link getters
// differ only in the key they pass to PassPrivate::url(), which reads the top level of pass.json,
// not the style object. Keys are case-sensitive and end in "URL" where the methods say "Url"; a
// misspelt key raises no error and simply gives an empty QUrl, the same as a pass without that
// link.
QUrl Pass::accessibilityUrl() const
{
    return d->url(QLatin1String("accessibilityURL"));
}

QUrl Pass::addOnUrl() const
{
    return d->url(QLatin1String("addOnURL"));
}

QUrl Pass::bagPolicyUrl() const
{
    return d->url(QLatin1String("bagPolicyURL"));
}

QUrl Pass::changeSeatUrl() const
{
    return d->url(QLatin1String("changeSeatURL"));
}

// Neither this key nor the method name has the URL ending that the other link getters use.
QUrl Pass::contactVenueWebsite() const
{
    return d->url(QLatin1String("contactVenueWebsite"));
}

QUrl Pass::directionsInformationUrl() const
{
    return d->url(QLatin1String("directionsInformationURL"));
}

QUrl Pass::entertainmentUrl() const
{
    return d->url(QLatin1String("entertainmentURL"));
}

QUrl Pass::managementUrl() const
{
    return d->url(QLatin1String("managementURL"));
}

QUrl Pass::merchandiseUrl() const
{
    return d->url(QLatin1String("merchandiseURL"));
}

QUrl Pass::orderFoodUrl() const
{
    return d->url(QLatin1String("orderFoodURL"));
}

QUrl Pass::parkingInformationUrl() const
{
    return d->url(QLatin1String("parkingInformationURL"));
}

QUrl Pass::purchaseAdditionalBaggageUrl() const
{
    return d->url(QLatin1String("purchaseAdditionalBaggageURL"));
}

QUrl Pass::purchaseLoungeAccessUrl() const
{
    return d->url(QLatin1String("purchaseLoungeAccessURL"));
}

QUrl Pass::purchaseParkingUrl() const
{
    return d->url(QLatin1String("purchaseParkingURL"));
}

QUrl Pass::purchaseWifiUrl() const
{
    return d->url(QLatin1String("purchaseWifiURL"));
}

QUrl Pass::registerServiceAnimalUrl() const
{
    return d->url(QLatin1String("registerServiceAnimalURL"));
}

QUrl Pass::reportLostBagUrl() const
{
    return d->url(QLatin1String("reportLostBagURL"));
}

QUrl Pass::requestWheelchairUrl() const
{
    return d->url(QLatin1String("requestWheelchairURL"));
}

QUrl Pass::sellUrl() const
{
    return d->url(QLatin1String("sellURL"));
}

QUrl Pass::transferUrl() const
{
    return d->url(QLatin1String("transferURL"));
}

QUrl Pass::transitInformationUrl() const
{
    return d->url(QLatin1String("transitInformationURL"));
}

// Unlike contactVenueWebsite, this key does end in "URL".
QUrl Pass::transitProviderWebsiteUrl() const
{
    return d->url(QLatin1String("transitProviderWebsiteURL"));
}

QUrl Pass::upgradeUrl() const
{
    return d->url(QLatin1String("upgradeURL"));
}

// The email and telephone getters return the text exactly as written: it is neither translated nor
// checked for form, and a missing or non-string member gives an empty string. Turning it into a
// mailto: or tel: link is left to the caller.
QString Pass::contactVenueEmail() const
{
    return d->passJson.value(QLatin1String("contactVenueEmail")).toString();
}

QString Pass::contactVenuePhoneNumber() const
{
    return d->passJson.value(QLatin1String("contactVenuePhoneNumber")).toString();
}

QString Pass::transitProviderEmail() const
{
    return d->passJson.value(QLatin1String("transitProviderEmail")).toString();
}

QString Pass::transitProviderPhoneNumber() const
{
    return d->passJson.value(QLatin1String("transitProviderPhoneNumber")).toString();
}

} // namespace Tessera
