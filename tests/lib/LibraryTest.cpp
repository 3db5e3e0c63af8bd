// The C library against karvelune-names: the same names as every golden
// file, through the settings by name and through the struct of 1.2; the
// same refusals, with their codes; the table of settings; and every call
// safe on the edges of its arguments.
#include "karvelune.h"

#include "Options.h"
#include "Output.h"
#include "Program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The number of characters of a UTF-8 text.
std::size_t Characters(const char* text) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. For "é", C3 masks to C0 and
    // counts, A9 masks to 80 and does not, which makes one character.
    for (; *text != '\0'; ++text)
        count += (static_cast<unsigned char>(*text) & 0xC0) != 0x80;
    return count;
}

// Reads on/off settings as well as unsigned ones. A failed read is reported and gives 0, so the
// calling test goes on.
std::uint64_t Get(const karvelune_config* config, const char* name) {
    std::uint64_t value = 0;
    EXPECT_EQ(karvelune_config_get_uint(config, name, &value), KARVELUNE_OK) << name;
    return value;
}

// The signed counterpart of Get, needed for the word counts, which may be negative and which the
// unsigned getter would then refuse.
std::int64_t GetInt(const karvelune_config* config, const char* name) {
    std::int64_t value = 0;
    EXPECT_EQ(karvelune_config_get_int(config, name, &value), KARVELUNE_OK) << name;
    return value;
}

// The struct of 1.2 for the same settings as a config.
karvelune_settings SettingsOf(const karvelune_config* config) {
    // Initialised before the copy, so a field not set below holds the library's default and not an
    // indeterminate value. The seed is not carried over: karvelune_open takes it as an argument of
    // its own.
    karvelune_settings settings;
    karvelune_settings_init(&settings);
    settings.prefix = GetInt(config, "prefix");
    settings.river = GetInt(config, "river");
    settings.place = GetInt(config, "place");
    settings.suffix = GetInt(config, "suffix");
    settings.complement = GetInt(config, "complement");
    settings.translate = static_cast<int>(Get(config, "translate"));
    settings.rude = static_cast<int>(Get(config, "rude"));
    settings.letters = static_cast<int>(Get(config, "letters"));
    settings.count = Get(config, "count");
    settings.unique = static_cast<int>(Get(config, "unique"));
    settings.min_letters = Get(config, "min_letters");
    settings.max_letters = Get(config, "max_letters");
    return settings;
}

// The command line's arguments for the library's settings.
std::vector<std::string> ArgumentsOf(const karvelune_settings& s) {
    // Gives no seed and no format; a caller that compares output adds both. The word counts and
    // the number of names are passed even when they equal the defaults, so the run does not depend
    // on the program's own.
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
    // Zero stands for no bound in the struct, so the option is left out.
    if (s.min_letters != 0)
        args.push_back("--min-letters=" + std::to_string(s.min_letters));
    if (s.max_letters != 0)
        args.push_back("--max-letters=" + std::to_string(s.max_letters));
    return args;
}

// In these tests status 0 is success, 2 a refusal that points to --help and 1 another refusal.
struct Outcome {
    int status;
    std::string out, err;
};

// Runs the command line in this process and catches both outputs in strings. The argv pointers
// borrow from `args`, which must outlive the call.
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
    // The first call only measures: with no buffer and size 0 it returns the length without the
    // closing zero byte. The second call needs one byte more for that zero, which is dropped again
    // before the return.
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
    // On a refusal karvelune_open puts its reason in this buffer, since there is then no stream to
    // ask.
    char error[256];
    karvelune_stream* stream = karvelune_open(&settings, seed, error, sizeof error);
    EXPECT_NE(stream, nullptr) << error;
    if (stream == nullptr)
        return {};
    // Measured first like a record. A format without a header gives length 0, and the extra byte
    // added below then leaves room for the closing zero alone.
    std::string output(
        static_cast<std::size_t>(karvelune_format_header(&settings, format, nullptr, 0)), '\0');
    output.resize(output.size() + 1);
    karvelune_format_header(&settings, format, output.data(), output.size());
    output.pop_back();
    karvelune_name name;
    int got;
    std::uint64_t names = 0;
    // A positive result is a name, zero the end and a negative one a fault. The loop stops on both
    // of the last two, so the check after it tells them apart.
    while ((got = karvelune_next(stream, &name)) > 0) {
        ++names;
        // The rendering pointer is set exactly when translate is on, which lets a caller test it
        // instead of the settings.
        EXPECT_EQ(name.french != nullptr, settings.translate != 0);
        EXPECT_EQ(name.letters, Characters(name.name));
        output += Formatted(settings, format, &name);
    }
    EXPECT_EQ(got, 0) << karvelune_error(stream);
    // Holds only for settings that can supply the full count, which is what the callers pass.
    EXPECT_EQ(names, settings.count);
    EXPECT_EQ(karvelune_next(stream, &name), 0); // and after the end, still the end
    EXPECT_STREQ(karvelune_error(stream), "");
    karvelune_close(stream);
    return output;
}

// The header, then every name of a config's stream in `format`.
std::string WrittenByConfig(karvelune_config* config, int format) {
    karvelune_stream* stream = karvelune_config_open(config);
    EXPECT_NE(stream, nullptr) << karvelune_config_error(config);
    if (stream == nullptr)
        return {};
    // The same measure-and-fill pattern as in Written, with the closing zero's byte added to the
    // size at once.
    std::string output(
        static_cast<std::size_t>(karvelune_config_format_header(config, format, nullptr, 0)) + 1,
        '\0');
    karvelune_config_format_header(config, format, output.data(), output.size());
    output.pop_back();
    karvelune_name name;
    int got;
    while ((got = karvelune_next(stream, &name)) > 0) {
        const auto length = karvelune_config_format_record(config, format, &name, nullptr, 0);
        std::string record(static_cast<std::size_t>(length) + 1, '\0');
        EXPECT_EQ(
            karvelune_config_format_record(config, format, &name, record.data(), record.size()),
            length);
        record.pop_back();
        output += record;
    }
    EXPECT_EQ(got, 0) << karvelune_error(stream);
    // The config interface also gives a code. It must read OK after the normal end, so the end of
    // a stream is not a failure.
    EXPECT_EQ(karvelune_error_code(stream), KARVELUNE_OK);
    karvelune_close(stream);
    return output;
}

