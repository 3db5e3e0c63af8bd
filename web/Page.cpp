// The page's module: what the window's handlers compute, for the page's
// script. The script writes the field texts into the module, asks for a
// caption, a press or a text, and reads the answer back; every text it shows
// comes from here. Nothing thrown crosses into the script: Answer catches it
// and hands over the error box's text instead.
#include "Composer.h"
#include "Exception.h"
#include "FormTitle.h"
#include "Messages.h"
#include "NameDraw.h"
#include "Possibility.h"
#include "Records.h"
#include "SeededStream.h"
#include "Version.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace Names;

namespace {

CountTexts Fields;
std::string Result;

// The names of karvelune-names' formats, taken from its table when the
// module is compiled: the module needs none of the writers.
constexpr auto FormatNames = [] {
    std::array<std::string_view, Formats.size()> names{};
    for (std::size_t i = 0; i < Formats.size(); ++i)
        names[i] = Formats[i].name;
    return names;
}();

// 0 with the answer in Result, or 1 with the error box's text there.
template <class Compute> int Answer(Compute compute) noexcept {
    try {
        try {
            Result = compute();
            return 0;
        } catch (const Exception& error) {
            Result = BoxTexts::ErrorText(error);
        } catch (...) {
            Result = BoxTexts::ErrorText(Exception(""));
        }
    } catch (...) {
        Result.clear(); // out of memory while writing the message
    }
    return 1;
}

} // namespace

extern "C" {

// Room for the text of the count field of group `group` (in the composer's
// order), `size` bytes of UTF-8 the script writes; null when there is none
// (the script then asks kv_caption or kv_press nothing and shows the error of
// kv_text with no such text).
EMSCRIPTEN_KEEPALIVE char* kv_field(int group, std::size_t size) noexcept {
    if (group < 0 || static_cast<std::size_t>(group) >= GroupOrder.size())
        return nullptr;
    std::string& text = Fields.*GroupOrder[static_cast<std::size_t>(group)].text;
    try {
        text.assign(size, '\0');
    } catch (...) {
        return nullptr; // out of memory
    }
    return text.data();
}

// The label's caption for the fields' texts.
EMSCRIPTEN_KEEPALIVE int kv_caption() {
    return Answer([] { return PossibilityCaption(Fields); });
}

// The lines one press appends, joined by line feeds, for the fields' texts,
// the options (a bit each in the order of NameOptionFields: 0 translate, 1
// rude place words, 2 letter count) and the seed's two halves.
EMSCRIPTEN_KEEPALIVE int kv_press(int options, std::uint32_t seedHigh, std::uint32_t seedLow) {
    return Answer([&] {
        GenerationSettings settings{.counts = Fields, .options = {}};
        for (std::size_t bit = 0; bit < NameOptionFields.size(); ++bit)
            settings.options.*NameOptionFields[bit].flag = (options >> bit & 1) != 0;
        SeededSource random(std::uint64_t{seedHigh} << 32 | seedLow);
        const GenerationResult lines = ComposeName(settings, random);
        std::string text;
        for (const std::string& line : lines) {
            if (&line != &lines.front())
                text += '\n';
            text += line;
        }
        return text;
    });
}

// The counts the fields' texts hold, as a press reads them: decimal numbers
// in the composer's order, a line each. A link holds these, however the
// fields wrote them.
EMSCRIPTEN_KEEPALIVE int kv_counts() {
    return Answer([] {
        const Counts counts = ReadCounts(Fields);
        std::string text;
        for (const GroupField& group : GroupOrder)
            text.append(text.empty() ? "" : "\n").append(std::to_string(counts.*group.count));
        return text;
    });
}

// The fixed texts: 0 the window's title, 1 the boxes' title, 2 the credits,
// 3 the help text after `index` shown ones (and Result's second line: how many
// have been shown after it), 4 the starting count of group `index`, 5 the
// name of group `index` (the command line's option), 6 the options' check
// boxes and flags, 7 the object name of group `index`'s count field, 8 the
// download's formats, a line each, the default first. 1 when there is none.
EMSCRIPTEN_KEEPALIVE int kv_text(int kind, int index) {
    const auto i = static_cast<std::size_t>(index);
    return Answer([&]() -> std::string {
        switch (kind) {
        case 0:
            return WindowTitle;
        case 1:
            return ApplicationTitle;
        case 2:
            return std::string(BoxTexts::Credits);
        case 3:
            return std::string(BoxTexts::Help.at(i)) + '\n' +
                   std::to_string(BoxTexts::NextHelp(index));
        case 4:
            return StartingCounts.*GroupOrder.at(i).text;
        case 5:
            return std::string(GroupOrder.at(i).name);
        case 6: { // each option's check box and flag: "cbTraduire translate", a line each
            std::string options;
            for (const NameOptionField& option : NameOptionFields)
                options.append(option.checkBox).append(" ").append(option.name).append("\n");
            options.pop_back();
            return options;
        }
        case 7:
            return std::string(GroupOrder.at(i).countField);
        case 8: {
            std::string formats;
            for (const std::string_view name : FormatNames)
                formats.append(name).append("\n");
            formats.pop_back();
            return formats;
        }
        default:
            throw Exception("");
        }
    });
}

EMSCRIPTEN_KEEPALIVE const char* kv_result() {
    return Result.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t kv_result_size() {
    return Result.size();
}
}
