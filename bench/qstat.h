#pragma once

#include <QStringList>

namespace benchmark {
class State;
}

// Times qstat (quakestat) with the given arguments, and with "-maxsim N" where
// the benchmark's argument N is above 0, and counts the servers of ours that
// it reports as answered. Skips where qstat is not installed.
void timeQstat(benchmark::State &state, QStringList arguments);
