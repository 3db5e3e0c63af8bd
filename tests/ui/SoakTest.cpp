// Thousands of presses in the real window with random settings: valid
// counts in every spelling, bad texts, emptied fields, counts past the word
// limit, the options toggled. Afterwards the output box holds exactly the
// lines of every successful press, in order; every failed press showed its
// error box and appended nothing; the label always showed the caption of the
// fields, or kept the last one while a field held a bad text.
//
// The settings and the draws come from a fixed seed; KARVELUNE_SOAK_SEED
// picks another.
#include "Appearance.h"
#include "BoxAnswerer.h"
#include "Composer.h"
#include "Dialogs.h"
#include "Exception.h"
#include "NameDraw.h"
#include "Possibility.h"
#include "Text.h"
#include "TwinRandom.h"
#include "Unit1.h"
#include "WindowFixture.h"

#include <QTest>
#include <QTextBlock>

#include <array>
#include <memory>
#include <random>

using namespace Form;
using namespace Names;
using namespace Window;

namespace {

constexpr int Presses = 3000;

GenerationSettings SettingsOf(const TForm1& form) {
    return GenerationSettings{.counts = CountFieldTexts(form), .options = CheckedOptions(form)};
}

// The caption the label must show for these counts, or the text of the error
// box a bad count raises.
struct Expected {
    QString text;
    bool error = false;
};

template <typename Call> Expected Outcome(Call call) {
    try {
        return {QString::fromStdString(call()), false};
    } catch (const Exception& error) {
        return {ErrorBoxText(QString::fromStdString(error.Message())), true};
    }
}

// A count text, spelt in one of the ways people type, or mistype, them.
class Texts {
  public:
    explicit Texts(std::uint32_t seed) : random_(seed) {}

    QString Next() {
        const int kind = Draw(100);
        if (kind < 75) // a small count, mostly what the window is used with
            return SmallCount();
        if (kind < 79) // a long name, still within the limit
            return QString::number(MaxWordCount / 4 + Draw(static_cast<int>(MaxWordCount / 4)));
        if (kind < 83) // past the limit on its own
            return Pick(std::array{QString::number(MaxWordCount + 1), QStringLiteral("2147483647"),
                                   QStringLiteral("x7FFFFFFF")});
        if (kind < 88)
            return QString();
        return Pick(std::array{QStringLiteral(" "), QStringLiteral("1 "), QStringLiteral("abc"),
                               QStringLiteral("٣"), QStringLiteral("- 1"), QStringLiteral("0X1"),
                               QStringLiteral("$"), QStringLiteral("2147483648"),
                               QStringLiteral("1.5"), QStringLiteral("\t2"),
                               QStringLiteral("déjà")});
    }

    int Draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    QString SmallCount() { return Spell(Draw(7) - 2); }

  private:
    QString Spell(int count) {
        const QString decimal = QString::number(count);
        if (count < 0)
            return Pick(std::array{decimal, QStringLiteral("  ") + decimal});
        const QString hex = QString::number(count, 16);
        return Pick(std::array{decimal, QStringLiteral(" ") + decimal,
                               QStringLiteral("+") + decimal, QStringLiteral("00") + decimal,
                               QStringLiteral("$") + hex, QStringLiteral("x") + hex.toUpper(),
                               QStringLiteral("0x0") + hex});
    }

    template <std::size_t N> QString Pick(const std::array<QString, N>& choices) {
        return choices[static_cast<std::size_t>(Draw(static_cast<int>(N)))];
    }

