// SPDX-License-Identifier: MIT
#ifndef TESSERA_TEST_STOREWORKLOAD_H
#define TESSERA_TEST_STOREWORKLOAD_H

#include <QByteArray>
#include <QString>
#include <QVector>

// What the store worker does and what the store must hold afterwards, shared by the worker
// (autotests/storeworker.cpp) and the test that kills it (autotests/tst_storecrash.cpp): the
// packages are rebuilt from their numbers, so the test knows every version's exact bytes.
namespace TesseraTest {

/** The "passTypeIdentifier" of every pass the worker stores. */
QString workloadPassType();

// The replacement loop: passes 0..count-1, each in versions 0, 1 and 2.

/** The "serialNumber" of pass @p pass of the replacement loop. */
QString replaceSerial(int pass);
/** Version @p version (0..2) of pass @p pass: a package of 100 KB to 1 MB, the same for the same seed. */
QByteArray replacePackage(quint32 seed, int pass, int version);

/** One change of the replacement loop. */
struct ReplaceStep
{
    enum Kind {
        Add, ///< adds the version: a new pass, a replacement, or nothing when it is stored already
        Remove, ///< removes the pass, when it is stored
        RestorePrevious, ///< undoes its last replacement, when it has a previous version
    };
    Kind kind = Add;
    int pass = 0;
    int version = 0;
};

/** Step number @p step of the replacement loop over @p passCount passes. */
ReplaceStep replaceStep(quint32 seed, int passCount, qint64 step);

/** What the store holds of one pass of the loop: version numbers, -1 for none. */
struct ReplaceState
{
    int current = -1;
    int previous = -1;
    bool operator==(const ReplaceState &other) const
    {
        return current == other.current && previous == other.previous;
    }
};

/** Applies @p step to @p passes as the store applies it. */
void applyReplaceStep(QVector<ReplaceState> &passes, const ReplaceStep &step);
/** Whether the store can carry out @p step on @p passes (a removal needs a pass, a restoration a previous version). */
bool replaceStepApplies(const QVector<ReplaceState> &passes, const ReplaceStep &step);

// Adding and removing from two processes at once.

/** The identities both workers use, and those only one of them uses. */
constexpr int sharedSerialCount = 6;
constexpr int ownSerialCount = 3;
/** "shared-N" or "worker-W-N". */
QString sharedSerial(int index);
QString ownSerial(int worker, int index);

/** The package worker @p worker adds at its operation @p operation under @p serial: bytes of its own. */
QByteArray addRemovePackage(int worker, int operation, const QString &serial);

// A replacement whose write fails.

/** The "serialNumber" of the pass that the limited worker replaces. */
QString limitedSerial();
/** Version @p version of that pass, of about @p size bytes. */
QByteArray limitedPackage(int version, int size);

} // namespace TesseraTest

#endif
