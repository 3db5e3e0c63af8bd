#include "Options.h"

#define CXXOPTS_NO_REGEX // its hand-written matcher: no deep recursion on long arguments
#include <cxxopts.hpp>

#include <array>
#include <charconv>
#include <string_view>

namespace {

// An option's name as typed: "-n" or "--count".
std::string Dashed(const std::string& name) {
    return (name.size() == 1 ? "-" : "--") + name;
}

// The first text the library's message quotes (between its ‘ and ’).
std::string Quoted(const std::string& message) {
    const std::string open = "‘", close = "’";
    const auto start = message.find(open);
    const auto end = message.rfind(close);
    if (start == std::string::npos || end == std::string::npos || end < start + open.size())
        return message;
    return message.substr(start + open.size(), end - start - open.size());
}

std::uint64_t ReadNumber(const std::string& text, std::string_view option) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError(std::string(option) + ": '" + text +
                         "' is not a number from 0 to 18446744073709551615");
    return value;
}

Format ReadFormat(const std::string& text) {
    constexpr std::array<std::pair<std::string_view, Format>, 4> Formats{{
        {"text", Format::Text},
        {"list", Format::List},
        {"csv", Format::Csv},
        {"jsonl", Format::Jsonl},
    }};
    for (const auto& [name, format] : Formats) {
        if (text == name)
            return format;
    }
    throw UsageError("--format: '" + text + "' is not one of text, list, csv, jsonl");
}

cxxopts::Options Declare() {
    cxxopts::Options options("karvelune-names");
    const auto value = [] { return cxxopts::value<std::string>(); };
    // Flags take an empty implicit value, so that "--translate=yes" can be
    // refused instead of read as a boolean.
    const auto flag = [] { return cxxopts::value<std::string>()->implicit_value(""); };
    auto add = options.add_options();
    add("n,count", "", value());
    add("s,seed", "", value());
    add("print-seed", "", flag());
    for (const GroupField& group : GroupOrder) // --prefix N ... --complement N
        add(std::string(group.name), "", value());
    add("t,translate", "", flag());
    add("r,rude", "", flag());
    add("l,letters", "", flag());
    add("f,format", "", value());
    add("u,unique", "", flag());
    add("min-letters", "", value());
    add("max-letters", "", value());
    add("h,help", "", flag());
    add("V,version", "", flag());
    return options;
}

cxxopts::ParseResult Parse(int argc, const char* const* argv) {
    cxxopts::Options options = Declare();
    try {
        return options.parse(argc, argv);
    } catch (const cxxopts::exceptions::no_such_option& error) {
        throw UsageError("unknown option '" + Dashed(Quoted(error.what())) + "'");
    } catch (const cxxopts::exceptions::invalid_option_syntax& error) {
        throw UsageError("unknown option '" + Quoted(error.what()) + "'");
    } catch (const cxxopts::exceptions::missing_argument& error) {
        throw UsageError(Dashed(Quoted(error.what())) + ": a value is missing");
    } catch (const cxxopts::exceptions::option_requires_argument& error) {
        throw UsageError(Dashed(Quoted(error.what())) + ": a value is missing");
    } catch (const cxxopts::exceptions::exception& error) {
        throw UsageError(error.what());
    }
}

} // namespace

Command ParseCommandLine(int argc, const char* const* argv) {
    const cxxopts::ParseResult result = Parse(argc, argv);
    if (!result.unmatched().empty())
        throw UsageError("unexpected argument '" + result.unmatched().front() + "'");

    const auto given = [&](const char* name) { return result.count(name) != 0; };
    const auto text = [&](const char* name) { return result[name].as<std::string>(); };
    const auto flag = [&](const char* name) {
        if (!given(name))
            return false;
        if (!text(name).empty())
            throw UsageError(std::string("--") + name + ": takes no value, not '" + text(name) +
                             "'");
        return true;
    };

    Command command;
    CliOptions& options = command.options;
    if (given("count"))
        options.count = ReadNumber(text("count"), "--count");
    if (given("seed"))
        options.seed = ReadNumber(text("seed"), "--seed");
    for (const GroupField& group : GroupOrder) {
        const std::string name(group.name);
        if (given(name.c_str()))
            options.counts.*group.text = text(name.c_str());
    }
    if (given("format"))
        options.format = ReadFormat(text("format"));
    if (given("min-letters"))
        options.minLetters = ReadNumber(text("min-letters"), "--min-letters");
    if (given("max-letters"))
        options.maxLetters = ReadNumber(text("max-letters"), "--max-letters");
    options.printSeed = flag("print-seed");
    options.fields = {.french = flag("translate"), .letters = flag("letters")};
    options.fourtz = flag("rude");
    options.unique = flag("unique");
    if (flag("help"))
        command.request = Request::Help;
    else if (flag("version"))
        command.request = Request::Version;
    return command;
}

std::string VersionText() {
    return "karvelune-names " KARVELUNE_VERSION "\n";
}

std::string HelpText() {
    // The counts' defaults are the window's starting counts.
    const auto byDefault = [](const std::string& count) { return "(default " + count + ")"; };
    return R"(Usage: karvelune-names [OPTION]...
Makes up Alsatian-style village names, as many as asked, one after another.

  -n, --count N          how many names (default 1)
  -s, --seed S           draw from seed S (0 to 18446744073709551615): the same
                         seed gives the same names; without it, a fresh seed
      --print-seed       tell the seed on standard error, as "seed: S"
      --prefix N         prefix words in a name )" +
           byDefault(StartingCounts.prefix) + R"(
      --river N          river words )" +
           byDefault(StartingCounts.river) + R"(
      --place N          place words )" +
           byDefault(StartingCounts.place) + R"(
      --suffix N         suffix words )" +
           byDefault(StartingCounts.suffix) + R"(
      --complement N     French complements, a connector and a noun )" +
           byDefault(StartingCounts.complement) + R"(
                         (counts: decimal, or hexadecimal as $1F, x1F, 0x1F;
                         zero or negative leaves the group out)
  -t, --translate        add the word-by-word French rendering
  -r, --rude             place words from the rude list
  -l, --letters          add the letter count
  -f, --format F         text (default): the lines the window shows for a name;
                         list: one name a line; csv: with a header row;
                         jsonl: one JSON object a line
  -u, --unique           no name twice in the run
      --min-letters N    keep only names of at least N letters
      --max-letters N    keep only names of at most N letters
  -h, --help             show this help and stop
  -V, --version          show the version and stop

Exit status: 0 done; 1 the names asked for cannot be made, or a write failed;
2 bad usage. See karvelune-names(6).
)";
}
