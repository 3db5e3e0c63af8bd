/*
 * Reseeds the Mersenne Twister engine from two entropy words and both 32-bit halves of the clock's
 * tick count, replacing its earlier state.
 */
#include "RandomSource.h"

#include <chrono>

namespace Names {

void SystemRandomSource::Reseed() {
    std::random_device entropy;
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seed{entropy(), entropy(), static_cast<std::uint32_t>(ticks),
                       static_cast<std::uint32_t>(ticks >> 32)};
    engine_.seed(seed);
}

} // namespace Names
