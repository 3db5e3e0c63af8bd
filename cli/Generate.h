// A run of karvelune-names: its options made into the run's plan (names/Run.h),
// and the loop that writes the plan's names in the chosen format.
#pragma once

#include "Options.h"
#include "Output.h"
#include "Records.h"
#include "Run.h"

#include <cstdint>

namespace Cli {
using namespace Names;

// The plan of a run with these options: the counts read as the window reads
// them, then the run's own checks (MakePlan in names/Run.h). A count that
// is not a number, or a name over the word limit, is bad usage
// (UsageError); the run's refusals are RunError.
Plan MakePlan(const CliOptions& options, std::uint64_t seed);

// Writes the plan's names in `format`, after its header if it has one;
// flushes after each name when asked (a terminal), else only when the buffer
// is full and at the end.
void Generate(const Plan& plan, Format format, OutputBuffer& out, bool flushEachName);

} // namespace Cli
