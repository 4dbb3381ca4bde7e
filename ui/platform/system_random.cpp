#include "ui/platform/system_random.h"

#include <chrono>

namespace vostal::ui {

SystemRandom::SystemRandom()
{
    reseedFromTimeOfDay();
}

void SystemRandom::reseedFromTimeOfDay()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    std::seed_seq seed{static_cast<uint32_t>(micros), static_cast<uint32_t>(micros >> 32)};
    engine_.seed(seed);
}

float SystemRandom::nextUniform()
{
    // 24 random bits fill a float's mantissa exactly, so 1.0 is never returned.
    return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}

} // namespace vostal::ui
