#include "lottery.h"

#include <algorithm>
#include <cmath>

namespace vostal {

int drawLotteryNumber(RandomSource& random)
{
    // In double, so a draw just below 1 cannot round up to a 40th number.
    const double scaled = static_cast<double>(random.nextUniform()) * kLotteryHighest;
    return static_cast<int>(std::floor(scaled)) + 1;
}

std::array<int, kLotteryPicks> quickPick(RandomSource& random)
{
    random.reseedFromTimeOfDay();
    std::array<int, kLotteryPicks> picks{};
    for (int i = 0; i < kLotteryPicks; ++i) {
        const auto drawn = picks.begin() + i;
        int number = drawLotteryNumber(random);
        while (std::find(picks.begin(), drawn, number) != drawn)
            number = drawLotteryNumber(random);
        *drawn = number;
    }
    return picks;
}

} // namespace vostal
