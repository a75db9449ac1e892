#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>

// A distinct address for each number: 10.0.0.0, 10.0.0.1, … 10.1.134.159.
inline QString numberedAddress(int number)
{
    return QStringLiteral("10.%1.%2.%3").arg(number >> 16).arg((number >> 8) & 0xFF).arg(number & 0xFF);
}

// Runs the benchmarks under an application of the type given, with a
// temporary folder for their files in dir.
template<typename Application>
int runBenchmarksWithFiles(int argc, char **argv, QTemporaryDir *&dir)
{
    Application application(argc, argv);
    QTemporaryDir files;
    dir = &files;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