    std::mt19937 random_;
};

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        PrepareAppearance();
        // The offscreen platform says this of every message box; thousands
        // of boxes would drown the test's own output.
        static const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
        qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                if (message != QLatin1String("This plugin does not support propagateSizeHints()"))
                    testHandler(type, context, message);
            });
    }

    void thousandsOfRandomPressesKeepTheBoxAndTheLabelExact() {
        const auto seed =
            static_cast<std::uint32_t>(qEnvironmentVariableIsSet("KARVELUNE_SOAK_SEED")
                                           ? qEnvironmentVariableIntValue("KARVELUNE_SOAK_SEED")
                                           : 20261215);
        Texts texts(seed);
        // The window and the test draw from twin sources: each successful
        // press must append exactly what the composer makes of the same draws.
        auto form = FreshWindow(std::make_unique<TwinRandom>(seed));
        TwinRandom twin(seed);
        QVERIFY(ShowExposed(*form));
        QTextDocument& memo = *form->Memo1->document();

        QStringList appended; // every line of every successful press, in order
        QString label = form->lbPoss->text();
        int successes = 0, failures = 0;
        for (int press = 0; press < Presses; ++press) {
            const QString where = QStringLiteral("seed %1, press %2").arg(seed).arg(press);

            // Retype a few fields, or now and then all of them with small counts
            // as someone who starts over; each change updates the label or
            // shows why not.
            constexpr int fields = static_cast<int>(CountFields.size());
            const bool startOver = texts.Draw(5) == 0;
            for (int change = 0, changes = startOver ? fields : texts.Draw(3); change < changes;
                 ++change) {
                const auto field =
                    static_cast<std::size_t>(startOver ? change : texts.Draw(fields));
                QLineEdit& edit = *((*form).*CountFields.at(field));
                const QString text = startOver ? texts.SmallCount() : texts.Next();
                const bool changed = edit.text() != text;
                edit.setText(text);
                const Expected caption =
                    Outcome([&] { return PossibilityCaption(SettingsOf(*form).counts); });
                const auto boxes = boxes_.Take();
                if (caption.error && changed) {
                    QVERIFY2(boxes.size() == 1 && boxes[0].text == caption.text &&
                                 boxes[0].icon == QMessageBox::Critical,
                             qPrintable(where));
                } else {
                    QVERIFY2(boxes.empty(), qPrintable(where));
                }
                if (!caption.error)
                    label = caption.text;
                QVERIFY2(form->lbPoss->text() == label, qPrintable(where));
            }
            for (QCheckBox* option : OptionBoxes(*form))
                if (texts.Draw(4) == 0)
                    option->toggle();

            const GenerationSettings settings = SettingsOf(*form);
            GenerationResult expected;
            const Expected refusal = Outcome([&] {
                expected = ComposeName(settings, twin);
                return std::string();
            });
            const int blocksBefore = memo.isEmpty() ? 0 : memo.blockCount();
            const int charactersBefore = memo.characterCount();

            form->Button1->click();

            const auto boxes = boxes_.Take();
            QVERIFY2(form->lbPoss->text() == label, qPrintable(where));
            if (refusal.error) {
                ++failures;
                QVERIFY2(boxes.size() == 1 && boxes[0].text == refusal.text &&
                             boxes[0].icon == QMessageBox::Critical,
                         qPrintable(where));
                QVERIFY2(memo.characterCount() == charactersBefore, qPrintable(where));
                continue;
            }
            ++successes;
            QVERIFY2(boxes.empty(), qPrintable(where));
            const int lines =
                2 + (settings.options.translate ? 2 : 0) + (settings.options.letters ? 1 : 0);
            QVERIFY2(memo.blockCount() == blocksBefore + lines, qPrintable(where));
            QStringList pressLines;
            for (int block = blocksBefore; block < blocksBefore + lines; ++block)
                pressLines << memo.findBlockByNumber(block).text();
            QStringList expectedLines;
            for (const std::string& line : expected)
                expectedLines << QString::fromStdString(line);
            QVERIFY2(pressLines == expectedLines, qPrintable(where));
            CheckPressLines(pressLines, settings, where);
            if (QTest::currentTestFailed())
                return;
            appended << pressLines;
        }

        QCOMPARE(form->Memo1->toPlainText(), appended.join(QLatin1Char('\n')));
        qInfo("%d presses appended their lines, %d were refused", successes, failures);
        // The draws must have reached every outcome often.
        QVERIFY2(
            successes > Presses / 4 && failures > Presses / 10,
            qPrintable(QStringLiteral("%1 successes, %2 failures").arg(successes).arg(failures)));
    }

  private:
    // The lines of one press: the name, the heading and rendering when asked,
    // the letter count when asked, and the empty line that ends them.
    static void CheckPressLines(const QStringList& lines, const GenerationSettings& settings,
                                const QString& where) {
        QVERIFY2(!lines.front().isEmpty() && lines.back().isEmpty(), qPrintable(where));
        if (settings.options.translate)
            QVERIFY2(lines[1] == QStringLiteral("Et comme on dit dans l'intérieur :") &&
                         !lines[2].isEmpty(),
                     qPrintable(where));
        if (settings.options.letters) {
            const auto letters = CharacterCount(lines.front().toStdString());
            QVERIFY2(lines[lines.size() - 2] == QStringLiteral("S'gebt %1 letter.").arg(letters),
                     qPrintable(where));
        }
    }

    BoxAnswerer boxes_;
};

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
