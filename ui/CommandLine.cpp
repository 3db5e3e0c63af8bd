/*
 * Turns the argument list into a single outcome: open the window, print a text, or refuse with one
 * line for standard error. Qt's parser does the splitting, with Qt's own options declared beside
 * the program's two so that they do not count as unknown. Nothing here prints or exits; the caller
 * acts on the outcome returned. Errors are looked for first, so a bad option beside --help is
 * still refused.
 */
#include "CommandLine.h"

#include "About.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <array>

namespace Window {

namespace {

// The options QGuiApplication, QApplication and the platform plug-ins take
// on the command line, those of other platforms and earlier Qt versions
// included (Qt ignores what it does not read). They are declared, hidden from
// --help, so that the parser lets them through with their values;
// QApplication acts on them.
constexpr std::array QtOptionsWithValue{
    "platform",      "platformpluginpath",
    "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry",
    "qwindowicon",   "qwindowtitle",
    "session",       "display",
    "geometry",      "style",
    "stylesheet",    "name",
    "title",         "visual",
    "ncols",         "fontengine",
    "dialogs",       "graphicssystem",
};
// These take no value: a word after one of them is a stray argument, and refused.
constexpr std::array QtFlags{
    "reverse", "widgetcount", "nograb", "dograb", "sync", "cmap", "testability",
};

constexpr char UsageText[] =
    "Usage: karvelune [Qt option...]\n"
    "       karvelune --help | --version\n"
    "Makes up Alsatian-style village names in a window.\n"
    "\n"
    "Options:\n"
    "  -h, --help         print this help and exit\n"
    "  -V, -v, --version  print the program's version and exit\n"
    "\n"
    "Qt's own options, such as -platform NAME or -style NAME, are passed on to Qt.\n"
    "See karvelune(6) for more.\n";

// openWindow keeps its default of false, so a refusal never opens the window.
CommandLineOutcome Refusal(const QString& complaint) {
    return CommandLineOutcome{
        .error = QStringLiteral("karvelune: %1 (see --help)\n").arg(complaint),
        .exitStatus = UsageErrorStatus,
    };
}

// The parser names an unknown option without its dashes; the user is better
// told what they typed.
QString AsTyped(const QString& optionName, const QStringList& arguments) {
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        // After a bare "--" the parser takes everything as positional, so no option can be found
        // there.
        if (argument == QLatin1String("--"))
            break;
        // For "--colour=red", typed is "--colour" and name ends as "colour", the form in which the
        // parser reports it.
        QString name = argument.section(QLatin1Char('='), 0, 0);
        const QString typed = name;
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        // The second test skips a word typed without dashes, such as an option's value that
        // happens to equal the name.
        if (name == optionName && typed != name)
            return typed;
    }
    return QLatin1Char('-') + optionName;
}

QString ParseError(const QCommandLineParser& parser, const QStringList& arguments) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("unknown option '%1'").arg(AsTyped(unknown.first(), arguments));
    // Such as "Missing value after '-platform'."
    QString text = parser.errorText();
    // The text goes inside Refusal's sentence, so it loses its period and its capital: "missing
    // value after '-platform'".
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

} // namespace

CommandLineOutcome ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Without this, -platform would be read as a run of one-letter options: -p, -l, -a and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("print this help and exit"));
    // -v as well, which the first versions took.
    const QCommandLineOption version(
        {QStringLiteral("V"), QStringLiteral("v"), QStringLiteral("version")},
        QStringLiteral("print the program's version and exit"));
    parser.addOption(help);
    parser.addOption(version);
    // An empty valueName declares a flag; any other text makes the option take a value, and is
    // never shown since the option is hidden.
    auto addQtOption = [&parser](const char* name, const QString& valueName) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), valueName);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    };
    for (const char* name : QtOptionsWithValue)
        addQtOption(name, QStringLiteral("value"));
    for (const char* name : QtFlags)
        addQtOption(name, QString());

    // parse only reports failure, where process would print and exit by itself.
    if (!parser.parse(arguments))
        return Refusal(ParseError(parser, arguments));
    if (const QStringList stray = parser.positionalArguments(); !stray.isEmpty())
        return Refusal(QStringLiteral("unexpected argument '%1'").arg(stray.first()));
    // With both given, help wins over version.
    if (parser.isSet(help))
        return CommandLineOutcome{.output = QString::fromUtf8(UsageText)};
    if (parser.isSet(version))
        return CommandLineOutcome{
            .output = QStringLiteral("karvelune %1\n").arg(QLatin1String(ProgramVersion))};
    // platform is empty when -platform was not given.
    return CommandLineOutcome{
        .openWindow = true,
        .platform = parser.value(QStringLiteral("platform")),
    };
}

QStringList ArgumentList(int argc, const char* const* argv) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}

} // namespace Window
