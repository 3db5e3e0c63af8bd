#include "Composer.h"

#include "Exception.h"
#include "ReadCount.h"
#include "Text.h"
#include "WordLists.h"

#include <algorithm>
#include <array>

namespace {

using namespace std::string_view_literals;

constexpr auto EmptyNameText = "Ah du speck du denkcht du bich fillich drole hein ?"sv;
constexpr auto EmptyFrenchText = "Ainsi donc vous eussiez cru être spirituel, cher utilisateur ?"sv;
constexpr auto FrenchHeading = "Et comme on dit dans l'intérieur :"sv;

// The two lines grow side by side: the name, and its word-by-word rendering
// in which every word but a complement is followed by a space.
class NameBuilder {
  public:
    void AddWord(std::string_view native, std::string_view french) {
        nativeLine_ += native;
        frenchLine_ += french;
        frenchLine_ += ' ';
    }
    void AddComplement(std::string_view connector, std::string_view noun) {
        for (std::string* line : {&nativeLine_, &frenchLine_}) {
            *line += ' ';
            *line += connector;
            *line += ' ';
            *line += noun;
        }
    }
    std::string& NativeLine() { return nativeLine_; }
    std::string& FrenchLine() { return frenchLine_; }

  private:
    std::string nativeLine_;
    std::string frenchLine_;
};

struct Counts {
    std::int32_t prefix, river, place, suffix, complement;
};

Counts ReadCounts(const CountTexts& texts) {
    // Designated initialisers run in order, which keeps the group order of
    // the error message.
    return Counts{
        .prefix = ReadCount(texts.prefix),
        .river = ReadCount(texts.river),
        .place = ReadCount(texts.place),
        .suffix = ReadCount(texts.suffix),
        .complement = ReadCount(texts.complement),
    };
}

void RefuseOversizedName(const Counts& counts) {
    std::int64_t total = 0;
    for (const std::int32_t count :
         {counts.prefix, counts.river, counts.place, counts.suffix, counts.complement})
        total += std::max(count, 0);
    if (total > MaxWordCount)
        throw Exception(WordLimitMessage());
}

} // namespace

std::string WordLimitMessage() {
    return "Hopla, doucement ! Pas plus de " + std::to_string(MaxWordCount) +
           " mol en tout, sinon le village il déborde de partout !";
}

std::string CapitalizeFirst(std::string line, std::string_view fallback) {
    if (line.empty())
        return std::string(fallback);
    if (line.front() >= 'a' && line.front() <= 'z')
        line.front() = static_cast<char>(line.front() - 'a' + 'A');
    return line;
}

GenerationResult ComposeName(const GenerationSettings& settings, RandomSource& random) {
    using namespace WordLists;
    const Counts counts = ReadCounts(settings.counts);
    RefuseOversizedName(counts);
    random.Reseed();

    NameBuilder name;
    for (std::int32_t i = 0; i < counts.prefix; ++i) {
        const auto w = random.Below(PrefixWords.size());
        name.AddWord(PrefixWords[w], PrefixTranslations[w]);
    }
    for (std::int32_t i = 0; i < counts.river; ++i) {
        const auto w = random.Below(RiverWords.size());
        name.AddWord(RiverWords[w], RiverWords[w]);
    }
    for (std::int32_t i = 0; i < counts.place; ++i) {
        // Both draws are always made, so the option does not shift the draws
        // that follow.
        const auto plain = random.Below(PlaceWords.size());
        const auto rude = random.Below(FourtzWords.size());
        if (settings.fourtz)
            name.AddWord(FourtzWords[rude], FourtzTranslations[rude]);
        else
            name.AddWord(PlaceWords[plain], PlaceWords[plain]);
    }
    for (std::int32_t i = 0; i < counts.suffix; ++i) {
        const auto w = random.Below(SuffixWords.size());
        name.AddWord(SuffixWords[w], SuffixTranslations[w]);
    }
    for (std::int32_t i = 0; i < counts.complement; ++i) {
        const auto connector = random.Below(ConnectorWords.size());
        const auto noun = random.Below(ComplementNouns.size());
        name.AddComplement(ConnectorWords[connector], ComplementNouns[noun]);
    }

    GenerationResult lines;
    lines.reserve(5);
    lines.push_back(CapitalizeFirst(std::move(name.NativeLine()), EmptyNameText));
    if (settings.translate) {
        lines.emplace_back(FrenchHeading);
        lines.push_back(CapitalizeFirst(std::move(name.FrenchLine()), EmptyFrenchText));
    }
    if (settings.countLetters)
        lines.push_back("S'gebt " + std::to_string(CharacterCount(lines.front())) + " letter.");
    lines.emplace_back();
    return lines;
}
