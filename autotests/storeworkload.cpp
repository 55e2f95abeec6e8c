// SPDX-License-Identifier: MIT
#include "storeworkload.h"

#include "packagebuilder.h"

#include <QJsonObject>
#include <QRandomGenerator>

namespace TesseraTest {

namespace {

// Derives repeatable test passes and change sequences from plain numbers, so that two processes
// given the same numbers arrive at the same content without exchanging it. The numbers go through
// mix() to one key, which sets both the size and the bytes of a payload, and packageOf() wraps
// that payload in a pass. In the replacement loop replaceStep() picks a step, replaceStepApplies()
// tells whether the state allows it and applyReplaceStep() moves the state on. That state belongs
// to the caller; nothing is kept here between calls.
QByteArray packageOf(const QString &serial, const QString &description, const QByteArray &payload)
{
    const QJsonObject passJson = passJsonOfStyle(
            QStringLiteral("generic"),
            QJsonObject{ { QStringLiteral("passTypeIdentifier"), workloadPassType() },
                         { QStringLiteral("serialNumber"), serial },
                         { QStringLiteral("teamIdentifier"), QStringLiteral("TESTTEAM01") },
                         { QStringLiteral("organizationName"), QStringLiteral("Store workload") },
                         { QStringLiteral("description"), description } });
    // Noise does not deflate: stored, it costs the builder nothing and the store its full size.
    return PackageBuilder()
            .addPassJson(passJson)
            .addFile(QStringLiteral("payload.bin"), payload, PackageBuilder::Stored)
            .build();
}

// Unsigned arithmetic wraps on overflow, so the same three numbers give the same result on every
// run. Their order counts.
quint32 mix(quint32 a, quint32 b, quint32 c)
{
    quint32 h = a * 0x9e3779b1u;
    h ^= b + 0x7f4a7c15u + (h << 6) + (h >> 2);
    h ^= c + 0x85ebca6bu + (h << 6) + (h >> 2);
    return h;
}

} // namespace

QString workloadPassType()
{
    return QStringLiteral("pass.org.tessera.workload");
}

QString replaceSerial(int pass)
{
    return QStringLiteral("replace-%1").arg(pass);
}

QByteArray replacePackage(quint32 seed, int pass, int version)
{
    const quint32 key = mix(seed, quint32(pass), quint32(version));
    // The remainder is 0 to 921599, so the size runs from 102400 to 1023999 bytes.
    const int size = 100 * 1024 + int(key % (900 * 1024));
    return packageOf(replaceSerial(pass), QStringLiteral("version %1").arg(version),
                     randomBytes(size, key));
}

ReplaceStep replaceStep(quint32 seed, int passCount, qint64 step)
{
    // The 64-bit step goes in as two halves, so that its upper bits count too.
    QRandomGenerator generator(mix(seed, quint32(step), quint32(step >> 32)));
    ReplaceStep result;
    // The passes take turns, and the version moves on after each full round: with 4 passes, step 9
    // is pass 1 in version 2, and step 12 is pass 0 in version 0 again. The pass count must not be
    // zero.
    result.pass = int(step % passCount);
    result.version = int((step / passCount) % 3);
    // Mostly replacements, as a wallet sees them; now and then the other two transactions.
    const quint32 roll = generator.bounded(20u);
    // Of the 20 equally likely rolls one removes, one restores and 18 add.
    result.kind = roll == 0 ? ReplaceStep::Remove
            : roll == 1     ? ReplaceStep::RestorePrevious
                            : ReplaceStep::Add;
    return result;
}

bool replaceStepApplies(const QVector<ReplaceState> &passes, const ReplaceStep &step)
{
    const ReplaceState &state = passes.at(step.pass);
    switch (step.kind) {
    case ReplaceStep::Add:
        return true;
    case ReplaceStep::Remove:
        return state.current >= 0;
    case ReplaceStep::RestorePrevious:
        return state.previous >= 0;
    }
    return false;
}

void applyReplaceStep(QVector<ReplaceState> &passes, const ReplaceStep &step)
{
    ReplaceState &state = passes[step.pass];
    switch (step.kind) {
    case ReplaceStep::Add:
        // Adding the current version again must leave the previous one alone, or a later
        // restoration would have nothing older to return to.
        if (state.current != step.version) {
            state.previous = state.current;
            state.current = step.version;
        }
        break;
    case ReplaceStep::Remove:
        // Both versions go, so a restoration right after a removal does not apply.
        state = ReplaceState();
        break;
    case ReplaceStep::RestorePrevious:
        if (state.previous >= 0) {
            state.current = state.previous;
            // There is one level of undo: from current 2 and previous 1 a restoration leaves 1 and
            // -1, and a second one changes nothing.
            state.previous = -1;
        }
        break;
    }
}

QString sharedSerial(int index)
{
    return QStringLiteral("shared-%1").arg(index);
}

QString ownSerial(int worker, int index)
{
    return QStringLiteral("worker-%1-%2").arg(worker).arg(index);
}

QByteArray addRemovePackage(int worker, int operation, const QString &serial)
{
    const quint32 key = mix(0x5eed0000u + quint32(worker), quint32(operation), 0);
    // Between 2048 and 32767 bytes, far smaller than the packages of the replacement loop.
    const int size = 2 * 1024 + int(key % (30 * 1024));
    return packageOf(serial, QStringLiteral("worker %1, operation %2").arg(worker).arg(operation),
                     randomBytes(size, key));
}

QString limitedSerial()
{
    return QStringLiteral("limited");
}

QByteArray limitedPackage(int version, int size)
{
    return packageOf(limitedSerial(), QStringLiteral("version %1").arg(version),
                     randomBytes(size, mix(0x1191fedu, quint32(version), quint32(size))));
}

} // namespace TesseraTest
