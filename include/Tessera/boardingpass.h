// SPDX-License-Identifier: MIT
#ifndef TESSERA_BOARDINGPASS_H
#define TESSERA_BOARDINGPASS_H

#include <Tessera/pass.h>
#include <Tessera/tessera_export.h>

namespace Tessera {

/** A pass of the boarding-pass style; Pass::fromFile() and Pass::fromData() create it. */
class TESSERA_EXPORT BoardingPass : public Pass
{
    Q_OBJECT
    Q_PROPERTY(TransitType transitType READ transitType CONSTANT)

public:
    /** The "transitType" of the boarding pass. */
    enum TransitType {
        Air,
        Boat,
        Bus,
        Train,
        Generic,
    };
    Q_ENUM(TransitType)

    ~BoardingPass() override;

    /** The means of transport the pass is for; Generic when the pass names none or another. */
    TransitType transitType() const;

private:
    friend class PassPrivate;
    explicit BoardingPass(QObject *parent = nullptr);
};

} // namespace Tessera

#endif
