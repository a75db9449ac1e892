#pragma once

#include <chrono>

// Questions to many servers go out in small bursts, one each tick, so that a
// long list is no flood: ping all's echoes, find servers' status queries.
inline constexpr int kSendsPerTick = 32;
inline constexpr std::chrono::milliseconds kPacingTick{1};
