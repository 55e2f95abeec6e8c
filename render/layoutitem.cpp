// SPDX-License-Identifier: MIT
#include "layoutitem_p.h"

namespace Tessera {

// A handle on one laid-out box, made from shared const data or from nothing. Each getter checks
// for data first, so a default-constructed item reports the Invalid kind, a null rectangle and
// empty strings instead of dereferencing null.
LayoutItem::LayoutItem() = default;
LayoutItem::LayoutItem(std::shared_ptr<const LayoutItemPrivate> data)
    : d(std::move(data))
{
}
LayoutItem::LayoutItem(const LayoutItem &other) = default;
LayoutItem::LayoutItem(LayoutItem &&other) noexcept = default;
LayoutItem::~LayoutItem() = default;
LayoutItem &LayoutItem::operator=(const LayoutItem &other) = default;
LayoutItem &LayoutItem::operator=(LayoutItem &&other) noexcept = default;

// Compares what the getters return, not the data pointers, so items from two separate layouts can
// be equal. Font, colour and image take no part.
bool LayoutItem::operator==(const LayoutItem &other) const
{
    return kind() == other.kind() && rect() == other.rect() && text() == other.text()
            && fieldKey() == other.fieldKey();
}

bool LayoutItem::isValid() const
{
    return d != nullptr;
}

LayoutItem::Kind LayoutItem::kind() const
{
    return d ? d->kind : Invalid;
}

QRectF LayoutItem::rect() const
{
    return d ? d->rect : QRectF();
}

QString LayoutItem::text() const
{
    return d ? d->text : QString();
}

QString LayoutItem::fieldKey() const
{
    return d ? d->fieldKey : QString();
}

} // namespace Tessera