// Draws each golden case twice, through the config and through the struct filled from it, and
// compares both with the stored bytes. This ties the two interfaces to each other and to the
// files.
TEST(Library, DrawsTheNamesOfEveryGoldenFileByNameAndByTheOldStruct) {
    const std::string golden = KARVELUNE_SOURCE_DIR "/tests/cli/golden/";
    std::ifstream cases(golden + "cases.txt");
    ASSERT_TRUE(cases) << "no cases.txt";
    int checked = 0;
    // A line holds the case's name and then its arguments, split at white space, so an argument
    // cannot contain a space. Empty lines and lines starting with # are skipped.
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
        // The program's own parser fills the config, so the arguments mean here what they mean on
        // the command line.
        const Cli::Command command =
            Cli::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        // Binary mode keeps the line ends as stored; text mode could change the CR LF of the CSV
        // records on Windows.
        std::ifstream file(golden + name + ".out", std::ios::binary);
        ASSERT_TRUE(file) << name;
        const std::string expected{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(WrittenByConfig(command.config.get(), command.format), expected) << name;
        EXPECT_EQ(Written(SettingsOf(command.config.get()), Get(command.config.get(), "seed"),
                          command.format),
                  expected)
            << name;
        ++checked;
    }
    // Without a lower bound the test would pass on a list that has lost its cases.
    EXPECT_GE(checked, 9);
}

TEST(Library, EveryFormatAndOptionWritesTheCommandLinesBytes) {
    karvelune_settings settings;
    karvelune_settings_init(&settings);
    settings.count = 300;
    settings.complement = 1;
    // Bit 1 is translate, 2 rude and 4 letters: no option, each one alone, then all three. With
    // four formats that makes 20 runs.
    for (const int flags : {0, 1, 2, 4, 7}) {
        settings.translate = flags & 1;
        // Gives 2 or 0, and `letters` below gives 4 or 0, so these cases also need any non-zero
        // value to count as on.
        settings.rude = flags & 2;
        settings.letters = flags & 4;
        for (int format = 0; format < karvelune_format_count(); ++format) {
            std::vector<std::string> args = ArgumentsOf(settings);
            // The seed must match the 77 passed to Written below, or the two would draw different
            // names.
            args.insert(args.end(),
                        {"--seed=77", "--format=" + std::string(karvelune_format_name(format))});
            const Outcome run = RunProgram(args);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(Written(settings, 77, format), run.out) << flags << " " << format;
        }
    }
}

// The refusals: a code each, the setting they are about, and the text
// karvelune-names says (its option for the setting's name) or, for the
// word limit, which the command line says as the window does, plain words.
TEST(Library, RefusesWhatTheCommandLineRefusesWithACode) {
    // Sets up each refusal through the config, then repeats it through the command line and the
    // struct, so that the three stay in step on the reason.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::int64_t>> set;
        int code;
        // Empty when the refusal is not laid on one setting, as with a range whose two ends
        // disagree.
        const char* setting;
    };
    // The first case is already over the limit with two groups, 1997 + 4 = 2001. With no words at
    // all the fixed sentence is the one possible name, so two distinct names cannot be had. In the
    // last case 2000 words would have to fit in 2001 letters.
    const std::vector<Case> cases{
        {"the word limit", {{"prefix", 1997}, {"complement", 4}}, KARVELUNE_E_TOO_LONG, ""},
        {"a count far over it", {{"prefix", INT64_MAX}}, KARVELUNE_E_TOO_LONG, ""},
        {"an inverted range", {{"min_letters", 10}, {"max_letters", 9}}, KARVELUNE_E_CONFLICT, ""},
        {"no name in range", {{"min_letters", 1000}}, KARVELUNE_E_NO_SUCH_NAMES, ""},
        {"fewer distinct names",
         {{"prefix", 0}, {"river", 0}, {"place", 0}, {"suffix", 0}, {"unique", 1}, {"count", 2}},
         KARVELUNE_E_NO_SUCH_NAMES,
         "unique"},
        {"too much to remember",
         {{"prefix", 20}, {"unique", 1}, {"count", INT64_MAX}},
         KARVELUNE_E_TOO_MANY,
         "unique"},
        {"too rare",
         {{"prefix", 2000}, {"river", 0}, {"place", 0}, {"suffix", 0}, {"max_letters", 2001}},
         KARVELUNE_E_NO_SUCH_NAMES,
         ""},
    };
    for (const Case& c : cases) {
        karvelune_config* config = karvelune_config_new();
        // Each value is accepted on its own, even INT64_MAX words; the limit and the conflicts
        // between settings are judged when the stream is opened.
        for (const auto& [name, value] : c.set)
            ASSERT_EQ(karvelune_config_set_int(config, name, value), KARVELUNE_OK) << name;
        EXPECT_EQ(karvelune_config_open(config), nullptr) << c.what;
        EXPECT_EQ(karvelune_config_code(config), c.code) << c.what;
        const std::string setting = karvelune_config_error_setting(config);
        const std::string reason = karvelune_config_error_reason(config);
        EXPECT_EQ(setting, c.setting) << c.what;
        // The full text is the setting, a colon and the reason, or the reason alone when no
        // setting is named.
        EXPECT_EQ(std::string(karvelune_config_error(config)),
                  setting.empty() ? reason : setting + ": " + reason);

        // karvelune-names says the same, its way; the struct of 1.2 gives
        // its text, as 1.2 promised.
        const karvelune_settings old = SettingsOf(config);
        // No seed is given, so these refusals must not depend on the one drawn.
        const Outcome run = RunProgram(ArgumentsOf(old));
        const std::string said = run.err;
        // The starting text would show up in the comparison below if the call left the buffer
        // alone.
        char error[512] = "untouched";
        EXPECT_EQ(karvelune_open(&old, 1, error, sizeof error), nullptr) << c.what;
        // The program's message is its name, the struct interface's text and a newline. Status 2
        // adds the pointer to --help.
        EXPECT_EQ("karvelune-names: " + std::string(error) +
                      (run.status == 2 ? " (see --help)" : "") + "\n",
                  said)
            << c.what;
        if (c.code == KARVELUNE_E_TOO_LONG) {
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(said.find("Pas plus de 2000 mol"), std::string::npos) << said;
            EXPECT_NE(reason.find("more than 2000 words"), std::string::npos) << reason;
        } else if (c.code == KARVELUNE_E_CONFLICT) {
            // The two sides name the same settings in their own spelling: --min-letters for the
            // program, min_letters for the library.
            EXPECT_EQ(said, "karvelune-names: --min-letters is above --max-letters (see --help)\n");
            EXPECT_EQ(reason, "min_letters is above max_letters");
        } else {
            EXPECT_EQ(run.status, 1);
            // A setting that is to blame turns into its option, so "unique" gives "--unique: "
            // before the reason.
            EXPECT_EQ(said, "karvelune-names: " + (setting.empty() ? "" : "--" + setting + ": ") +
                                reason + "\n");
        }
        karvelune_config_free(config);
    }
}

