#pragma once

namespace vostal {

// The game's random numbers: the shop's offers and the lottery's quick pick.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseedFromTimeOfDay() = 0;
    // Uniform in [0, 1), single precision.
    virtual float nextUniform() = 0;
};

} // namespace vostal
