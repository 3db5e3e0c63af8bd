#include "Generate.h"

#include "Exception.h"
#include "NameCensus.h"
#include "SeededStream.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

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

void RefuseImpossible(const Plan& plan) {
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
        throw RunError("--unique: these settings give " + std::to_string(available) +
                       " distinct names" + (filtered ? " of " + range : std::string()) +
                       ", fewer than the " + std::to_string(plan.count) + " asked for");

    // The chance that a draw gives a name the run still takes, at its
    // hardest: for the last name of a --unique run, every other one taken.
    double chance = census.Share(plan.fewestLetters, plan.mostLetters);
    if (plan.unique) {
        const double distinct =
            available == NameCensus::Many ? std::ldexp(1.0, 64) : static_cast<double>(available);
        chance *= 1.0 - static_cast<double>(plan.count - 1) / distinct;
    }
    // Fewer than 20 expected finds in the draws allowed: the search would
    // likely give up (the chance of that, e^-20 at this bound, is taken).
    if (chance * static_cast<double>(MaxRejectedInARow) < 20.0)
        throw RunError("too rare to find: about 1 draw in " +
                       std::to_string(std::llround(std::min(1.0 / chance, 1e18))) + " gives " +
                       (plan.unique ? "a new name" : "a name") +
                       (filtered ? " of " + range : std::string()) +
                       ", and the search stops after " + std::to_string(MaxRejectedInARow) +
                       " draws in a row without one");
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

template <class Write>
void DrawAndWrite(const Plan& plan, OutputBuffer& out, bool flushEachName, Write write) {
    SeededStream stream(plan.seed);
    NameLines lines;
    const bool filtered = plan.unique || plan.LengthFiltered();
    NameSet written;
    std::uint64_t rejectedInARow = 0;
    for (std::uint64_t done = 0; done < plan.count;) {
        DrawName(plan.recipe, stream, lines);
        if (filtered) {
            const std::size_t letters = LetterCount(lines);
            if (letters < plan.fewestLetters || letters > plan.mostLetters ||
                (plan.unique && written.contains(lines.native.View()))) {
                if (++rejectedInARow == MaxRejectedInARow)
                    throw RunError("gave up after " + std::to_string(MaxRejectedInARow) +
                                   " draws in a row without a name to write, " +
                                   std::to_string(done) + " of " + std::to_string(plan.count) +
                                   " written");
                continue;
            }
            rejectedInARow = 0;
            if (plan.unique)
                written.emplace(lines.native.View());
        }
        write(lines);
        ++done;
        if (flushEachName)
            out.Flush();
    }
    out.Flush();
}

} // namespace

Plan MakePlan(const CliOptions& options, std::uint64_t seed) {
    Plan plan{
        .recipe = {.fourtz = options.fourtz, .french = options.fields.french},
        .fields = options.fields,
        .format = options.format,
        .count = options.count,
        .seed = seed,
        .unique = options.unique,
        .fewestLetters = LetterBound(options.minLetters, 0),
        .mostLetters = LetterBound(options.maxLetters, SIZE_MAX),
    };
    try {
        plan.recipe.counts = ReadCounts(options.counts);
        RefuseOversizedName(plan.recipe.counts);
    } catch (const Exception& error) {
        throw UsageError(error.Message());
    }
    RefuseImpossible(plan);
    return plan;
}

void Generate(const Plan& plan, OutputBuffer& out, bool flushEachName) {
    const RecordFields fields = plan.fields;
    switch (plan.format) {
    case Format::Text:
        DrawAndWrite(plan, out, flushEachName,
                     [&](const NameLines& lines) { WriteText(out, lines, fields); });
        break;
    case Format::List:
        DrawAndWrite(plan, out, flushEachName,
                     [&](const NameLines& lines) { WriteList(out, lines); });
        break;
    case Format::Csv:
        WriteCsvHeader(out, fields);
        DrawAndWrite(plan, out, flushEachName,
                     [&](const NameLines& lines) { WriteCsv(out, lines, fields); });
        break;
    case Format::Jsonl:
        DrawAndWrite(plan, out, flushEachName,
                     [&](const NameLines& lines) { WriteJsonLine(out, lines, fields); });
        break;
    }
}