// Walks the whole table and takes every setting through its default, its limits, a refused value
// and a reset, using the row itself as the expectation. A new row is thus tested without new code,
// apart from the list of names below.
TEST(Library, ListsItsSettingsAndHoldsEachToItsRange) {
    std::set<std::string> names;
    karvelune_config* config = karvelune_config_new();
    ASSERT_NE(config, nullptr);
    for (const karvelune_setting* s = karvelune_setting_next(nullptr); s != nullptr;
         s = karvelune_setting_next(s)) {
        SCOPED_TRACE(s->name);
        EXPECT_TRUE(names.insert(s->name).second);
        // Compares pointers, so a lookup by name must return the very row that the walk gives.
        EXPECT_EQ(karvelune_setting_by_name(s->name), s);
        EXPECT_NE(std::string(s->description), "");
        EXPECT_EQ(karvelune_config_is_set(config, s->name), 0);
        if (s->type == KARVELUNE_TYPE_UINT) {
            // An optional setting that is not set reads as 0; the others read as their fallback.
            EXPECT_EQ(Get(config, s->name),
                      (s->flags & KARVELUNE_SETTING_OPTIONAL) != 0 ? 0 : s->ufallback);
            EXPECT_EQ(karvelune_config_set_uint(config, s->name, s->umost), KARVELUNE_OK);
            EXPECT_EQ(Get(config, s->name), s->umost);
            // The signed setter works on unsigned settings too, but has to refuse a negative value
            // instead of letting it wrap.
            EXPECT_EQ(karvelune_config_set_int(config, s->name, -1), KARVELUNE_E_RANGE);
            EXPECT_EQ(Get(config, s->name), s->umost); // a refused value changes nothing
        } else {
            EXPECT_EQ(GetInt(config, s->name), s->fallback);
            EXPECT_EQ(karvelune_config_set_int(config, s->name, s->least), KARVELUNE_OK);
            EXPECT_EQ(GetInt(config, s->name), s->least);
            // Guards the addition below: INT64_MAX + 1 would overflow, and such a setting has no
            // larger signed value to refuse.
            if (s->most < INT64_MAX) {
                EXPECT_EQ(karvelune_config_set_int(config, s->name, s->most + 1),
                          KARVELUNE_E_RANGE);
                EXPECT_EQ(std::string(karvelune_config_error_setting(config)), s->name);
            }
            // UINT64_MAX fits no signed setting; taken as a signed number it would turn into -1.
            EXPECT_EQ(karvelune_config_set_uint(config, s->name, UINT64_MAX), KARVELUNE_E_RANGE);
        }
        // The value accepted earlier still counts as set after the refusals. Only the reset takes
        // it back to unset.
        EXPECT_EQ(karvelune_config_is_set(config, s->name), 1);
        EXPECT_EQ(karvelune_config_reset(config, s->name), KARVELUNE_OK);
        EXPECT_EQ(karvelune_config_is_set(config, s->name), 0);
    }
    // The exact set, so a setting that is added, renamed or lost fails here.
    EXPECT_EQ(names, (std::set<std::string>{"count", "seed", "prefix", "river", "place", "suffix",
                                            "complement", "translate", "rude", "letters", "unique",
                                            "min_letters", "max_letters"}));
    EXPECT_EQ(karvelune_config_set_int(config, "prefixe", 1), KARVELUNE_E_UNKNOWN_SETTING);
    EXPECT_EQ(karvelune_config_code(config), KARVELUNE_E_UNKNOWN_SETTING);
    // The message repeats the unknown name, so a caller can see the misspelling.
    EXPECT_NE(std::string(karvelune_config_error(config)).find("prefixe"), std::string::npos);
    EXPECT_EQ(karvelune_config_set_int(config, "count", 5), KARVELUNE_OK);
    EXPECT_STREQ(karvelune_config_error(config), ""); // a success clears the last failure
    // The copy takes over the values set so far and is freed on its own.
    karvelune_config* copy = karvelune_config_dup(config);
    EXPECT_EQ(Get(copy, "count"), 5u);
    karvelune_config_free(copy);
    karvelune_config_free(config);
}

