// SPDX-License-Identifier: MIT
#include "benchdata.h"
#include "benchmarks.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

// Registers the rows and lets Google Benchmark run those the command line selects. The platform is
// chosen before QGuiApplication reads it, and the environment is set up before registration, which
// already loads packages. Unknown arguments end the program with 1.
int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Rendering rows need fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TesseraBench::setUpEnvironment();

    registerLoadingBenchmarks();
    registerScalingBenchmarks();
    registerReadingBenchmarks();
    registerRenderBenchmarks();
    registerVerificationBenchmarks();
    registerRepeatedKeyBenchmarks();
#ifdef TESSERA_BENCH_STORE
    registerStoreBenchmarks();
    registerUpdateBenchmarks();
#endif

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
