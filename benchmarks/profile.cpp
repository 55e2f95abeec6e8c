// A plain loop for profilers: loads one package, or does the floor's work on it, a given
// number of times. Instruction counts from callgrind do not depend on what else runs on
// the machine, so two runs that differ only in the count give the cost of one load:
//
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null tessera_bench_profile load PKG 1
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null tessera_bench_profile load PKG 101
#include "benchdata.h"

#include <Tessera/pass.h>

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <memory>

using namespace TesseraBench;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4 || (arguments.at(1) != QLatin1String("load") && arguments.at(1) != QLatin1String("floor"))) {
        std::fprintf(stderr, "usage: %s load|floor PACKAGE COUNT\n", argv[0]);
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