TEST(Library, CountsBeyondTheWindowsFieldsAreOverTheLimitOrLeftOut) {
    karvelune_config* config = karvelune_config_new();
    // INT64_MIN lies far below what the window's 32-bit fields hold, yet it has to count as "no
    // words" like any other negative number. A conversion to 32 bits could drop the sign and give
    // a different count.
    for (const char* group : {"prefix", "river", "place", "suffix", "complement"})
        ASSERT_EQ(karvelune_config_set_int(config, group, INT64_MIN), KARVELUNE_OK);
    ASSERT_EQ(karvelune_config_set_int(config, "translate", 1), KARVELUNE_OK);
    karvelune_stream* stream = karvelune_config_open(config);
    ASSERT_NE(stream, nullptr) << karvelune_config_error(config);
    karvelune_name name;
    ASSERT_EQ(karvelune_next(stream, &name), 1);
    // Nothing is drawn, so the name and its rendering are the two fixed sentences.
    EXPECT_STREQ(name.name, "Ah du speck du denkcht du bich fillich drole hein ?");
    EXPECT_STREQ(name.french, "Ainsi donc vous eussiez cru être spirituel, cher utilisateur ?");
    karvelune_close(stream);
    karvelune_config_free(config);
}

// The first record of seed 1 in `format` with one setting changed from
// its default.
std::string FirstRecord(const char* name, std::int64_t value, int format) {
    // The seed is fixed, so a difference between two records comes from the changed setting and
    // not from chance.
    karvelune_config* config = karvelune_config_new();
    EXPECT_EQ(karvelune_config_set_uint(config, "seed", 1), KARVELUNE_OK);
    // A null name asks for the record with all defaults.
    if (name != nullptr) {
        EXPECT_EQ(karvelune_config_set_int(config, name, value), KARVELUNE_OK) << name;
    }
    karvelune_stream* stream = karvelune_config_open(config);
    std::string record(4096, '\0');
    std::size_t needed = 0;
    // Settings leave the number of names at its default of one, so a single write holds the whole
    // output, provided it fits in the 4096 bytes.
    const std::ptrdiff_t length =
        karvelune_write(stream, config, format, record.data(), record.size(), &needed);
    EXPECT_GT(length, 0) << karvelune_error(stream);
    // A failed write returns a negative length, which would become a huge size in the cast; the
    // maximum turns it into an empty record.
    record.resize(static_cast<std::size_t>(std::max<std::ptrdiff_t>(length, 0)));
    karvelune_close(stream);
    karvelune_config_free(config);
    return record;
}

// Each setting's kinds say what it does, whatever its name: a word count
// changes how many words of its group a name holds, a flag of the name what
// the window shows of it, a field what the records hold; a bound of the run
// changes nothing of a name's record.
TEST(Library, EachSettingsKindIsWhatItDoes) {
    const std::string plain = FirstRecord(nullptr, 0, KARVELUNE_FORMAT_JSONL);
    const std::string window = FirstRecord(nullptr, 0, KARVELUNE_FORMAT_TEXT);
    // Masks out flags that are not kinds, such as the optional one, before the comparisons below.
    const unsigned kinds = KARVELUNE_SETTING_WORDS | KARVELUNE_SETTING_NAME_FLAG |
                           KARVELUNE_SETTING_FIELD | KARVELUNE_SETTING_RUN;
    for (const karvelune_setting* s = karvelune_setting_next(nullptr); s != nullptr;
         s = karvelune_setting_next(s)) {
        SCOPED_TRACE(s->name);
        const unsigned kind = s->flags & kinds;
        EXPECT_NE(kind, 0u);
        if ((kind & KARVELUNE_SETTING_WORDS) != 0) {
            EXPECT_EQ(kind, KARVELUNE_SETTING_WORDS);
            EXPECT_EQ(s->type, KARVELUNE_TYPE_INT);
            // The word count moves two above its default with the same seed, and the record must
            // differ from the default one.
            EXPECT_NE(FirstRecord(s->name, s->fallback + 2, KARVELUNE_FORMAT_TEXT), window);
        } else if ((kind & KARVELUNE_SETTING_NAME_FLAG) != 0) {
            EXPECT_EQ(s->type, KARVELUNE_TYPE_BOOL);
            EXPECT_NE(FirstRecord(s->name, 1, KARVELUNE_FORMAT_TEXT), window);
            // The characters "," appear in a JSON line only between a string value and a further
            // key. {"name":"Ab"} has none, while {"name":"Ab","letters":2} has, so finding them
            // means the setting added a field.
            EXPECT_EQ(FirstRecord(s->name, 1, KARVELUNE_FORMAT_JSONL).find("\",\"") !=
                          std::string::npos,
                      (kind & KARVELUNE_SETTING_FIELD) != 0);
        } else {
            // A bound of the run may carry no second kind.
            EXPECT_EQ(kind, KARVELUNE_SETTING_RUN);
        }
    }
    EXPECT_EQ(plain.find("\",\""), std::string::npos); // the name alone
}

