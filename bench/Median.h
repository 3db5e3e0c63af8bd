#pragma once

#include <algorithm>
#include <vector>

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
