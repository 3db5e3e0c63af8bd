// Writes what is made of karvelune-names' option table and the library's
// formats at build time: the manual page's options and formats, and the
// completions of bash, zsh and fish.
//   karvelune-names-docs man|formats|bash|zsh|fish OUTPUT
#include "Options.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

using namespace Cli;

namespace {

// Text for roff: backslashes and dashes escaped, no line starting with a
// control character.
std::string Roff(std::string_view text) {
    std::string out;
    // One pass over the input, so the backslashes put in here are not escaped again. A bare dash
    // may be set as a hyphen, which could not be copied into a shell as an option.
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // Only the start of the text is looked at, so a text of several lines has to go through
    // Sentence first, which joins them. The \& prints nothing but keeps roff from taking the first
    // character for a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out.insert(0, "\\&");
    return out;
}

// A help line as a sentence: its first letter capital, a period at the end,
// its line breaks spaces.
std::string Sentence(std::string text) {
    for (char& c : text) {
        if (c == '\n')
            c = ' ';
    }
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    // A text that closes with a parenthesis is left as it is; "show this help and stop" becomes
    // "Show this help and stop."
    if (!text.empty() && text.back() != '.' && text.back() != ')')
        text += '.';
    return text;
}

// Writes one tagged paragraph an option. The .BR request sets its arguments in bold and roman by
// turns, so the order of the pieces matters: for the count it reads .BR \-n ", " \-\-count "
// \fIN\fP", with the spellings in bold and the comma in roman.
std::string ManOptions() {
    std::string out;
    for (const OptionRow& option : OptionTable()) {
        out += ".TP\n.BR ";
        for (const char letter : option.shortNames)
            out += std::string("\\-") + letter + " \", \" ";
        out += Roff(option.Dashed());
        if (option.TakesValue())
            out += " \" \\fI" + option.valueName + "\\fP\"";
        out += "\n";
        const karvelune_setting* setting = option.setting;
        // Taken before the test for a missing setting, since the format's row has none either and
        // would otherwise print its help, the whole list of formats, here. The default is read
        // from a fresh Command, so it follows the parser's.
        if (option.own == Own::Format) {
            out += "The output format, one of " + FormatNames() + "; " +
                   karvelune_format_name(Command{}.format) + " by default (see\n.BR FORMATS ).\n";
            continue;
        }
        if (setting == nullptr) {
            out += Roff(Sentence(option.help)) + "\n";
            continue;
        }
        // The setting's own description, not option.help: that one is already wrapped and may end
        // in the default, which is told separately below.
        out += Roff(Sentence(setting->description)) + "\n";
        // A count of words can also be given in hexadecimal, so it gets a pointer to COUNTS in
        // place of a decimal range. A flag gets neither range nor default.
        if (IsWordCount(*setting)) {
            out += DefaultOf(*setting) + " by default (see\n.BR COUNTS ).\n";
        } else if (setting->type != KARVELUNE_TYPE_BOOL) {
            out += "From " + RangeOf(*setting) + " (decimal)";
            // An optional setting is given no default, as in the help text of the program.
            if ((setting->flags & KARVELUNE_SETTING_OPTIONAL) == 0)
                out += "; " + DefaultOf(*setting) + " by default";
            out += ".\n";
        }
    }
    return out;
}

// What the manual says of a format beyond its summary, by its name: a
// format without an entry here is told by its summary alone.
struct FormatDetail {
    std::string_view format, roff;
};
// These texts are roff already and are added without Roff(), so their backslashes and leading dots
// take effect. Each must end with a line break, or the .TP of the next format would not start a
// line. Each name must be one the library knows; main checks that before the formats are written.
constexpr std::array FormatDetails{
    FormatDetail{"text", "For each name, the lines one press of the window adds to\n"
                         "its output box: the name; with\n"
                         ".BR \\-\\-translate ,\n"
                         "the line\n"
                         ".B Et comme on dit dans l'int\\['e]rieur :\n"
                         "and the rendering; with\n"
                         ".BR \\-\\-letters ,\n"
                         "the line \\fBS'gebt \\fIN\\fB letter.\\fR;\n"
                         "then an empty line.\n"},
    FormatDetail{"csv",
                 "RFC 4180: the header row, then one row a name, each line ended by CR\n"
                 "LF.\n"
                 "The fields are\n"
                 ".BR name ,\n"
                 "then\n"
                 ".B french\n"
                 "with\n"
                 ".B \\-\\-translate\n"
                 "(the rendering, without the heading line) and\n"
                 ".B letters\n"
                 "(a number) with\n"
                 ".BR \\-\\-letters .\n"
                 "A field is put in double quotes, its double quotes doubled, when it holds a\n"
                 "double quote, a comma, a CR or an LF; otherwise it stands bare.\n"
                 "With a count of 0, the header row alone is written.\n"},
    FormatDetail{"jsonl", "With the same fields as\n"
                          ".BR csv ,\n"
                          "for example\n"
                          ".BR {\"name\":\"...\",\"french\":\"...\",\"letters\":30} .\n"
                          "Strings are UTF\\-8; a double quote, a backslash and the control "
                          "characters\n"
                          "are escaped, the latter as\n"
                          ".BI \\e\\|u00 XX\\fR.\n"},
};

// The manual page's FORMATS: each format, its summary, and what more the
// manual says of it.
std::string ManFormats() {
    std::string out;
    // The library's list sets the order and decides which formats appear; the details above only
    // add to it.
    for (int format = 0; format < karvelune_format_count(); ++format) {
        const std::string_view name = karvelune_format_name(format);
        out += ".TP\n.B " + Roff(name) + "\n" + Roff(Sentence(karvelune_format_summary(format)));
        if (format == Command{}.format)
            out += " The default.";
        out += "\n";
        for (const FormatDetail& detail : FormatDetails) {
            if (detail.format == name)
                out += detail.roff;
        }
    }
    return out;
}

// An option's spellings, `separator` between them: "-n --count".
std::string SpeltAs(const OptionRow& option, std::string_view separator) {
    std::string spelt;
    // The separator follows each letter and the long spelling comes last, so none is left over at
    // the end. With " | " the result is a pattern for bash's case: "-n | --count".
    for (const char letter : option.shortNames) {
        spelt += '-';
        spelt += letter;
        spelt += separator;
    }
    spelt += option.Dashed();
    return spelt;
}

// Adds `item` to a list of items written `separator` apart.
void AddTo(std::string& list, std::string_view separator, std::string_view item) {
    if (!list.empty())
        list += separator;
    list += item;
}

// Sorts the options into the word list offered by default and the case patterns of those that take
// a value, then sets these into a fixed script.
std::string Bash() {
    std::string options, valued, formatNames, formatOption;
    for (const OptionRow& option : OptionTable()) {
        AddTo(options, " ", SpeltAs(option, " "));
        // The format stays out of `valued`: its value is completed from the format names, while
        // the options there take numbers, for which nothing is offered.
        if (option.own == Own::Format) {
            formatNames = SpeltAs(option, " | ");
            formatOption = option.Dashed();
        } else if (option.TakesValue())
            AddTo(valued, " | ", SpeltAs(option, " | "));
    }
    // In the script, "--format=c" split at "=" gives cur "c" and prev "=", so prev is taken from
    // two words back and becomes "--format". When the cursor is right after "=", cur is "=" itself
    // and is emptied, so that every format matches. The test for an index of at least 2 keeps the
    // look back inside the array.
    return "# bash completion for karvelune-names                      -*- shell-script -*-\n"
           "# Made from the program's option table when it is built.\n\n"
           "_karvelune_names() {\n"
           "    local cur prev\n"
           "    cur=${COMP_WORDS[COMP_CWORD]}\n"
           "    prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
           "    # With \"=\" among the word breaks, \"--format=c\" comes as \"--format\" \"=\" "
           "\"c\".\n"
           "    if [[ $cur == = ]]; then\n"
           "        cur=\n"
           "    elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then\n"
           "        prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
           "    fi\n"
           "    local options=\"" +
           options +
           "\"\n"
           "    local formats=\"" +
           FormatNames(" ") +
           "\"\n\n"
           "    case $prev in\n"
           "        " +
           formatNames +
           ")\n"
           "            mapfile -t COMPREPLY < <(compgen -W \"$formats\" -- \"$cur\")\n"
           "            return\n"
           "            ;;\n"
           "        " +
           valued +
           ")\n"
           "            # A number: nothing to offer.\n"
           "            COMPREPLY=()\n"
           "            return\n"
           "            ;;\n"
           "    esac\n"
           "    case $cur in\n"
           "        " +
           formatOption +
           "=*)\n"
           "            mapfile -t COMPREPLY < <(compgen -W \"$formats\" -- \"${cur#" +
           formatOption +
           "=}\")\n"
           "            return\n"
           "            ;;\n"
           "    esac\n"
           "    mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
           "} &&\n"
           "    complete -F _karvelune_names karvelune-names\n";
}

// A text inside single quotes of a shell.
std::string Quoted(std::string_view text) {
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'. Line breaks become spaces to keep the
    // argument on one line.
    for (const char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c == '\n' ? ' ' : c;
    }
    return out + "'";
}

// What an option does, in one line for a completion's menu: a setting's
// description, the first line of the program's own options' help.
std::string Summary(const OptionRow& option) {
    // The row's help would bring line breaks and the default into the menu.
    if (option.setting != nullptr)
        return option.setting->description;
    if (option.own == Own::Format)
        return "the output format";
    // Without a line break find returns npos, and substr then takes the whole text.
    return option.help.substr(0, option.help.find('\n'));
}

// A help line for zsh's brackets, which end at "]".
std::string ZshHelp(const std::string& text) {
    std::string out;
    for (const char c : text)
        out += c == ']' || c == '[' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out;
}

// Builds one call of _arguments with one specification an option, each on a continued line. Its -s
// lets single-letter options be stacked, and -S ends the options at "--".
std::string Zsh() {
    std::string out = "#compdef karvelune-names\n"
                      "# zsh completion for karvelune-names, made from the program's option table\n"
                      "# when it is built.\n\n"
                      "_arguments -s -S \\\n";
    for (const OptionRow& option : OptionTable()) {
        const std::string help = ZshHelp(Summary(option));
        // What follows the brackets: the format names in parentheses are offered as choices, a
        // lone space shows the value's name and offers nothing, and a flag has no action at all.
        std::string action;
        if (option.own == Own::Format)
            action = ":" + option.valueName + ":(" + FormatNames(" ") + ")";
        else if (option.TakesValue())
            action = ":" + option.valueName + ": ";
        // The "=" lets a long option's value come after an equals sign or as the next word; the
        // "+" lets a short option's value follow in the same word or the next.
        const std::string suffix = option.TakesValue() ? "=" : "";
        const std::string shortSuffix = option.TakesValue() ? "+" : "";
        // An option given once is no longer offered under any of its spellings; help and version
        // carry no such exclusion.
        const bool once = option.own != Own::Help && option.own != Own::Version;
        const std::string dashed = option.Dashed();
        std::string argument;
        if (!option.shortNames.empty()) {
            std::string exclusion, spellings;
            for (const char letter : option.shortNames) {
                exclusion.append("-").append(1, letter).append(" ");
                spellings.append("-").append(1, letter).append(shortSuffix).append(",");
            }
            if (once)
                exclusion = "(" + exclusion + dashed + ")";
            else
                exclusion.clear();
            // The braces stay outside the quotes so that zsh expands them into one specification a
            // spelling. For the count the line starts '(-n --count)'{-n+,--count=} and the quoted
            // help and action follow.
            argument.append(Quoted(exclusion)).append("{").append(spellings);
            argument.append(dashed).append(suffix).append("}");
            argument.append(Quoted(std::string("[").append(help).append("]").append(action)));
        } else {
            // With a single spelling there is nothing for braces to expand, so the whole
            // specification is one quoted word.
            std::string text;
            if (once)
                text.append("(").append(dashed).append(")");
            text.append(dashed).append(suffix).append("[").append(help).append("]").append(action);
            argument.append(Quoted(text));
        }
        out.append("    ").append(argument).append(" \\\n");
    }
    // Cuts the last space, backslash and line break, so that the command ends there. The opening
    // text ends in the same three characters, so the cut holds even with no options.
    return out.substr(0, out.size() - 3) + "\n";
}

// The formats as fish offers them, each with its summary:
// text\t"the lines ..." list\t"one name a line" ...
std::string FishFormats() {
    std::string out;
    for (int format = 0; format < karvelune_format_count(); ++format) {
        std::string summary;
        // The summary goes inside double quotes, where fish would still expand a dollar sign and
        // end the string at a quote.
        for (const char c : std::string_view(karvelune_format_summary(format))) {
            if (c == '"' || c == '\\' || c == '$')
                summary += '\\';
            summary += c;
        }
        // The \t is written as a backslash and a letter, outside the double quotes, for fish to
        // turn into the tab that parts a choice from its description.
        AddTo(out, " ", std::string(karvelune_format_name(format)) + "\\t\"" + summary + "\"");
    }
    return out;
}

std::string Fish() {
    // The -f turns off file names, as the program refuses any argument that is not an option.
    std::string out =
        "# fish completion for karvelune-names, made from the program's option table\n"
        "# when it is built.\n"
        "complete -c karvelune-names -f\n";
    for (const OptionRow& option : OptionTable()) {
        out += "complete -c karvelune-names";
        for (const char letter : option.shortNames)
            out += " -s " + std::string(1, letter);
        // fish adds the dashes itself, so this takes longName and not Dashed(). The -x below means
        // that a value is required and that no files are offered for it.
        out += " -l " + option.longName;
        if (option.own == Own::Format)
            out += " -x -a " + Quoted(FishFormats());
        else if (option.TakesValue())
            out += " -x";
        out += " -d " + Quoted(Summary(option)) + "\n";
    }
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: karvelune-names-docs man|formats|bash|zsh|fish OUTPUT\n");
        return 2;
    }
    const std::string_view kind = argv[1];
    std::string text;
    if (kind == "man")
        text = ManOptions();
    else if (kind == "formats") {
        // ManFormats walks the library's formats, so a detail under an unknown name would be
        // dropped without a word. Stopping here with status 1 lets a build notice a renamed
        // format.
        for (const FormatDetail& detail : FormatDetails) {
            if (karvelune_format_find(std::string(detail.format).c_str()) < 0) {
                std::fprintf(stderr, "karvelune-names-docs: no format is named %s\n",
                             std::string(detail.format).c_str());
                return 1;
            }
        }
        text = ManFormats();
    } else if (kind == "bash")
        text = Bash();
    else if (kind == "zsh")
        text = Zsh();
    else if (kind == "fish")
        text = Fish();
    else {
        std::fprintf(stderr, "karvelune-names-docs: no such output: %s\n", argv[1]);
        return 2;
    }
    // Opened only once the text is complete, so a wrong kind or an unknown format leaves an
    // existing output as it was. Binary mode keeps the line breaks as written.
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers them all.
    return out.flush() ? 0 : 1;
}
