#pragma once

#include "core/random_source.h"

#include <cstdint>
#include <random>

namespace vostal::ui {

// The game's generator: a Mersenne twister reseeded from the time of day with
// sub-second resolution, so two quick reseeds still differ.
class SystemRandom final : public RandomSource {
public:
    SystemRandom();
    void reseedFromTimeOfDay() override;
    float nextUniform() override;

private:
    std::mt19937 engine_;
};

} // namespace vostal::ui
