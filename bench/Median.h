#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

// KARVELUNE_BENCH_BRIEF=1 (as make test sets it): each benchmark takes one
// round on about a hundredth of its work, to show that it runs; its figures
// mean nothing, and no check of a number of rounds applies.
inline bool Brief() {
    static const bool brief = [] {
        const char* value = std::getenv("KARVELUNE_BENCH_BRIEF");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return brief;
}

// A benchmark's rounds: one when brief.
inline int RoundsOf(int rounds) {
    return Brief() ? 1 : rounds;
}

// The fewest rounds a benchmark of two sides gives its min and median from:
// 7, or the one round of a brief run.
inline int FewestRounds() {
    return Brief() ? 1 : 7;
}

// An amount of work (names, presses): a hundredth of it when brief, at
// least 1.
template <class Amount> Amount Work(Amount amount) {
    return Brief() ? std::max<Amount>(amount / 100, 1) : amount;
}

// The middle of the values, or the mean of the two middle ones.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The fastest of a benchmark's rounds and their median.
struct Rounds {
    std::vector<double> values;

    void Add(double value) { values.push_back(value); }
    double Min() const { return *std::min_element(values.begin(), values.end()); }
    double Middle() const { return Median(values); }
};

// The two sides of a round, the first of them changing from round to round,
// so that neither always runs on a machine the other has just warmed.
template <class First, class Second> void InTurn(int round, First&& first, Second&& second) {
    if (round % 2 == 0) {
        first();
        second();
    } else {
        second();
        first();
    }
}
