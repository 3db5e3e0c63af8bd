#include "Run.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Names {

namespace {

// "1 distinct name", "2 distinct names".
std::string Counted(std::uint64_t count, const std::string& what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// The letter range a run asks for, in its own figures (a plan may hold them
// narrowed to a size).
std::string LetterRange(const RunSettings& settings) {
    const std::uint64_t fewest = settings.minLetters.value_or(0);
    const std::uint64_t most = settings.maxLetters.value_or(UINT64_MAX);
    if (fewest == most)
        return "exactly " + Counted(most, "letter");
    if (most == UINT64_MAX)
        return "at least " + Counted(fewest, "letter");
    if (fewest == 0)
        return "at most " + Counted(most, "letter");
    return "between " + std::to_string(fewest) + " and " + Counted(most, "letter");
}

// A letter limit as the plan holds it; where a size is 32 bits (WebAssembly),
// one beyond that range is the largest, which no name reaches either.
std::size_t LetterBound(std::optional<std::uint64_t> bound, std::size_t none) {
    return bound ? static_cast<std::size_t>(std::min<std::uint64_t>(*bound, SIZE_MAX)) : none;
}

// A figure too large for a whole number, in the form 1.8e+21.
std::string Figure(double value) {
    if (value <= 1e18)
        return std::to_string(std::llround(value));
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.1e", value); // the program sets no locale
    return text.data();
}

void RefuseUnrememberable(const Plan& plan, const NameCensus& census) {
    const double perName = RememberedBytesPerName(census);
    const double bytes = perName * static_cast<double>(plan.count);
    if (bytes <= static_cast<double>(MaxUniqueBytes))
        return;
    constexpr double MiB = 1 << 20;
    throw Failure(Fault::TooMany, "unique",
                  "remembering " + std::to_string(plan.count) + " names takes about " +
                      Figure(std::ceil(bytes / MiB)) + " MiB (about " + Figure(perName) +
                      " bytes a name), more than the " + Figure(MaxUniqueBytes / MiB) +
                      " MiB a run may use: ask for at most " +
                      Figure(std::floor(static_cast<double>(MaxUniqueBytes) / perName)));
}

void PlanTheSearch(Plan& plan, const RunSettings& settings) {
    const bool filtered = plan.LengthFiltered();
    if (!filtered && !plan.unique)
        return;
    const NameCensus census(plan.recipe);
    const std::string range = LetterRange(settings);
    const std::uint64_t available = census.Names(plan.minLetters, plan.maxLetters);
    if (available == 0)
        throw Failure(Fault::NoSuchNames, {},
                      "no name has " + range + " with these settings: their names have " +
                          (census.Shortest() == census.Longest()
                               ? "exactly " + Counted(census.Longest(), "letter")
                               : "from " + std::to_string(census.Shortest()) + " to " +
                                     Counted(census.Longest(), "letter")));
    if (plan.count == 0)
        return;
    if (plan.unique && plan.count > available)
        throw Failure(Fault::NoSuchNames, "unique",
                      "these settings give " + Counted(available, "distinct name") +
                          (filtered ? " of " + range : std::string()) + ", fewer than the " +
                          std::to_string(plan.count) + " asked for");
    if (plan.unique)
        RefuseUnrememberable(plan, census);

    // The chance that a draw gives a name the run still takes, at its
    // hardest: for the last name of a --unique run, every other one taken.
    // (Above NameCensus::Many names, 2^64 of them make a lower bound.)
    double chance = census.Share(plan.minLetters, plan.maxLetters);
    if (plan.unique) {
        const double distinct =
            available == NameCensus::Many ? std::ldexp(1.0, 64) : static_cast<double>(available);
        chance *= 1.0 - static_cast<double>(plan.count - 1) / distinct;
    }
    // With 20 expected finds or more in the draws allowed, the search by
    // chance finds them (the chance that it gives up, e^-20 at this bound,
    // is taken).
    if (chance * static_cast<double>(MaxRejectedInARow) >= 20.0)
        return;
    auto index = std::make_shared<const NameIndex>(plan.recipe, plan.minLetters, plan.maxLetters);
    if (index->Numbered()) {
        plan.numbered = std::move(index);
        return;
    }
    const double draws = 1.0 / chance;
    throw Failure(Fault::NoSuchNames, {},
                  "too rare to find: " +
                      (draws < 1e18 ? "about 1 draw in " + Figure(draws)
                                    : "fewer than 1 draw in " + Figure(1e18)) +
                      " gives " + (plan.unique ? "a new name" : "a name") +
                      (filtered ? " of " + range : std::string()) +
                      ", and the search stops after " + std::to_string(MaxRejectedInARow) +
                      " draws in a row without one");
}

// A number below `n`, every one as likely: as many bits as n - 1 has, from
// as many draws of 31 bits as they take, drawn again when not below n.
NameIndex::Number NumberBelow(NameIndex::Number n, SeededStream& stream) {
    using Number = NameIndex::Number;
    int bits = 0;
    for (Number rest = n - 1; rest != 0; rest >>= 1)
        ++bits;
    const Number mask = bits == 128 ? NameNumbers::Most : (Number{1} << bits) - 1;
    for (;;) {
        Number number = 0;
        for (int got = 0; got < bits; got += 31)
            number = number << 31 | stream.Next();
        number &= mask;
        if (number < n)
            return number;
    }
}

} // namespace

std::uint64_t FreshSeed() {
    std::random_device entropy;
    return std::uint64_t{entropy()} << 32 | entropy();
}

double RememberedBytesPerName(const NameCensus& census) {
    return std::ceil(static_cast<double>(UniqueBytesPerName) + census.MeanBytes());
}

Plan MakePlan(const RunSettings& settings, std::uint64_t seed) {
    if (OverWordLimit(settings.recipe.counts))
        throw Failure(Fault::TooLong, {},
                      "these settings give names of more than " + std::to_string(MaxWordCount) +
                          " words, the most a name may hold");
    if (settings.minLetters && settings.maxLetters && *settings.minLetters > *settings.maxLetters)
        throw Failure(Fault::Inverted, {}, "min_letters is above max_letters");
    Plan plan{
        .recipe = settings.recipe,
        .count = settings.count,
        .seed = seed,
        .unique = settings.unique,
        .minLetters = LetterBound(settings.minLetters, 0),
        .maxLetters = LetterBound(settings.maxLetters, SIZE_MAX),
        .numbered = nullptr,
    };
    PlanTheSearch(plan, settings);
    return plan;
}

NameStream::NameStream(Plan plan)
    : plan_(std::move(plan)), stream_(plan_.seed),
      plain_(!plan_.numbered && !plan_.unique && !plan_.LengthFiltered()),
      inPlace_(plain_ ? InPlaceDraw::Of(plan_.recipe) : std::nullopt) {
    // The count is known: the set of the names given never grows.
    if (plan_.unique && !plan_.numbered)
        given_.Reserve(plan_.count);
}

std::size_t NameStream::NumberHash::operator()(Number number) const {
    return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(number) ^
                                      static_cast<std::uint64_t>(number >> 64) *
                                          0x9E37'79B9'7F4A'7C15u);
}

void NameStream::NextBySearch(NameLines& lines) {
    const auto drawAhead = [&] {
        DrawName(plan_.recipe, stream_, ahead_);
        aheadHash_ = given_.Prefetch(ahead_.name.View());
    };
    for (std::uint64_t rejectedInARow = 0;;) {
        std::uint64_t hash = 0;
        if (plan_.unique) {
            // The names are the stream's in the same order, one drawn ahead.
            if (!std::exchange(drawnAhead_, true))
                drawAhead();
            std::swap(lines, ahead_);
            hash = aheadHash_;
            drawAhead();
        } else {
            DrawName(plan_.recipe, stream_, lines);
        }
        const std::size_t letters = LetterCount(lines);
        if (letters >= plan_.minLetters && letters <= plan_.maxLetters &&
            (!plan_.unique || given_.Insert(lines.name.View(), hash)))
            return;
        if (++rejectedInARow == MaxRejectedInARow)
            throw Failure(Fault::GaveUp, {},
                          "gave up after " + std::to_string(MaxRejectedInARow) +
                              " draws in a row without a name to write, " + std::to_string(done_) +
                              " of " + std::to_string(plan_.count) + " written");
    }
}

void NameStream::NextByNumber(NameLines& lines) {
    const NameIndex& index = *plan_.numbered;
    const Number size = index.Size();
    if (!plan_.unique) {
        index.Spell(NumberBelow(size, stream_), lines);
        return;
    }
    const auto at = [&](Number place) {
        const auto found = moved_.find(place);
        return found == moved_.end() ? place : found->second;
    };
    // Swap the card at `done_` with one of those after it and deal it.
    const Number place = done_ + NumberBelow(size - done_, stream_);
    const Number number = at(place);
    if (place != done_)
        moved_[place] = at(done_);
    moved_.erase(done_);
    index.Spell(number, lines);
}

} // namespace Names
