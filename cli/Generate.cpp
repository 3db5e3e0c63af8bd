#include "Generate.h"

#include "Exception.h"
#include "NameCensus.h"
#include "SeededStream.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Cli {
using namespace Names;

namespace {

std::string LetterRange(std::size_t fewest, std::size_t most) {
    if (most == SIZE_MAX)
        return "at least " + std::to_string(fewest) + " letters";
    if (fewest == 0)
        return "at most " + std::to_string(most) + " letters";
    return "between " + std::to_string(fewest) + " and " + std::to_string(most) + " letters";
}

// A letter limit as the plan holds it; where a size is 32 bits (WebAssembly),
// one beyond that range is the largest, which no name reaches either.
std::size_t LetterBound(std::optional<std::uint64_t> bound, std::size_t none) {
    return bound ? static_cast<std::size_t>(std::min<std::uint64_t>(*bound, SIZE_MAX)) : none;
}

// "1 distinct name", "2 distinct names".
std::string Counted(std::uint64_t count, const std::string& what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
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
    throw RunError("--unique: remembering " + std::to_string(plan.count) + " names takes about " +
                   Figure(std::ceil(bytes / MiB)) + " MiB (about " + Figure(perName) +
                   " bytes a name), more than the " + Figure(MaxUniqueBytes / MiB) +
                   " MiB a run may use: ask for at most " +
                   Figure(std::floor(static_cast<double>(MaxUniqueBytes) / perName)));
}

void PlanTheSearch(Plan& plan) {
    const bool filtered = plan.LengthFiltered();
    if (!filtered && !plan.unique)
        return;
    const NameCensus census(plan.recipe);
    const std::string range = LetterRange(plan.fewestLetters, plan.mostLetters);
    const std::uint64_t available = census.Names(plan.fewestLetters, plan.mostLetters);
    if (available == 0)
        throw RunError("no name has " + range + " with these settings: their names have from " +
                       std::to_string(census.Shortest()) + " to " +
                       std::to_string(census.Longest()) + " letters");
    if (plan.count == 0)
        return;
    if (plan.unique && plan.count > available)
        throw RunError("--unique: these settings give " + Counted(available, "distinct name") +
                       (filtered ? " of " + range : std::string()) + ", fewer than the " +
                       std::to_string(plan.count) + " asked for");
    if (plan.unique)
        RefuseUnrememberable(plan, census);

    // The chance that a draw gives a name the run still takes, at its
    // hardest: for the last name of a --unique run, every other one taken.
    // (Above NameCensus::Many names, 2^64 of them make a lower bound.)
    double chance = census.Share(plan.fewestLetters, plan.mostLetters);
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
    auto index =
        std::make_shared<const NameIndex>(plan.recipe, plan.fewestLetters, plan.mostLetters);
    if (index->Numbered()) {
        plan.numbered = std::move(index);
        return;
    }
    const double draws = 1.0 / chance;
    throw RunError("too rare to find: " +
                   (draws < 1e18 ? "about 1 draw in " + Figure(draws)
                                 : "fewer than 1 draw in " + Figure(1e18)) +
                   " gives " + (plan.unique ? "a new name" : "a name") +
                   (filtered ? " of " + range : std::string()) + ", and the search stops after " +
                   std::to_string(MaxRejectedInARow) + " draws in a row without one");
}

// The names a --unique run has written, looked up by view: a name already
// written costs no copy.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

// Draws `count` names with `next(lines)` and writes each; flushes after each
// name when asked, and at the end.
template <class Next, class Write>
void WriteNames(std::uint64_t count, OutputBuffer& out, bool flushEachName, Next next,
                Write write) {
    NameLines lines;
    for (std::uint64_t done = 0; done < count; ++done) {
        next(done, lines);
        write(lines);
        if (flushEachName)
            out.Flush();
    }
    out.Flush();
}

// By chance: every name drawn in turn, those out of range or already
// written left out.
template <class Write>
void SearchAndWrite(const Plan& plan, OutputBuffer& out, bool flushEachName, Write write) {
    SeededStream stream(plan.seed);
    const bool filtered = plan.unique || plan.LengthFiltered();
    NameSet written;
    WriteNames(
        plan.count, out, flushEachName,
        [&](std::uint64_t done, NameLines& lines) {
            for (std::uint64_t rejectedInARow = 0;;) {
                DrawName(plan.recipe, stream, lines);
                if (!filtered)
                    return;
                const std::size_t letters = LetterCount(lines);
                if (letters >= plan.fewestLetters && letters <= plan.mostLetters &&
                    !(plan.unique && written.contains(lines.native.View()))) {
                    if (plan.unique)
                        written.emplace(lines.native.View());
                    return;
                }
                if (++rejectedInARow == MaxRejectedInARow)
                    throw RunError("gave up after " + std::to_string(MaxRejectedInARow) +
                                   " draws in a row without a name to write, " +
                                   std::to_string(done) + " of " + std::to_string(plan.count) +
                                   " written");
            }
        },
        write);
}

using Number = NameIndex::Number;

// A number below `n`, every one as likely: as many bits as n - 1 has, from
// as many draws of 31 bits as they take, drawn again when not below n.
Number NumberBelow(Number n, SeededStream& stream) {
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

struct NumberHash {
    std::size_t operator()(Number number) const {
        return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(number) ^
                                          static_cast<std::uint64_t>(number >> 64) *
                                              0x9E37'79B9'7F4A'7C15u);
    }
};

// By number: each name's number drawn among those in range; --unique deals
// them like a shuffled deck, remembering only the numbers that moved.
template <class Write>
void NumberAndWrite(const Plan& plan, OutputBuffer& out, bool flushEachName, Write write) {
    SeededStream stream(plan.seed);
    const NameIndex& index = *plan.numbered;
    const Number size = index.Size();
    std::unordered_map<Number, Number, NumberHash> moved;
    const auto at = [&](Number place) {
        const auto found = moved.find(place);
        return found == moved.end() ? place : found->second;
    };
    WriteNames(
        plan.count, out, flushEachName,
        [&](std::uint64_t done, NameLines& lines) {
            if (!plan.unique) {
                index.Spell(NumberBelow(size, stream), lines);
                return;
            }
            // Swap the card at `done` with one of those after it and deal it.
            const Number place = done + NumberBelow(size - done, stream);
            const Number number = at(place);
            if (place != done)
                moved[place] = at(done);
            moved.erase(done);
            index.Spell(number, lines);
        },
        write);
}

template <class Write>
void DrawAndWrite(const Plan& plan, OutputBuffer& out, bool flushEachName, Write write) {
    if (plan.numbered)
        NumberAndWrite(plan, out, flushEachName, write);
    else
        SearchAndWrite(plan, out, flushEachName, write);
}

} // namespace

double RememberedBytesPerName(const NameCensus& census) {
    return std::ceil(static_cast<double>(UniqueBytesPerName) + census.MeanBytes());
}

Plan MakePlan(const CliOptions& options, std::uint64_t seed) {
    Plan plan{
        .recipe = {.options = options.name},
        .format = options.format,
        .count = options.count,
        .seed = seed,
        .unique = options.unique,
        .fewestLetters = LetterBound(options.minLetters, 0),
        .mostLetters = LetterBound(options.maxLetters, SIZE_MAX),
        .numbered = nullptr,
    };
    try {
        plan.recipe.counts = ReadCounts(options.counts);
        RefuseOversizedName(plan.recipe.counts);
    } catch (const EConvertError& error) {
        throw UsageError("--" + std::string(error.Field()) + ": " + error.Message());
    } catch (const Exception& error) {
        throw UsageError(error.Message());
    }
    PlanTheSearch(plan);
    return plan;
}

void Generate(const Plan& plan, OutputBuffer& out, bool flushEachName) {
    // One loop for each format, its writer called directly.
    [&]<std::size_t... Index>(std::index_sequence<Index...>) {
        const auto run = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
            constexpr OutputFormat format = Formats[I];
            const NameOptions fields = plan.recipe.options;
            if (format.writeHeader != nullptr)
                format.writeHeader(out, fields);
            DrawAndWrite(plan, out, flushEachName,
                         [&](const NameLines& lines) { format.writeRecord(out, lines, fields); });
        };
        ((plan.format == Index ? run(std::integral_constant<std::size_t, Index>()) : void()), ...);
    }
    (std::make_index_sequence<Formats.size()>());
}

} // namespace Cli
