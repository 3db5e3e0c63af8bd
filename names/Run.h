// A run of names: its plan, checked before anything is drawn, and the stream
// that draws its names one after another. karvelune-names writes the names of
// a run; the C library hands them to its caller. Both take the same settings
// and seed to the same names and the same refusals.
#pragma once

#include "Fault.h"
#include "NameCensus.h"
#include "NameDraw.h"
#include "NameIndex.h"
#include "NameSet.h"
#include "Records.h"
#include "SeededStream.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Names {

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

// A seed from the system's entropy, for a run given none.
std::uint64_t FreshSeed();

// What a run that ran out of memory says.
inline constexpr std::string_view OutOfMemory = "out of memory";

// What a run asks for, its counts already read.
struct RunSettings {
    NameRecipe recipe; // its options choose the records' fields too
    std::uint64_t count = 1;
    bool unique = false;
    std::optional<std::uint64_t> minLetters, maxLetters; // none: no bound
};

struct Plan {
    NameRecipe recipe;
    std::uint64_t count = 1;
    std::uint64_t seed = 0;
    bool unique = false;
    std::size_t minLetters = 0;
    std::size_t maxLetters = SIZE_MAX;
    // Set when the names are too rare to find by chance (a narrow letter
    // range, or --unique asking for nearly every name there is): each name
    // is then drawn by its number among those in range.
    std::shared_ptr<const NameIndex> numbered;

    // Whether the letter count decides which names are kept.
    bool LengthFiltered() const { return minLetters > 0 || maxLetters < SIZE_MAX; }
};

// Refuses at once (Failure: TooLong, Inverted, NoSuchNames or TooMany) a name over the word
// limit, a least letter count above the most, a run that asks for more distinct names than the
// settings give, for a length no name has, or for more names to remember than MaxUniqueBytes holds.
// A run whose names are too rare to find within MaxRejectedInARow draws draws them by number, and
// is refused only if they cannot be numbered.
Plan MakePlan(const RunSettings& settings, std::uint64_t seed);

// The names of a plan, one after another: by chance, those out of range or
// already given left out, or by number.
class NameStream {
  public:
    explicit NameStream(Plan plan);

    // Draws the next name into `lines`; false once the plan's count is
    // reached. Throws Failure (GaveUp) when a search gives up (after
    // MaxRejectedInARow draws in a row without a name to give), and
    // std::bad_alloc.
    bool Next(NameLines& lines) {
        if (done_ == plan_.count)
            return false;
        if (plain_)
            DrawName(plan_.recipe, stream_, lines, plan_.recipe.options.letters);
        else if (plan_.numbered)
            NextByNumber(lines);
        else
            NextBySearch(lines);
        ++done_;
        return true;
    }

    // How its names are drawn straight where they are written
    // (WriteInPlace), for a run that gives every name it draws and whose
    // names all hold a word; none for any other.
    const std::optional<InPlaceDraw>& InPlace() const { return inPlace_; }

    // Writes the records of the next names into out[0 .. size), each the
    // name drawn in place between the sides of `frame` (a framed
    // RecordFrame), while the most one record may take still fits and the
    // plan's count is not reached. Needs InPlace(). Returns the bytes
    // written; those past them inside out[0 .. size) may have changed.
    std::size_t WriteFramed(char* out, std::size_t size, const RecordFrame& frame);

    const Plan& RunPlan() const { return plan_; }
    // The names given so far.
    std::uint64_t Done() const { return done_; }

  private:
    using Number = NameIndex::Number;
    struct NumberHash {
        std::size_t operator()(Number number) const;
    };

    // Rude is the option; Taken, whether a name's draws all fit in the
    // room a block keeps for them (SeededStream::Carry). Each its own
    // function: a JIT compiles only the loop a run takes.
    template <bool Rude, bool Taken>
    [[gnu::noinline]] char* WriteFramed(char* at, const char* last, const RecordFrame& frame);

    // Out of line, so that Next stays small where every name is given: a
    // JIT (WebAssembly's) compiles a hot function whole, in memory that
    // grows with its size.
    [[gnu::noinline]] void NextBySearch(NameLines& lines);
    [[gnu::noinline]] void NextByNumber(NameLines& lines);

    Plan plan_;
    SeededStream stream_;
    bool plain_; // every name drawn is given; its letters are counted only when shown
    std::optional<InPlaceDraw> inPlace_;
    std::uint64_t done_ = 0;
    NameSet given_;
    // With --unique, the names are drawn one ahead: the next one's place in
    // given_ is fetched while the one before it is checked and written.
    NameLines ahead_;
    std::uint64_t aheadHash_ = 0;
    bool drawnAhead_ = false;
    // A --unique run by number deals the numbers like a shuffled deck,
    // remembering only the cards that moved.
    std::unordered_map<Number, Number, NumberHash> moved_;
};

} // namespace Names
