#include "Generate.h"

#include "Composer.h"
#include "Exception.h"

#include <string>

namespace Cli {
using namespace Names;

Plan MakePlan(const CliOptions& options, std::uint64_t seed) {
    RunSettings settings{
        .recipe = {.options = options.name},
        .count = options.count,
        .unique = options.unique,
        .minLetters = options.minLetters,
        .maxLetters = options.maxLetters,
    };
    try {
        settings.recipe.counts = ReadCounts(options.counts);
        return Names::MakePlan(settings, seed);
    } catch (const EConvertError& error) {
        throw UsageError("--" + std::string(error.Field()) + ": " + error.Message());
    } catch (const Exception& error) {
        throw UsageError(error.Message());
    }
}

void Generate(const Plan& plan, Format format, OutputBuffer& out, bool flushEachName) {
    // One loop for each format, its writer called directly.
    WithFormat(format, [&]<Format F>(std::integral_constant<Format, F>) {
        const NameOptions fields = plan.recipe.options;
        WriteHeader<F>(out, fields);
        NameStream names(plan);
        NameLines lines;
        while (names.Next(lines)) {
            WriteRecord<F>(out, lines, fields);
            if (flushEachName)
                out.Flush();
        }
        out.Flush();
    });
}

} // namespace Cli
