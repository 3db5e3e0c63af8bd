// A run of karvelune-names: its plan, checked before anything is drawn, and
// the loop that draws and writes the names.
#pragma once

#include "NameCensus.h"
#include "NameDraw.h"
#include "NameIndex.h"
#include "Options.h"
#include "Output.h"
#include "Writers.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace Cli {
using namespace Names;

// A run that cannot be done: exit status 1.
class RunError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A search for a name that passes the filters gives up after this many
// draws in a row that gave none, and a run whose chances make that likely
// is refused before it starts: nothing can hang.
inline constexpr std::uint64_t MaxRejectedInARow = 10'000'000;

// A --unique run remembers every name it writes: about this many bytes a
// name (measured: the set's node, its bucket and the name's allocation),
// besides the name's own bytes. A run whose names would need more than
// MaxUniqueBytes in all is refused before it starts.
inline constexpr std::uint64_t UniqueBytesPerName = 100;
inline constexpr std::uint64_t MaxUniqueBytes = std::uint64_t{2} << 30;

// What a --unique run counts for each name it remembers: UniqueBytesPerName
// and the average bytes of the census' names, rounded up.
double RememberedBytesPerName(const NameCensus& census);

struct Plan {
    NameRecipe recipe; // its options choose the records' fields too
    Format format = 0;
    std::uint64_t count = 1;
    std::uint64_t seed = 0;
    bool unique = false;
    std::size_t fewestLetters = 0;
    std::size_t mostLetters = SIZE_MAX;
    // Set when the names are too rare to find by chance (a narrow letter
    // range, or --unique asking for nearly every name there is): each name
    // is then drawn by its number among those in range.
    std::shared_ptr<const NameIndex> numbered;

    // Whether the letter count decides which names are kept.
    bool LengthFiltered() const { return fewestLetters > 0 || mostLetters < SIZE_MAX; }
};

// Reads the counts as the window does (UsageError with its message), applies
// the word limit (UsageError), and refuses at once (RunError) a run that asks
// for more distinct names than the settings give, for a length no name has,
// or for more names to remember than MaxUniqueBytes holds; a run whose names
// are too rare to find within MaxRejectedInARow draws draws them by number,
// and is refused only if they cannot be numbered.
Plan MakePlan(const CliOptions& options, std::uint64_t seed);

// Draws and writes the plan's names; flushes after each name when asked (a
// terminal), else only when the buffer is full and at the end.
void Generate(const Plan& plan, OutputBuffer& out, bool flushEachName);

} // namespace Cli
