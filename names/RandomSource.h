#pragma once

#include <cstdint>
#include <random>

namespace Names {

// Where the composer's draws come from. Every draw is a non-negative integer
// below 2^31; a choice among n entries takes its remainder modulo n.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual void Reseed() = 0;
    virtual std::uint32_t Next() = 0;

    // A choice among n entries.
    virtual std::uint32_t Below(std::uint32_t n) { return Next() % n; }
};

// The program's own source. A fresh seed at every press, mixed from the
// system's entropy and a high-resolution clock, so that two quick presses
// with the same settings still give two different names.
class SystemRandomSource final : public RandomSource {
  public:
    void Reseed() override;
    std::uint32_t Next() override { return static_cast<std::uint32_t>(engine_() >> 1); }

  private:
    std::mt19937 engine_;
};

} // namespace Names
