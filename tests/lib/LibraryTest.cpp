// The C library against karvelune-names: the same names as every golden
// file, the same refusals, and every call safe on the edges of its
// arguments.
#include "karvelune.h"

#include "Options.h"
#include "Output.h"
#include "Program.h"
#include "ReadCount.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The library's settings for the options of karvelune-names.
karvelune_settings SettingsOf(const Cli::CliOptions& options) {
    karvelune_settings settings;
    karvelune_settings_init(&settings);
    settings.prefix = Names::ReadCount(options.counts.prefix);
    settings.river = Names::ReadCount(options.counts.river);
    settings.place = Names::ReadCount(options.counts.place);
    settings.suffix = Names::ReadCount(options.counts.suffix);
    settings.complement = Names::ReadCount(options.counts.complement);
    settings.translate = options.name.translate;
    settings.rude = options.name.fourtz;
    settings.letters = options.name.countLetters;
    settings.count = options.count;
    settings.unique = options.unique;
    settings.min_letters = options.minLetters.value_or(0);
    settings.max_letters = options.maxLetters.value_or(0);
    return settings;
}

// The command line's arguments for the library's settings.
std::vector<std::string> ArgumentsOf(const karvelune_settings& s) {
    std::vector<std::string> args{"karvelune-names",
                                  "--prefix=" + std::to_string(s.prefix),
                                  "--river=" + std::to_string(s.river),
                                  "--place=" + std::to_string(s.place),
                                  "--suffix=" + std::to_string(s.suffix),
                                  "--complement=" + std::to_string(s.complement),
                                  "--count=" + std::to_string(s.count)};
    for (const auto& [flag, on] :
         {std::pair{"-t", s.translate}, {"-r", s.rude}, {"-l", s.letters}, {"-u", s.unique}}) {
        if (on != 0)
            args.emplace_back(flag);
    }
    if (s.min_letters != 0)
        args.push_back("--min-letters=" + std::to_string(s.min_letters));
    if (s.max_letters != 0)
        args.push_back("--max-letters=" + std::to_string(s.max_letters));
    return args;
}

struct Outcome {
    int status;
    std::string out, err;
};

Outcome RunProgram(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    Cli::StringSink out, err;
    const int status = Cli::RunProgram(static_cast<int>(argv.size()), argv.data(), out, err, false);
    return {status, out.text, err.text};
}

// A record as the library formats it.
std::string Formatted(const karvelune_settings& settings, int format, const karvelune_name* name) {
    const std::ptrdiff_t length = karvelune_format_record(&settings, format, name, nullptr, 0);
    EXPECT_GE(length, 0);
    std::string record(static_cast<std::size_t>(length) + 1, '\0');
    EXPECT_EQ(karvelune_format_record(&settings, format, name, record.data(), record.size()),
              length);
    record.pop_back();
    return record;
}

// The header, then every name of the stream in `format`.
std::string Written(const karvelune_settings& settings, std::uint64_t seed, int format) {
    char error[256];
    karvelune_stream* stream = karvelune_open(&settings, seed, error, sizeof error);
    EXPECT_NE(stream, nullptr) << error;
    if (stream == nullptr)
        return {};
    std::string output(
        static_cast<std::size_t>(karvelune_format_header(&settings, format, nullptr, 0)), '\0');
    output.resize(output.size() + 1);
    karvelune_format_header(&settings, format, output.data(), output.size());
    output.pop_back();
    karvelune_name name;
    int got;
    std::uint64_t names = 0;
    while ((got = karvelune_next(stream, &name)) > 0) {
        ++names;
        EXPECT_EQ(name.french != nullptr, settings.translate != 0);
        EXPECT_EQ(name.letters, Names::CharacterCount(name.name));
        output += Formatted(settings, format, &name);
    }
    EXPECT_EQ(got, 0) << karvelune_error(stream);
    EXPECT_EQ(names, settings.count);
    EXPECT_EQ(karvelune_next(stream, &name), 0); // and after the end, still the end
    EXPECT_STREQ(karvelune_error(stream), "");
    karvelune_close(stream);
    return output;
}

