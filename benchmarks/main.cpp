#include "benchdata.h"
#include "benchmarks.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);
    TesseraBench::setUpEnvironment();

    registerLoadingBenchmarks();
    registerScalingBenchmarks();
    registerReadingBenchmarks();
    registerVerificationBenchmarks();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
