#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

// Runs the benchmarks of a program that shows windows, on Qt's offscreen
// platform unless another is set. ready runs once the application stands and
// may refuse the run (false: it has said why).
inline int runWindowBenchmarks(int argc, char **argv, const std::function<bool()> &ready = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (ready && !ready())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
