// The draws of a seeded run. This definition is a promise to users: the same
// seed gives the same names, byte for byte, on every platform and in every
// later version, so it uses only pieces the C++ standard specifies exactly.
//
//   engine:  std::mt19937_64 constructed from the 64-bit seed itself
//            (no seed sequence);
//   draw:    the engine's next 64-bit output shifted right by 33 bits, an
//            integer from 0 to 2^31 - 1, like the window's draws;
//   choice:  among n entries, the draw modulo n.
//
// One stream serves the whole run: names are drawn one after another, with
// no reseeding between them.
#pragma once

#include <cstdint>
#include <random>

class SeededStream final {
  public:
    explicit SeededStream(std::uint64_t seed) : engine_(seed) {}

    std::uint32_t Next() { return static_cast<std::uint32_t>(engine_() >> 33); }
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }

  private:
    std::mt19937_64 engine_;
};
