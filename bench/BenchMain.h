#pragma once

// What each benchmark's main does once its program is set up: run the cases the command
// line names, refusing options that no one knows.
#include <benchmark/benchmark.h>

inline int runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
