// SPDX-License-Identifier: MIT
// A plain loop for profilers: loads one package, does the floor's work on it, or renders its
// card's front or back at ratio 2 or the rendering floor's work (the pass loaded once), a given
// number of times. Instruction counts from callgrind do not depend on what else runs on
// the machine, so two runs that differ only in the count give the cost of one load:
//
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null tessera_bench_profile load PKG 1
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null tessera_bench_profile load PKG 101
#include "benchdata.h"
#include "renderfloor.h"

#include <Tessera/pass.h>
#include <Tessera/passrenderer.h>

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

using namespace TesseraBench;

int main(int argc, char **argv)
{
    // Rendering needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QStringList modes = { QStringLiteral("load"), QStringLiteral("floor"),
                                QStringLiteral("front"), QStringLiteral("back"),
                                QStringLiteral("renderfloor") };
    if (arguments.size() != 4 || !modes.contains(arguments.at(1))) {
        std::fprintf(stderr, "usage: %s load|floor|front|back|renderfloor PACKAGE COUNT\n", argv[0]);
        return 2;
    }
    setUpEnvironment();
    QFile file(arguments.at(2));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments.at(2)));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const QByteArray catalogue = chosenCatalogue(bytes);
    const bool floor = arguments.at(1) == QLatin1String("floor");
    const int count = arguments.at(3).toInt();
    int failures = 0;
    if (arguments.at(1) == QLatin1String("front") || arguments.at(1) == QLatin1String("back")) {
        const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
        if (!pass)
            return 1;
        const auto side = arguments.at(1) == QLatin1String("front") ? Tessera::PassRenderer::Front
                                                                    : Tessera::PassRenderer::Back;
        for (int i = 0; i < count; ++i)
            failures += Tessera::PassRenderer(pass.get(), 2).toImage(side).isNull() ? 1 : 0;
        return failures == 0 ? 0 : 1;
    }
    if (arguments.at(1) == QLatin1String("renderfloor")) {
        const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
        if (!pass)
            return 1;
        for (int i = 0; i < count; ++i)
            renderFloor(*pass, 2);
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        if (floor) {
            failures += floorLoad(bytes, catalogue) ? 0 : 1;
        } else {
            const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromData(bytes));
            failures += pass ? 0 : 1;
        }
    }
    return failures == 0 ? 0 : 1;
}
