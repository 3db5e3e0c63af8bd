#pragma once

#include "RandomSource.h"

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

// A random source whose choices are given in advance. It records the size
// of every choice it was asked for, so tests can check the draw sequence.
class ScriptedRandom final : public Names::RandomSource {
  public:
    explicit ScriptedRandom(std::deque<std::uint32_t> choices) : choices_(std::move(choices)) {}

    void Reseed() override { ++reseeds; }
    std::uint32_t Next() override { throw std::logic_error("raw draws are not scripted"); }
    std::uint32_t Below(std::uint32_t n) override {
        moduli.push_back(n);
        if (choices_.empty())
            throw std::logic_error("more draws than scripted");
        const auto choice = choices_.front();
        choices_.pop_front();
        if (choice >= n)
            throw std::logic_error("scripted choice out of range");
        return choice;
    }
    // More choices, taken after those still waiting.
    void Script(const std::deque<std::uint32_t>& more) {
        choices_.insert(choices_.end(), more.begin(), more.end());
    }
    bool Exhausted() const { return choices_.empty(); }

    std::vector<std::uint32_t> moduli;
    int reseeds = 0;

  private:
    std::deque<std::uint32_t> choices_;
};
