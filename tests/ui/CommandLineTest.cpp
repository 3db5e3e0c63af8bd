// The window program's command line, read as main() reads it: before any
// QApplication exists (this test has none).
#include "CommandLine.h"

#include <QTest>

using namespace Window;

class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row streams its values in the order the columns are declared, since QtTest checks every
    // value against the type of the next column. A row expects one of three outcomes: the window
    // opens and nothing is printed, an answer stands in output with status 0, or a complaint
    // stands in error with status 2.
    void answersOrRefusesWithoutAWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("openWindow");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("exitStatus");

        // The version macro has to be a string literal, as it is joined to its neighbours by
        // literal concatenation.
        const QString version = QStringLiteral("karvelune " KARVELUNE_TEST_VERSION "\n");
        const auto refused = [](const char* complaint) {
            return QStringLiteral("karvelune: %1 (see --help)\n").arg(QString::fromUtf8(complaint));
        };
        // The return type is spelled out because a plain auto would return QTestData by value,
        // which cannot be copied. Through the reference the caller streams the four remaining
        // columns.
        auto row = [](const char* name, const QStringList& arguments) -> QTestData& {
            return QTest::newRow(name) << arguments;
        };
        row("nothing", {}) << true << QString() << QString() << 0;
        row("--version", {"--version"}) << false << version << QString() << 0;
        row("-V", {"-V"}) << false << version << QString() << 0;
        row("-v", {"-v"}) << false << version << QString() << 0;
        // Qt's own options arrive here because no QApplication has taken them out of the list yet.
        // The reader must know which of them take a value: if offscreen were not consumed along
        // with -platform, it would be refused as an unexpected argument.
        row("Qt's platform", {"-platform", "offscreen"}) << true << QString() << QString() << 0;
        row("Qt's platform, two dashes", {"--platform", "offscreen"})
            << true << QString() << QString() << 0;
        // The last three take no value, so the word after each is read as an option in its own
        // right.
        row("Qt's style and flags", {"-style", "fusion", "-reverse", "-widgetcount", "-sync"})
            << true << QString() << QString() << 0;
        row("Qt's window options",
            {"-qwindowtitle", "Hop", "-qwindowgeometry", "488x377+0+0", "-qwindowicon", "x.png"})
            << true << QString() << QString() << 0;
        row("Qt's style with =", {"-style=fusion"}) << true << QString() << QString() << 0;
        row("X11's options", {"-display", ":1", "-name", "k", "-geometry", "+1+1", "-nograb"})
            << true << QString() << QString() << 0;
        row("unknown long option", {"--foo"})
            << false << QString() << refused("unknown option '--foo'") << 2;
        // The complaint names only the part before the equals sign.
        row("unknown option with a value", {"--foo=bar"})
            << false << QString() << refused("unknown option '--foo'") << 2;
        row("unknown single-dash word", {"-foo"})
            << false << QString() << refused("unknown option '-foo'") << 2;
        row("unknown letter", {"-x"}) << false << QString() << refused("unknown option '-x'") << 2;
        row("unknown after Qt's options", {"-platform", "offscreen", "--fourtz"})
            << false << QString() << refused("unknown option '--fourtz'") << 2;
        // A bad option outranks a request for help: nothing is answered, and the status is 2.
        row("unknown beside --help", {"--help", "--bogus"})
            << false << QString() << refused("unknown option '--bogus'") << 2;
        row("stray argument", {"names.txt"})
            << false << QString() << refused("unexpected argument 'names.txt'") << 2;
        // The two dashes end the options, so --help after them is a plain word and is refused like
        // any other.
        row("stray argument after --", {"--", "--help"})
            << false << QString() << refused("unexpected argument '--help'") << 2;
        row("missing value", {"-platform"})
            << false << QString() << refused("missing value after '-platform'") << 2;
        row("value for a flag", {"--version=2"})
            << false << QString() << refused("unexpected value after '--version'") << 2;
    }

    void answersOrRefusesWithoutAWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, openWindow);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QFETCH(int, exitStatus);

        // ReadCommandLine expects the list as argv has it, program name first; the rows leave that
        // name out.
        arguments.prepend(QStringLiteral("karvelune"));
        const CommandLineOutcome outcome = ReadCommandLine(arguments);
        QCOMPARE(outcome.openWindow, openWindow);
        QCOMPARE(outcome.error, error);
        QCOMPARE(outcome.exitStatus, exitStatus);
        QCOMPARE(outcome.output, output);
    }

    // Help wins over version whichever of the two comes first.
    void helpNamesItsOptionsAndTheManualPage_data() {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("-h") << QStringList{"-h"};
        QTest::newRow("help before version") << QStringList{"--help", "--version"};
        QTest::newRow("help after version") << QStringList{"-v", "-h"};
    }

    void helpNamesItsOptionsAndTheManualPage() {
        QFETCH(QStringList, options);
        // A full path here shows that the usage line does not echo it: "Usage:
        // /usr/games/karvelune" would fail the search below.
        options.prepend(QStringLiteral("/usr/games/karvelune"));
        const CommandLineOutcome outcome = ReadCommandLine(options);
        QVERIFY(!outcome.openWindow);
        QCOMPARE(outcome.exitStatus, 0);
        QVERIFY(outcome.error.isEmpty());
        // A search for "-platform" would also match "--platform", so the two-dash form is ruled
        // out separately afterwards.
        for (const char* text :
             {"Usage: karvelune", "-h, --help", "-V, -v, --version", "-platform", "karvelune(6)"})
            QVERIFY2(outcome.output.contains(QLatin1String(text)), text);
        // Qt's options stay out of the option list.
        QVERIFY(!outcome.output.contains(QLatin1String("--platform")));
        QVERIFY(outcome.output.endsWith(QLatin1Char('\n')));
    }

    void platformIsPassedOn() {
        QCOMPARE(ReadCommandLine({QStringLiteral("karvelune"), QStringLiteral("-platform"),
                                  QStringLiteral("offscreen")})
                     .platform,
                 QStringLiteral("offscreen"));
        QVERIFY(ReadCommandLine({QStringLiteral("karvelune")}).platform.isEmpty());
    }

    // The array has no closing null pointer, so the count alone bounds the reading. An argument
    // with a space stays whole, and the bytes C3 A9 are decoded as UTF-8 into one é.
    void argumentsAreReadFromArgv() {
        const char* argv[] = {"karvelune", "-platform", "off screen", "\xc3\xa9t\xc3\xa9"};
        QCOMPARE(ArgumentList(4, argv),
                 QStringList({QStringLiteral("karvelune"), QStringLiteral("-platform"),
                              QStringLiteral("off screen"), QStringLiteral("été")}));
    }
};

// No application object is made, so a test that needs widgets or an event loop does not belong in
// this class.
QTEST_APPLESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