TEST(Library, DrawsTheNamesOfEveryGoldenFile) {
    const std::string golden = KARVELUNE_SOURCE_DIR "/tests/cli/golden/";
    std::ifstream cases(golden + "cases.txt");
    ASSERT_TRUE(cases) << "no cases.txt";
    int checked = 0;
    for (std::string line; std::getline(cases, line);) {
        if (line.empty() || line.starts_with('#'))
            continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::vector<std::string> args{"karvelune-names"};
        for (std::string arg; words >> arg;)
            args.push_back(arg);
        std::vector<const char*> argv;
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        const Cli::CliOptions options =
            Cli::ParseCommandLine(static_cast<int>(argv.size()), argv.data()).options;
        std::ifstream file(golden + name + ".out", std::ios::binary);
        ASSERT_TRUE(file) << name;
        const std::string expected{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(Written(SettingsOf(options), *options.seed, static_cast<int>(options.format)),
                  expected)
            << name;
        ++checked;
    }
    EXPECT_GE(checked, 9);
}

TEST(Library, EveryFormatAndOptionWritesTheCommandLinesBytes) {
    karvelune_settings settings;
    karvelune_settings_init(&settings);
    settings.count = 300;
    settings.complement = 1;
    for (const int flags : {0, 1, 2, 4, 7}) {
        settings.translate = flags & 1;
        settings.rude = flags & 2;
        settings.letters = flags & 4;
        for (int format = 0; format < karvelune_format_count(); ++format) {
            std::vector<std::string> args = ArgumentsOf(settings);
            args.insert(args.end(),
                        {"--seed=77", "--format=" + std::string(karvelune_format_name(format))});
            const Outcome run = RunProgram(args);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(Written(settings, 77, format), run.out) << flags << " " << format;
        }
    }
}

// The refusals, each with karvelune-names' text for the same settings less
// its name and its hint.
TEST(Library, RefusesWhatTheCommandLineRefusesWithItsText) {
    struct Case {
        const char* what;
        karvelune_settings settings;
    };
    karvelune_settings base;
    karvelune_settings_init(&base);
    std::vector<Case> cases;
    const auto add = [&](const char* what, auto change) {
        karvelune_settings settings = base;
        change(settings);
        cases.push_back({what, settings});
    };
    add("the word limit", [](karvelune_settings& s) {
        s.prefix = 1997;
        s.complement = 1;
    });
    add("no name in range", [](karvelune_settings& s) { s.min_letters = 1000; });
    add("fewer distinct names", [](karvelune_settings& s) {
        s.prefix = s.river = s.place = s.suffix = 0;
        s.unique = 1;
        s.count = 2;
    });
    add("too much to remember", [](karvelune_settings& s) {
        s.prefix = 20;
        s.unique = 1;
        s.count = 10'000'000'000'000'000'000u;
    });
    add("too rare", [](karvelune_settings& s) {
        s.prefix = 2000;
        s.river = s.place = s.suffix = 0;
        s.max_letters = 2001;
    });
    for (const Case& c : cases) {
        const Outcome run = RunProgram(ArgumentsOf(c.settings));
        ASSERT_NE(run.status, 0) << c.what;
        std::string expected = run.err;
        ASSERT_TRUE(expected.starts_with("karvelune-names: ")) << expected;
        expected.erase(0, std::strlen("karvelune-names: "));
        for (const std::string end : {" (see --help)\n", "\n"}) {
            if (expected.ends_with(end)) {
                expected.resize(expected.size() - end.size());
                break;
            }
        }
        char error[512] = "untouched";
        EXPECT_EQ(karvelune_open(&c.settings, 1, error, sizeof error), nullptr) << c.what;
        EXPECT_EQ(std::string(error), expected) << c.what;
    }
    // The command line refuses this range as it reads its options.
    karvelune_settings inverted = base;
    inverted.min_letters = 10;
    inverted.max_letters = 9;
    char error[64];
    EXPECT_EQ(karvelune_open(&inverted, 1, error, sizeof error), nullptr);
    EXPECT_STREQ(error, "--min-letters is above --max-letters");
}

TEST(Library, AnErrorTooLongForItsBufferIsCutBetweenCharacters) {
    karvelune_settings settings;
    karvelune_settings_init(&settings);
    settings.prefix = 5000;
    char full[256];
    ASSERT_EQ(karvelune_open(&settings, 1, full, sizeof full), nullptr);
    const std::string message = full;
    const std::size_t accent = message.find("é"); // two bytes in UTF-8
    ASSERT_NE(accent, std::string::npos);
    char cut[256];
    ASSERT_EQ(karvelune_open(&settings, 1, cut, accent + 2), nullptr); // room for one byte of é
    EXPECT_EQ(std::string(cut), message.substr(0, accent));
    EXPECT_EQ(karvelune_open(&settings, 1, cut, 0), nullptr); // no room: nothing written
    EXPECT_EQ(karvelune_open(&settings, 1, nullptr, 99), nullptr);
}

TEST(Library, CountsBeyondTheWindowsFieldsAreOverTheLimitOrLeftOut) {
    karvelune_settings settings;
    karvelune_settings_init(&settings);
    settings.prefix = INT64_MAX;
    char error[256];
    EXPECT_EQ(karvelune_open(&settings, 1, error, sizeof error), nullptr);
    EXPECT_TRUE(std::string(error).starts_with("Hopla, doucement !")) << error;

    settings.prefix = settings.river = settings.place = settings.suffix = settings.complement =
        INT64_MIN;
    settings.translate = 1;
    karvelune_stream* stream = karvelune_open(&settings, 1, error, sizeof error);
    ASSERT_NE(stream, nullptr) << error;
    karvelune_name name;
    ASSERT_EQ(karvelune_next(stream, &name), 1);
    EXPECT_STREQ(name.name, "Ah du speck du denkcht du bich fillich drole hein ?");
    EXPECT_STREQ(name.french, "Ainsi donc vous eussiez cru être spirituel, cher utilisateur ?");
    karvelune_close(stream);
}

TEST(Library, EveryCallIsSafeOnNullAndOutOfRangeArguments) {
    karvelune_settings_init(nullptr);
    karvelune_name name{};
    EXPECT_LT(karvelune_next(nullptr, &name), 0);
    EXPECT_STRNE(karvelune_error(nullptr), "");
    EXPECT_EQ(karvelune_seed(nullptr), 0u);
    karvelune_close(nullptr);

    // No settings: the starting ones, one name.
    karvelune_stream* stream = karvelune_open(nullptr, 3, nullptr, 0);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(karvelune_seed(stream), 3u);
    EXPECT_LT(karvelune_next(stream, nullptr), 0);
    EXPECT_STRNE(karvelune_error(stream), "");
    EXPECT_LT(karvelune_next(stream, &name), 0); // a fault stays
    karvelune_close(stream);

    karvelune_settings none;
    karvelune_settings_init(&none);
    none.count = 0;
    stream = karvelune_open(&none, 3, nullptr, 0);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(karvelune_next(stream, &name), 0);
    karvelune_close(stream);

    const karvelune_name some{.name = "Ab", .french = nullptr, .letters = 2};
    char out[8];
    for (const int format : {-1, karvelune_format_count(), INT_MIN, INT_MAX})
        EXPECT_EQ(karvelune_format_record(nullptr, format, &some, out, sizeof out), -1);
    EXPECT_EQ(karvelune_format_record(nullptr, KARVELUNE_FORMAT_LIST, nullptr, out, sizeof out),
              -1);
    const karvelune_name nameless{.name = nullptr, .french = nullptr, .letters = 0};
    EXPECT_EQ(karvelune_format_record(nullptr, KARVELUNE_FORMAT_LIST, &nameless, out, sizeof out),
              -1);
    EXPECT_EQ(karvelune_format_record(nullptr, KARVELUNE_FORMAT_LIST, &some, nullptr, 4), -1);
    EXPECT_EQ(karvelune_format_header(nullptr, 9, out, sizeof out), -1);
}

TEST(Library, FormatsLikeSnprintf) {
    karvelune_settings settings;
    karvelune_settings_init(&settings);
    settings.translate = settings.letters = 1;
    const karvelune_name name{.name = "Ab, \"c\"", .french = "Dé", .letters = 7};
    const std::string whole = "\"Ab, \"\"c\"\"\",Dé,7\r\n";
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{5}, whole.size(),
                                   whole.size() + 1, whole.size() + 10}) {
        std::string out(size + 1, '#'); // one byte past `size`, which must stay
        EXPECT_EQ(karvelune_format_record(&settings, KARVELUNE_FORMAT_CSV, &name,
                                          size == 0 ? nullptr : out.data(), size),
                  static_cast<std::ptrdiff_t>(whole.size()));
        if (size > 0) {
            const std::size_t kept = std::min(size - 1, whole.size());
            EXPECT_EQ(out.substr(0, kept), whole.substr(0, kept));
            EXPECT_EQ(out[kept], '\0');
        }
        EXPECT_EQ(out[size], '#');
    }
    // A missing rendering is an empty field; the text format's lines.
    const karvelune_name plain{.name = "Ab", .french = nullptr, .letters = 2};
    EXPECT_EQ(Formatted(settings, KARVELUNE_FORMAT_JSONL, &plain),
              "{\"name\":\"Ab\",\"french\":\"\",\"letters\":2}\n");
    EXPECT_EQ(Formatted(settings, KARVELUNE_FORMAT_TEXT, &name),
              "Ab, \"c\"\nEt comme on dit dans l'intérieur :\nDé\nS'gebt 7 letter.\n\n");
    char header[32];
    EXPECT_EQ(karvelune_format_header(&settings, KARVELUNE_FORMAT_CSV, header, sizeof header), 21);
    EXPECT_STREQ(header, "name,french,letters\r\n");
    EXPECT_EQ(karvelune_format_header(&settings, KARVELUNE_FORMAT_LIST, header, sizeof header), 0);
    EXPECT_STREQ(header, "");
}

