// The page's module: what the window's handlers compute, for the page's
// script. The script writes the field texts into the module, asks for a
// caption, a press or a text, and reads the answer back; every text it shows
// comes from here. Nothing thrown crosses into the script: Answer catches it
// and hands over the error box's text instead.
#include "Composer.h"
#include "Exception.h"
#include "Messages.h"
#include "Possibility.h"
#include "karvelune.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace Form;

namespace {

CountTexts Fields;
std::string Result;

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

// 0 with `text` in Result, or 1 when memory is short.
int Give(std::string_view text) noexcept {
    return Answer([&] { return std::string(text); });
}

// 0 with the text `text` gives of item `index` of `items` in Result, or 1
// when there is none.
template <class Items, class Text> int Give(const Items& items, int index, Text text) noexcept {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return 1;
    return Give(text(items[static_cast<std::size_t>(index)]));
}

} // namespace

extern "C" {

// Room for the text of the count field of group `group` (in the composer's
// order), `size` bytes of UTF-8 the script writes; null when there is none
// (the script then asks kv_caption or kv_press nothing and shows the text of
// kv_failure).
EMSCRIPTEN_KEEPALIVE char* kv_field(int group, std::size_t size) noexcept {
    if (group < 0 || static_cast<std::size_t>(group) >= GroupOrder.size())
        return nullptr;
    std::string& text = *TextOf(Fields, GroupOrder[static_cast<std::size_t>(group)].name);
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
// the options (bit i the option kv_option(i) names) and the seed's two
// halves.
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

// The fixed texts, one call each: 0 with the text in Result, or 1 when
// there is none (a help text, group or option past the last).

// The credits.
EMSCRIPTEN_KEEPALIVE int kv_credits() {
    return Give(BoxTexts::Credits);
}

// The help text at `shown` (0 first), and the one to show after it.
EMSCRIPTEN_KEEPALIVE int kv_help(int shown) {
    return Give(BoxTexts::Help, shown, [](std::string_view text) { return text; });
}
EMSCRIPTEN_KEEPALIVE int kv_next_help(int shown) {
    return BoxTexts::NextHelp(shown);
}

// The name of group `group` (the setting that gives its count, which its
// field names), and of the option of bit `bit` of a press.
EMSCRIPTEN_KEEPALIVE int kv_group(int group) {
    return Give(GroupOrder, group, [](const GroupField& field) { return field.name; });
}
EMSCRIPTEN_KEEPALIVE int kv_option(int bit) {
    return Give(NameOptionFields, bit, [](const NameOption& option) { return option.name; });
}

// The download's formats, a line each, the default first.
EMSCRIPTEN_KEEPALIVE int kv_formats() {
    return Answer([] {
        std::string formats;
        for (int format = 0; format < karvelune_format_count(); ++format)
            formats.append(formats.empty() ? "" : "\n").append(karvelune_format_name(format));
        return formats;
    });
}

// The error box's text of a failure with no message of its own.
EMSCRIPTEN_KEEPALIVE int kv_failure() {
    return Answer([]() -> std::string { throw Exception(""); });
}

EMSCRIPTEN_KEEPALIVE const char* kv_result() {
    return Result.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t kv_result_size() {
    return Result.size();
}
}
