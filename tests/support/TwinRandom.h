#pragma once

#include "RandomSource.h"

#include <cstdint>
#include <random>

// A source that ignores reseeding: two made with the same seed draw the same
// sequence, so a test can hand one to the window and compose with the other,
// press for press, and expect exactly the window's lines.
class TwinRandom final : public Names::RandomSource {
  public:
    explicit TwinRandom(std::uint32_t seed) : engine_(seed) {}

    void Reseed() override {}
    std::uint32_t Next() override { return static_cast<std::uint32_t>(engine_() >> 1); }

  private:
    std::mt19937 engine_;
};