TEST(Library, NamesItsFormatsAndVersion) {
    const std::vector<std::string> names{"text", "list", "csv", "jsonl"};
    ASSERT_EQ(karvelune_format_count(), static_cast<int>(names.size()));
    for (int format = 0; format < karvelune_format_count(); ++format) {
        EXPECT_EQ(karvelune_format_name(format), names[static_cast<std::size_t>(format)]);
        EXPECT_EQ(karvelune_format_find(names[static_cast<std::size_t>(format)].c_str()), format);
    }
    EXPECT_EQ(karvelune_format_name(-1), nullptr);
    EXPECT_EQ(karvelune_format_name(4), nullptr);
    EXPECT_EQ(karvelune_format_find("CSV"), -1);
    EXPECT_EQ(karvelune_format_find(""), -1);
    EXPECT_EQ(karvelune_format_find(nullptr), -1);
    EXPECT_STREQ(karvelune_version(), KARVELUNE_VERSION);
}

extern "C" long karvelune_test_list_from_c(unsigned count, char* out, std::size_t size);

TEST(Library, ServesAProgramInC) {
    std::string out(4096, '\0');
    const long used = karvelune_test_list_from_c(20, out.data(), out.size());
    ASSERT_GT(used, 0);
    const Outcome run = RunProgram({"karvelune-names", "-s", "42", "-n", "20", "-t", "-f", "list"});
    EXPECT_EQ(out.substr(0, static_cast<std::size_t>(used)), run.out);
}

TEST(Library, FreshSeedsDiffer) {
    std::set<std::uint64_t> seeds;
    for (int i = 0; i < 8; ++i)
        seeds.insert(karvelune_fresh_seed());
    EXPECT_GT(seeds.size(), 1u);
}

} // namespace
