#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace vostal {

// A fixed array indexed from Lo to Hi inclusive, so that code reads with the
// same indices as the game's tables (motherboards 1..17, monitors 0..12) and an
// index outside the table is caught instead of being undefined behaviour.
template <typename T, long Lo, long Hi>
class BoundedArray {
    static_assert(Lo <= Hi, "empty bounded array");

public:
    static constexpr long lower = Lo;
    static constexpr long upper = Hi;
    static constexpr std::size_t count = static_cast<std::size_t>(Hi - Lo + 1);

    T& operator[](long index) { return items_[offset(index)]; }
    const T& operator[](long index) const { return items_[offset(index)]; }

    static constexpr bool contains(long index) { return index >= Lo && index <= Hi; }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    bool operator==(const BoundedArray&) const = default;

private:
    static std::size_t offset(long index)
    {
        if (!contains(index))
            throw std::out_of_range("index " + std::to_string(index) + " outside " + std::to_string(Lo) + ".." +
                                    std::to_string(Hi));
        return static_cast<std::size_t>(index - Lo);
    }

    std::array<T, count> items_{};
};

} // namespace vostal
