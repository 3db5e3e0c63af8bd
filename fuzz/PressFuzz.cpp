// A whole press and the possibility label: five arbitrary field texts and
// the option bits into ComposeName and PossibilityCaption.
//
// The input is read with libFuzzer's FuzzedDataProvider: the last byte holds
// the options of a name, one bit each in the order of NameOptionFields (bit 0
// translate, bit 1 rude, bit 2 count letters), and in the next bit the
// choice of the system's random source; then come the five field texts in group order,
// each ended by a backslash and any other byte ("\\\\" is a backslash inside a
// text); what is left feeds the draws.
//
// A press either raises one of the program's errors, the right one for the
// fields, or gives two to five lines: the name, the heading and rendering
// when asked, the letter count when asked, and an empty line; all UTF-8, the
// letter count that of the name in characters, the name no longer than its
// words allow, and never more words than the limit.
#include "Composer.h"
#include "Exception.h"
#include "FuzzCheck.h"
#include "Possibility.h"
#include "ReadCount.h"
#include "Text.h"
#include "WordLists.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

using namespace Form;
using namespace Names;

namespace {

// Draws taken from the input, cycling; from a counter when there is none.
class InputRandom final : public RandomSource {
  public:
    explicit InputRandom(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    void Reseed() override { cursor_ = 0; }
    std::uint32_t Next() override {
        if (bytes_.empty())
            return static_cast<std::uint32_t>(cursor_++ & 0x7FFF'FFFFu);
        std::uint32_t draw = 0;
        for (int k = 0; k < 4; ++k)
            draw = draw << 8 | bytes_[cursor_++ % bytes_.size()];
        return draw & 0x7FFF'FFFFu;
    }

  private:
    std::vector<std::uint8_t> bytes_;
    std::size_t cursor_ = 0;
};

struct Span {
    std::size_t shortest = SIZE_MAX, longest = 0;
};

Span Lengths(std::span<const std::string_view> words, std::size_t extra = 0) {
    Span span;
    for (const auto word : words) {
        span.shortest = std::min(span.shortest, CharacterCount(word) + extra);
        span.longest = std::max(span.longest, CharacterCount(word) + extra);
    }
    return span;
}

struct Field {
    std::string CountTexts::*text;
    std::uint64_t factor; // its factor in the possibility figure
};

// Group order: the composer reads the fields in it.
constexpr std::array FieldsInGroupOrder{
    Field{&CountTexts::prefix, 10},     Field{&CountTexts::river, 4},
    Field{&CountTexts::place, 13},      Field{&CountTexts::suffix, 11},
    Field{&CountTexts::complement, 28},
};
// The label reads prefix, suffix, place, complement, river.
constexpr std::array CaptionOrder{FieldsInGroupOrder[0], FieldsInGroupOrder[3],
                                  FieldsInGroupOrder[2], FieldsInGroupOrder[4],
                                  FieldsInGroupOrder[1]};

// The first field in the given order that is not a count, with its message.
std::optional<std::string> FirstBadField(const CountTexts& counts, std::span<const Field> order) {
    for (const Field& field : order) {
        try {
            ReadCount(counts.*field.text);
        } catch (const EConvertError& error) {
            return error.Message();
        }
    }
    return std::nullopt;
}

// Runs one of the program's calls: its result, or the message of the error
// it raised, which must be of the expected kind. Anything else aborts.
template <typename Call>
auto Outcome(Call call, bool conversionExpected, std::string_view what)
    -> std::optional<decltype(call())> {
    try {
        return call();
    } catch (const EConvertError& error) {
        Require(conversionExpected, "unexpected conversion error", error.Message());
    } catch (const Exception& error) {
        Require(!conversionExpected && typeid(error) == typeid(Exception),
                "unexpected program error", error.Message());
    } catch (const std::exception& error) {
        Require(false, what, error.what());
    }
    return std::nullopt;
}

std::string ErrorOf(auto call) {
    try {
        call();
    } catch (const Exception& error) {
        return error.Message();
    }
    return {};
}

void CheckPress(const GenerationSettings& settings, RandomSource& random) {
    const CountTexts& counts = settings.counts;
    const auto badField = FirstBadField(counts, FieldsInGroupOrder);
    const auto result = Outcome([&] { return ComposeName(settings, random); }, badField.has_value(),
                                "ComposeName raised something else than the program's errors");
    if (badField) {
        Require(!result, "a press with a bad field composed", counts.prefix);
        Require(ErrorOf([&] { ComposeName(settings, random); }) == *badField,
                "the error does not name the first bad field in group order", *badField);
        return;
    }

    std::array<std::int32_t, 5> value{};
    std::int64_t words = 0;
    for (std::size_t g = 0; g < FieldsInGroupOrder.size(); ++g) {
        value[g] = ReadCount(counts.*FieldsInGroupOrder[g].text);
        words += std::max(value[g], 0);
    }
    Require(result.has_value() == (words <= MaxWordCount),
            result ? "composed more words than the limit" : "refused a name within the limit",
            std::to_string(words));
    if (!result)
        return;

    const std::vector<std::string>& lines = *result;
    const std::size_t expectedLines = std::size_t{2} + (settings.options.translate ? 2u : 0u) +
                                      (settings.options.letters ? 1u : 0u);
    Require(lines.size() == expectedLines, "wrong number of lines", std::to_string(lines.size()));
    Require(lines.back().empty(), "the last line is not empty", lines.back());
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        Require(!lines[i].empty(), "an empty line before the last");
        Require(Utf8Length(lines[i]).has_value(), "a line is not UTF-8", lines[i]);
    }

    const std::size_t nameLength = *Utf8Length(lines.front());
    Require(CharacterCount(lines.front()) == nameLength, "CharacterCount disagrees", lines.front());
    if (settings.options.letters) {
        const std::string& line = lines[lines.size() - 2];
        const std::string_view head = "S'gebt ", tail = " letter.";
        Require(line.starts_with(head) && line.ends_with(tail) &&
                    line.substr(head.size(), line.size() - head.size() - tail.size()) ==
                        std::to_string(nameLength),
                "the letter count is not the name's length", line);
    }

    // Every word drawn is one of its group's list, so the name's length lies
    // between the shortest and the longest words those counts allow.
    using namespace WordLists;
    // A complement is " connector noun".
    const Span connectors = Lengths(ConnectorWords);
    const std::array<Span, 5> group{
        Lengths(PrefixWords), Lengths(RiverWords),
        settings.options.rude ? Lengths(FourtzWords) : Lengths(PlaceWords), Lengths(SuffixWords),
        Span{Lengths(ComplementNouns, connectors.shortest + 2).shortest,
             Lengths(ComplementNouns, connectors.longest + 2).longest}};
    if (words > 0) {
        std::size_t shortest = 0, longest = 0;
        for (std::size_t g = 0; g < group.size(); ++g) {
            const auto n = static_cast<std::size_t>(std::max(value[g], 0));
            shortest += n * group[g].shortest;
            longest += n * group[g].longest;
        }
        Require(nameLength >= shortest && nameLength <= longest,
                "the name is not made of its words", lines.front());
    }
}

// A decimal number modulo a prime.
std::uint64_t Modulo(std::string_view digits, std::uint64_t prime) {
    std::uint64_t rest = 0;
    for (const char c : digits)
        rest = (rest * 10 + static_cast<std::uint64_t>(c - '0')) % prime;
    return rest;
}

void CheckCaption(const CountTexts& counts) {
    const auto badField = FirstBadField(counts, CaptionOrder);
    const auto caption =
        Outcome([&] { return PossibilityCaption(counts); }, badField.has_value(),
                "PossibilityCaption raised something else than the program's errors");
    if (badField) {
        Require(!caption && ErrorOf([&] { PossibilityCaption(counts); }) == *badField,
                "the label does not name the first bad field it reads", *badField);
        return;
    }
    Require(caption.has_value(), "the label refused valid fields");

    const std::string_view head = "Acduellement ", tail = " meilichkeiten !";
    std::string_view figure = *caption;
    Require(figure.starts_with(head) && figure.ends_with(tail), "caption format", *caption);
    figure = figure.substr(head.size(), figure.size() - head.size() - tail.size());
    const bool negative = figure.starts_with('-');
    if (negative)
        figure.remove_prefix(1);
    Require(
        !figure.empty() && figure.front() != '0' &&
            std::all_of(figure.begin(), figure.end(), [](char c) { return c >= '0' && c <= '9'; }),
        "the figure is not a number without leading zeros", *caption);

    // The figure is too large for any integer type; check it modulo primes.
    constexpr std::array<std::uint64_t, 2> primes{1'000'000'007, 998'244'353};
    for (const std::uint64_t prime : primes) {
        std::uint64_t product = 1;
        bool odd = false;
        for (const Field& field : CaptionOrder) {
            const std::int64_t count = ReadCount(counts.*field.text);
            if (count == 0)
                continue;
            odd ^= count < 0;
            const auto magnitude = static_cast<std::uint64_t>(count < 0 ? -count : count);
            product = product * (magnitude % prime) % prime * field.factor % prime;
        }
        Require(negative == odd, "the figure has the wrong sign", *caption);
        Require(Modulo(figure, prime) == product, "the figure is not the product", *caption);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto options = input.ConsumeIntegral<std::uint8_t>();
    GenerationSettings settings;
    for (std::size_t bit = 0; bit < NameOptionFields.size(); ++bit)
        settings.options.*NameOptionFields[bit].flag = (options >> bit & 1) != 0;
    for (const Field& field : FieldsInGroupOrder)
        settings.counts.*field.text = input.ConsumeRandomLengthString();

    CheckCaption(settings.counts);
    if ((options >> NameOptionFields.size() & 1) != 0) {
        SystemRandomSource random;
        CheckPress(settings, random);
    } else {
        InputRandom random(input.ConsumeRemainingBytes<std::uint8_t>());
        CheckPress(settings, random);
    }
    return 0;
}
