#pragma once

#include "random_source.h"

#include <array>

namespace vostal {

// The national lottery "6 из 39": a ticket marks six of the numbers 1 to 39.
inline constexpr int kLotteryHighest = 39;
inline constexpr int kLotteryPicks = 6;

// One number from 1 to 39, from one uniform draw in [0, 1).
int drawLotteryNumber(RandomSource& random);

// The quick pick: reseeds from the time of day, then draws six numbers, drawing
// again while a number repeats one already picked. Numbers in the order drawn.
std::array<int, kLotteryPicks> quickPick(RandomSource& random);

} // namespace vostal