TEST(Library, ReadsACountTextAsTheWindowDoes) {
    struct Case {
        const char* text;
        int code;
        // The starting 99 tells an untouched output from a written one.
        std::int32_t value; // what *out holds after the call, from 99
    };
    // A decimal number out of range is clamped to the nearer limit and reported as a range error,
    // so 2147483648 gives INT32_MAX. A text that is no number leaves the output alone. A ninth
    // hexadecimal digit is a syntax error, not a range error.
    for (const Case& c : {
             Case{"3", KARVELUNE_OK, 3},
             Case{"   -12", KARVELUNE_OK, -12},
             Case{"+0", KARVELUNE_OK, 0},
             Case{"$FFFFFFFF", KARVELUNE_OK, -1},
             Case{" x7fffffff", KARVELUNE_OK, INT32_MAX},
             Case{"0x80000000", KARVELUNE_OK, INT32_MIN},
             Case{"-2147483648", KARVELUNE_OK, INT32_MIN},
             Case{"2147483648", KARVELUNE_E_RANGE, INT32_MAX},
             Case{"-99999999999999999999999", KARVELUNE_E_RANGE, INT32_MIN},
             Case{"$100000000", KARVELUNE_E_SYNTAX, 99},
             Case{"", KARVELUNE_E_SYNTAX, 99},
             Case{"5 ", KARVELUNE_E_SYNTAX, 99},
             Case{"-$1", KARVELUNE_E_SYNTAX, 99},
             Case{"0X1", KARVELUNE_E_SYNTAX, 99},
             Case{"trois", KARVELUNE_E_SYNTAX, 99},
         }) {
        std::int32_t value = 99;
        EXPECT_EQ(karvelune_count_read(c.text, &value), c.code) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
    std::int32_t value = 99;
    EXPECT_EQ(karvelune_count_read(nullptr, &value), KARVELUNE_E_ARGUMENT);
    EXPECT_EQ(karvelune_count_read("1", nullptr), KARVELUNE_E_ARGUMENT);
    // Both failed calls left the value as it was.
    EXPECT_EQ(value, 99);
}

// The input has 7 bytes. FF and the cut-off pair E2 82 each become U+FFFD, three bytes long, while
// C3 A9 is valid and stays, which gives 1 + 3 + 2 + 3 + 1 = 10.
TEST(Library, MakesATypedTextValidUtf8LikeSnprintf) {
    const std::string text = "a\xFF\xC3\xA9\xE2\x82z";
    EXPECT_EQ(karvelune_text_utf8(text.data(), text.size(), nullptr, 0), 10);
    char out[16];
    EXPECT_EQ(karvelune_text_utf8(text.data(), text.size(), out, sizeof out), 10);
    EXPECT_STREQ(out, "a\xEF\xBF\xBD\xC3\xA9\xEF\xBF\xBDz");
    // Room for 3 keeps two bytes and the closing zero. The cut falls inside a character, and the
    // return value is still the full length, so a caller can size a second call.
    EXPECT_EQ(karvelune_text_utf8(text.data(), text.size(), out, 3), 10);
    EXPECT_STREQ(out, "a\xEF");
    // A null text is allowed with length 0 and refused with any bytes to read. In the same way a
    // null output is allowed only with no room.
    EXPECT_EQ(karvelune_text_utf8(nullptr, 0, out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(karvelune_text_utf8(nullptr, 1, out, sizeof out), -1);
    EXPECT_EQ(karvelune_text_utf8("a", 1, nullptr, 1), -1);
}

TEST(Library, AStreamWithoutASeedTellsTheOneItDrewAndTheSameSeedGivesTheSameNames) {
    karvelune_config* config = karvelune_config_new();
    karvelune_config_set_uint(config, "count", 50);
    karvelune_stream* fresh = karvelune_config_open(config);
    ASSERT_NE(fresh, nullptr);
    // A config without a seed makes the stream draw one, and karvelune_seed reports it. Setting it
    // on the config turns the second stream into a replay of the first.
    karvelune_config_set_uint(config, "seed", karvelune_seed(fresh));
    karvelune_stream* again = karvelune_config_open(config);
    karvelune_config_free(config); // a stream keeps what it needs
    karvelune_name a, b;
    int names = 0;
    // The two streams advance in step. Both names are compared before either stream moves on, so
    // neither text has to outlast the next call on its stream.
    while (karvelune_next(fresh, &a) > 0) {
        ASSERT_EQ(karvelune_next(again, &b), 1);
        EXPECT_STREQ(a.name, b.name);
        ++names;
    }
    // Guards against a loop that ends early and compares little or nothing.
    EXPECT_EQ(names, 50);
    karvelune_close(fresh);
    karvelune_close(again);
}

// Compares eight seeds drawn one after another with the same eight drawn at once. Distinct names
// and a minimum length make the streams keep and reject names, so state shared between them would
// show as a difference.
TEST(Library, StreamsOnManyThreadsGiveWhatOneThreadGives) {
    karvelune_config* config = karvelune_config_new();
    karvelune_config_set_uint(config, "count", 2000);
    karvelune_config_set_int(config, "unique", 1);
    karvelune_config_set_uint(config, "min_letters", 30);
    const auto draw = [](karvelune_config* c, std::uint64_t seed) {
        // Each run works on its own copy, since setting the seed on the shared config would be a
        // race between threads. The shared config is only read.
        karvelune_config* mine = karvelune_config_dup(c);
        karvelune_config_set_uint(mine, "seed", seed);
        karvelune_stream* stream = karvelune_config_open(mine);
        std::string all;
        karvelune_name name;
        while (stream != nullptr && karvelune_next(stream, &name) > 0)
            all += std::string(name.name) + "\n";
        karvelune_close(stream);
        karvelune_config_free(mine);
        return all;
    };
    // `together` gets its eight elements up front: each thread then writes one of its own, and the
    // vector does not grow while they run.
    std::vector<std::string> alone, together(8);
    for (std::uint64_t seed = 0; seed < 8; ++seed)
        alone.push_back(draw(config, seed));
    std::vector<std::thread> threads;
    // The seed is captured by value, because the loop changes its variable while the threads are
    // running. The rest is captured by reference and stays alive until the joins.
    for (std::uint64_t seed = 0; seed < 8; ++seed)
        threads.emplace_back([&, seed] { together[seed] = draw(config, seed); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(together, alone);
    // Freed only after the joins, as the threads copy from it.
    karvelune_config_free(config);
}

// Goes through the calls with null pointers, unknown names and formats outside the table. Each has
// a defined answer: an error code, a null pointer, -1 or nothing at all for the free and close
// calls.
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
    // A null place for the name counts as a fault of the stream, and the next call fails even with
    // a proper argument.
    EXPECT_LT(karvelune_next(stream, nullptr), 0);
    EXPECT_STRNE(karvelune_error(stream), "");
    EXPECT_LT(karvelune_next(stream, &name), 0); // a fault stays
    karvelune_close(stream);

    karvelune_settings none;
    karvelune_settings_init(&none);
    // A count of zero is accepted; the stream opens and is at its end from the start.
    none.count = 0;
    stream = karvelune_open(&none, 3, nullptr, 0);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(karvelune_next(stream, &name), 0);
    karvelune_close(stream);

    const karvelune_name some{.name = "Ab", .french = nullptr, .letters = 2};
    char out[8];
    // Covers both sides next to the valid range and the extremes of int, where a careless index
    // calculation would overflow.
    for (const int format : {-1, karvelune_format_count(), INT_MIN, INT_MAX})
        EXPECT_EQ(karvelune_format_record(nullptr, format, &some, out, sizeof out), -1);
    EXPECT_EQ(karvelune_format_record(nullptr, KARVELUNE_FORMAT_LIST, nullptr, out, sizeof out),
              -1);
    // A record needs a name text, so a struct without one is refused like a missing struct.
    const karvelune_name nameless{.name = nullptr, .french = nullptr, .letters = 0};
    EXPECT_EQ(karvelune_format_record(nullptr, KARVELUNE_FORMAT_LIST, &nameless, out, sizeof out),
              -1);
    // A null buffer is allowed only with size 0, the measuring call; here it claims four bytes.
    EXPECT_EQ(karvelune_format_record(nullptr, KARVELUNE_FORMAT_LIST, &some, nullptr, 4), -1);
    EXPECT_EQ(karvelune_format_header(nullptr, 9, out, sizeof out), -1);

    // The settings by name.
    std::int64_t i = 0;
    std::uint64_t u = 0;
    EXPECT_EQ(karvelune_setting_by_name(nullptr), nullptr);
    EXPECT_EQ(karvelune_setting_by_name("nothing"), nullptr);
    // A row that is not from the library's table has no successor, so the walk ends instead of
    // reading past it.
    const karvelune_setting foreign{};
    EXPECT_EQ(karvelune_setting_next(&foreign), nullptr);
    EXPECT_EQ(karvelune_config_dup(nullptr), nullptr);
    karvelune_config_free(nullptr);
    EXPECT_EQ(karvelune_config_set_int(nullptr, "count", 1), KARVELUNE_E_ARGUMENT);
    EXPECT_EQ(karvelune_config_set_uint(nullptr, "count", 1), KARVELUNE_E_ARGUMENT);
    EXPECT_EQ(karvelune_config_reset(nullptr, "count"), KARVELUNE_E_ARGUMENT);
    EXPECT_EQ(karvelune_config_get_int(nullptr, "count", &i), KARVELUNE_E_ARGUMENT);
    EXPECT_EQ(karvelune_config_get_uint(nullptr, "count", &u), KARVELUNE_E_ARGUMENT);
    // Returns -1 because 0 and 1 are both real answers.
    EXPECT_EQ(karvelune_config_is_set(nullptr, "count"), -1);
    EXPECT_EQ(karvelune_config_open(nullptr), nullptr);
    EXPECT_EQ(karvelune_config_code(nullptr), KARVELUNE_E_ARGUMENT);
    EXPECT_STRNE(karvelune_config_error(nullptr), "");
    EXPECT_STREQ(karvelune_config_error_setting(nullptr), "");
    EXPECT_EQ(karvelune_error_code(nullptr), KARVELUNE_E_ARGUMENT);
    karvelune_config* config = karvelune_config_new();
    EXPECT_EQ(karvelune_config_set_int(config, nullptr, 1), KARVELUNE_E_ARGUMENT);
    EXPECT_EQ(karvelune_config_code(config), KARVELUNE_E_ARGUMENT);
    EXPECT_EQ(karvelune_config_reset(config, "nothing"), KARVELUNE_E_UNKNOWN_SETTING);
    EXPECT_EQ(karvelune_config_get_int(config, "count", nullptr), KARVELUNE_E_ARGUMENT);
    EXPECT_EQ(karvelune_config_get_uint(config, nullptr, &u), KARVELUNE_E_ARGUMENT);
    EXPECT_EQ(karvelune_config_get_int(config, "nothing", &i), KARVELUNE_E_UNKNOWN_SETTING);
    EXPECT_EQ(karvelune_config_is_set(config, nullptr), -1);
    // The setter accepts the full unsigned range, but the value does not fit the signed getter.
    // The case below is the mirror image: -5 does not fit the unsigned one.
    EXPECT_EQ(karvelune_config_set_uint(config, "count", UINT64_MAX), KARVELUNE_OK);
    EXPECT_EQ(karvelune_config_get_int(config, "count", &i), KARVELUNE_E_RANGE);
    EXPECT_EQ(karvelune_config_set_int(config, "prefix", -5), KARVELUNE_OK);
    EXPECT_EQ(karvelune_config_get_uint(config, "prefix", &u), KARVELUNE_E_RANGE);
    EXPECT_EQ(karvelune_config_format_record(config, KARVELUNE_FORMAT_LIST, nullptr, out, 8), -1);
    karvelune_config_free(config);
    EXPECT_EQ(karvelune_config_format_header(nullptr, KARVELUNE_FORMAT_LIST, out, sizeof out), 0);

    // karvelune_write with no such format, or nowhere to write: the stream
    // says why, with its code.
    struct Bad {
        int format;
        char* to;
        std::size_t room;
    };
    for (const auto& [format, to, room] : {Bad{99, out, sizeof out}, Bad{-1, out, sizeof out},
                                           Bad{KARVELUNE_FORMAT_LIST, nullptr, 8}}) {
        // A new stream for each case, because a fault stays on the stream and would hide whether
        // the next call raised its own.
        stream = karvelune_open(nullptr, 3, nullptr, 0);
        // Starts at 5 so the check below proves that a failed write sets it to 0.
        std::size_t needed = 5;
        EXPECT_EQ(karvelune_write(stream, nullptr, format, to, room, &needed), -1) << format;
        EXPECT_EQ(needed, 0u);
        EXPECT_EQ(karvelune_error_code(stream), KARVELUNE_E_ARGUMENT) << format;
        EXPECT_STRNE(karvelune_error(stream), "") << format;
        karvelune_close(stream);
    }
}

TEST(Library, FormatsLikeSnprintf) {
    karvelune_settings settings;
    karvelune_settings_init(&settings);
    settings.translate = settings.letters = 1;
    // Holds a comma and quotes, so the CSV field needs quoting and doubled quotes. Its text has 7
    // characters.
    const karvelune_name name{.name = "Ab, \"c\"", .french = "Dé", .letters = 7};
    const std::string whole = "\"Ab, \"\"c\"\"\",Dé,7\r\n";
    // The whole record is 19 bytes. The sizes cover the measuring call, room for the closing zero
    // alone, a cut, one byte too few, an exact fit and room to spare.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{5}, whole.size(),
                                   whole.size() + 1, whole.size() + 10}) {
        std::string out(size + 1, '#'); // one byte past `size`, which must stay
        EXPECT_EQ(karvelune_format_record(&settings, KARVELUNE_FORMAT_CSV, &name,
                                          size == 0 ? nullptr : out.data(), size),
                  static_cast<std::ptrdiff_t>(whole.size()));
        if (size > 0) {
            // One byte of the room goes to the closing zero. Size 5 keeps 4 bytes, and size 19
            // keeps 18 and so loses the final newline.
            const std::size_t kept = std::min(size - 1, whole.size());
            EXPECT_EQ(out.substr(0, kept), whole.substr(0, kept));
            EXPECT_EQ(out[kept], '\0');
        }
        EXPECT_EQ(out[size], '#');
    }
    // A missing rendering is an empty field; the text format's lines.
    const karvelune_name plain{.name = "Ab", .french = nullptr, .letters = 2};
    // The settings ask for a rendering, so the field stays in the record even though the name has
    // none.
    EXPECT_EQ(Formatted(settings, KARVELUNE_FORMAT_JSONL, &plain),
              "{\"name\":\"Ab\",\"french\":\"\",\"letters\":2}\n");
    EXPECT_EQ(Formatted(settings, KARVELUNE_FORMAT_TEXT, &name),
              "Ab, \"c\"\nEt comme on dit dans l'intérieur :\nDé\nS'gebt 7 letter.\n\n");
    // A caller's invalid UTF-8 is written as U+FFFD: every record stays valid.
    const karvelune_name invalid{
        .name = "A\xFF\xC3(b\xE2\x82", .french = "\xED\xA0\x80", .letters = 4};
    EXPECT_EQ(
        Formatted(settings, KARVELUNE_FORMAT_JSONL, &invalid),
        "{\"name\":\"A\uFFFD\uFFFD(b\uFFFD\",\"french\":\"\uFFFD\uFFFD\uFFFD\",\"letters\":4}\n");
    char header[32];
    // The length is 4 + 1 + 6 + 1 + 7 + 2 = 21, with the line end and without the closing zero.
    EXPECT_EQ(karvelune_format_header(&settings, KARVELUNE_FORMAT_CSV, header, sizeof header), 21);
    EXPECT_STREQ(header, "name,french,letters\r\n");
    EXPECT_EQ(karvelune_format_header(&settings, KARVELUNE_FORMAT_LIST, header, sizeof header), 0);
    EXPECT_STREQ(header, "");
}

TEST(Library, NamesItsFormatsAndVersion) {
    // The position in this list is the number of the format, so the order is part of the
    // interface.
    const std::vector<std::string> names{"text", "list", "csv", "jsonl"};
    ASSERT_EQ(karvelune_format_count(), static_cast<int>(names.size()));
    for (int format = 0; format < karvelune_format_count(); ++format) {
        EXPECT_EQ(karvelune_format_name(format), names[static_cast<std::size_t>(format)]);
        EXPECT_EQ(karvelune_format_find(names[static_cast<std::size_t>(format)].c_str()), format);
    }
    EXPECT_EQ(karvelune_format_name(-1), nullptr);
    EXPECT_EQ(karvelune_format_name(karvelune_format_count()), nullptr);
    // Names match by exact case.
    EXPECT_EQ(karvelune_format_find("CSV"), -1);
    EXPECT_EQ(karvelune_format_find(""), -1);
    EXPECT_EQ(karvelune_format_find(nullptr), -1);
    EXPECT_STREQ(karvelune_version(), KARVELUNE_VERSION);
    EXPECT_EQ(std::to_string(KARVELUNE_VERSION_MAJOR) + "." +
                  std::to_string(KARVELUNE_VERSION_MINOR) + "." +
                  std::to_string(KARVELUNE_VERSION_PATCH),
              KARVELUNE_VERSION);
    // Packs the version into one number that can be compared, with a byte each for minor and
    // patch: 1.2.3 gives 0x10203.
    EXPECT_EQ(KARVELUNE_VERNUM, KARVELUNE_VERSION_MAJOR * 0x10000 +
                                    KARVELUNE_VERSION_MINOR * 0x100 + KARVELUNE_VERSION_PATCH);
    EXPECT_STREQ(karvelune_format_summary(KARVELUNE_FORMAT_LIST), "one name a line");
    EXPECT_EQ(karvelune_format_summary(karvelune_format_count()), nullptr);
}

// Defined in the C source, which no header declares; the signature here must be kept equal to it
// by hand, because C linkage does not check the parameter types.
extern "C" long karvelune_test_list_from_c(unsigned count, char* out, std::size_t size);

TEST(Library, ServesAProgramInC) {
    std::string out(4096, '\0');
    // The C function returns -1 on any failure of its own, so the check below stops before that
    // value is used as a length.
    const long used = karvelune_test_list_from_c(20, out.data(), out.size());
    ASSERT_GT(used, 0);
    // The options mirror what the C function sets: seed 42, 20 names and translate on, in the list
    // format.
    const Outcome run = RunProgram({"karvelune-names", "-s", "42", "-n", "20", "-t", "-f", "list"});
    EXPECT_EQ(out.substr(0, static_cast<std::size_t>(used)), run.out);
}

TEST(Library, FreshSeedsDiffer) {
    std::set<std::uint64_t> seeds;
    for (int i = 0; i < 8; ++i)
        seeds.insert(karvelune_fresh_seed());
    // Asks only that the eight seeds are not all equal, so a chance repeat does not fail the test.
    EXPECT_GT(seeds.size(), 1u);
}

} // namespace

namespace {

// karvelune_write gives the bytes that karvelune_next and
// karvelune_config_format_record give one by one, whatever its room, and
// keeps a name it could not fit for the next call or karvelune_next: with
// the rendering and the letter count, and with the name alone (which it may
// draw straight into the room, when there is enough of it), rude words and
// complements among them.
TEST(Library, WritesWholeRecordsInWhateverRoomItHas) {
    using Settings = std::vector<std::pair<const char*, std::int64_t>>;
    // The first set writes the rendering and the count, the second the name alone. These are the
    // two cases where the writer may work in different ways.
    for (const Settings& settings : {Settings{{"translate", 1}, {"letters", 1}},
                                     Settings{{"rude", 1}, {"prefix", 0}, {"complement", 2}}}) {
        karvelune_config* config = karvelune_config_new();
        karvelune_config_set_uint(config, "count", 400);
        karvelune_config_set_uint(config, "seed", 12);
        for (const auto& [name, value] : settings)
            karvelune_config_set_int(config, name, value);
        for (int format = 0; format < karvelune_format_count(); ++format) {
            const std::string expected = WrittenByConfig(config, format);
            const std::string header(static_cast<std::size_t>(karvelune_config_format_header(
                                         config, format, nullptr, 0)),
                                     '\0');
            for (const std::size_t room :
                 {std::size_t{1}, std::size_t{97}, std::size_t{300}, std::size_t{65536}}) {
                karvelune_stream* stream = karvelune_config_open(config);
                // karvelune_write gives records only, so the header is taken over from the
                // expected text.
                std::string written = expected.substr(0, header.size());
                std::vector<char> buffer(room);
                for (;;) {
                    // Starts at a non-zero value, so the checks on it below rely on the call
                    // having set it.
                    std::size_t needed = 99;
                    const std::ptrdiff_t got =
                        karvelune_write(stream, config, format, buffer.data(), room, &needed);
                    ASSERT_GE(got, 0) << karvelune_error(stream);
                    // Nothing written and nothing needed means the end. Nothing written with a
                    // size in `needed` means that the next record does not fit.
                    if (got == 0 && needed == 0)
                        break;
                    if (got == 0) {
                        ASSERT_GT(needed, room);
                        // Exactly the reported size must do: records are written without a closing
                        // zero, unlike by the format calls. The name that did not fit is held and
                        // comes out here, so none is lost or repeated.
                        std::vector<char> larger(needed);
                        ASSERT_EQ(
                            karvelune_write(stream, config, format, larger.data(), needed, &needed),
                            static_cast<std::ptrdiff_t>(larger.size()));
                        written.append(larger.data(), larger.size());
                        continue;
                    }
                    EXPECT_EQ(needed, 0u);
                    written.append(buffer.data(), static_cast<std::size_t>(got));
                }
                EXPECT_EQ(written, expected) << format << " " << room;
                karvelune_close(stream);
            }
        }
        karvelune_config_free(config);
    }
    // A name that did not fit is the next one karvelune_next gives.
    karvelune_config* config = karvelune_config_new();
    karvelune_config_set_uint(config, "count", 40);
    karvelune_config_set_uint(config, "seed", 12);
    karvelune_stream* stream = karvelune_config_open(config);
    // Four bytes are too few for the first record, which forces the stream to hold its name back.
    char small[4];
    std::size_t needed = 0;
    EXPECT_EQ(karvelune_write(stream, config, KARVELUNE_FORMAT_LIST, small, sizeof small, &needed),
              0);
    EXPECT_GT(needed, sizeof small);
    karvelune_name name;
    ASSERT_EQ(karvelune_next(stream, &name), 1);
    // A list record is the name and a newline, so the size reported before is one more than the
    // name's length.
    EXPECT_EQ(std::strlen(name.name) + 1, needed);
    // These refused calls stand last, because a bad argument leaves a fault on the stream and it
    // gives no more names.
    EXPECT_EQ(karvelune_write(nullptr, config, 0, small, sizeof small, &needed), -1);
    EXPECT_EQ(karvelune_write(stream, config, 9, small, sizeof small, &needed), -1);
    EXPECT_EQ(karvelune_write(stream, config, 0, nullptr, 4, &needed), -1);
    karvelune_close(stream);
    karvelune_config_free(config);
}

} // namespace
