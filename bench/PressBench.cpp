// Times the real window on the offscreen platform: one press of "Hopla !"
// from Button1Click until its lines are appended and painted, at the window's
// first settings and at the word limit; how the cost of a press grows over
// many presses; and one update of the possibility label for a keystroke.
//   PressBench [presses for the growth figure, 10000 by default, 200 when brief]
#include "Appearance.h"
#include "Composer.h"
#include "Median.h"
#include "NameDraw.h"
#include "Unit1.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

using namespace Form;
using namespace Names;
using namespace Window;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration elapsed) {
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

// One press as a person makes it: the handler, the forced paint of the
// output box, and whatever else the press left for the event loop.
double TimePress(TForm1& form) {
    const auto start = Clock::now();
    form.Button1Click(form.Button1);
    form.Memo1->viewport()->repaint();
    QCoreApplication::processEvents();
    return Milliseconds(Clock::now() - start);
}

std::vector<double> TimePresses(TForm1& form, int presses) {
    form.Memo1->clear();
    QCoreApplication::processEvents();
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(presses));
    for (int i = 0; i < presses; ++i)
        times.push_back(TimePress(form));
    return times;
}

void SetCounts(TForm1& form, const CountTexts& counts, bool options) {
    SetCountFieldTexts(form, counts);
    for (QCheckBox* option : OptionBoxes(form))
        option->setChecked(options);
}

// A keystroke in a count field: the field's text changes, the handler puts
// the new figure on the label, and the label is painted.
double TimeKeystroke(TForm1& form, const QString& text) {
    const auto start = Clock::now();
    form.edPrefixe->setText(text);
    form.lbPoss->repaint();
    QCoreApplication::processEvents();
    return Milliseconds(Clock::now() - start);
}

// A box that holds `names` presses' lines already, as that many presses
// leave it, scrolled to its end.
void FillWithNames(TForm1& form, int names) {
    SystemRandomSource random;
    const GenerationSettings settings{.counts = StartingCounts(), .options = {}};
    QString text;
    for (int i = 0; i < names; ++i)
        for (const std::string& line : ComposeName(settings, random)) {
            if (!text.isEmpty())
                text += QLatin1Char('\n');
            text += QString::fromStdString(line);
        }
    form.Memo1->setPlainText(text);
    form.Memo1->verticalScrollBar()->setValue(form.Memo1->verticalScrollBar()->maximum());
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[]) {
    constexpr int FewestGrowthPresses = 200; // the first 100 and the last 100
    const int growthPresses = argc > 1  ? std::atoi(argv[1])
                              : Brief() ? FewestGrowthPresses
                                        : 10'000;
    if (growthPresses < FewestGrowthPresses) {
        std::fprintf(stderr, "PressBench: the growth figure needs at least %d presses\n",
                     FewestGrowthPresses);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    PrepareAppearance();
    TForm1 form;
    form.show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();

    // The heaviest names the word limit allows: all place words (the rude
    // ones are the longest words), or all complements (a connector and a
    // noun of up to three words each count as one).
    const CountTexts placeLimit{.prefix = "0",
                                .river = "0",
                                .place = std::to_string(MaxWordCount),
                                .suffix = "0",
                                .complement = "0"};
    const CountTexts complementLimit{.prefix = "0",
                                     .river = "0",
                                     .place = "0",
                                     .suffix = "0",
                                     .complement = std::to_string(MaxWordCount)};

    TimePresses(form, Work(50)); // warm-up: fonts, glyph caches
    const double initialMedian = Median(TimePresses(form, Work(400)));

    SetCounts(form, placeLimit, true);
    const double placeMedian = Median(TimePresses(form, Work(40)));
    SetCounts(form, complementLimit, true);
    const double complementMedian = Median(TimePresses(form, Work(40)));

    SetCounts(form, StartingCounts(), false);
    const std::vector<double> run = TimePresses(form, growthPresses);
    const auto sum = [](auto first, auto last) { return std::accumulate(first, last, 0.0); };
    const double growth = sum(run.end() - 100, run.end()) / sum(run.begin(), run.begin() + 100);
    const double growthOfMedians =
        Median({run.end() - 100, run.end()}) / Median({run.begin(), run.begin() + 100});
    const int lines = form.Memo1->document()->blockCount();

    // A press into a box of 100,000 names against one into a box that
    // already scrolls (100 names), two windows side by side, their presses
    // in turn.
    TForm1 few, many;
    for (TForm1* box : {&few, &many}) {
        box->show();
        SetCounts(*box, StartingCounts(), false);
    }
    FillWithNames(few, 100);
    FillWithNames(many, Work(100'000));
    Rounds fewPresses, manyPresses;
    for (int i = 0; i < Work(20); ++i) // warm-up
        InTurn(
            i, [&] { TimePress(few); }, [&] { TimePress(many); });
    for (int i = 0; i < Work(300); ++i)
        InTurn(
            i, [&] { fewPresses.Add(TimePress(few)); }, [&] { manyPresses.Add(TimePress(many)); });
    const double fullMin = manyPresses.Min() / fewPresses.Min();
    const double fullMedian = manyPresses.Middle() / fewPresses.Middle();

    std::vector<double> keystrokes;
    for (int i = 0; i < Work(2000); ++i)
        keystrokes.push_back(
            TimeKeystroke(form, i % 2 == 0 ? QStringLiteral("31") : QStringLiteral("3")));

    std::printf("press, first settings (3 1 1 1 0, no option): median %.3f ms over 400 presses\n",
                initialMedian);
    std::printf("press, word limit (%lld place words, every option): median %.2f ms over 40 "
                "presses (target: at most 50 ms)\n",
                static_cast<long long>(MaxWordCount), placeMedian);
    std::printf("press, word limit (%lld complements, every option): median %.2f ms over 40 "
                "presses (target: at most 50 ms)\n",
                static_cast<long long>(MaxWordCount), complementMedian);
    std::printf("growth over %d presses (%d lines in the box): last 100 / first 100 = %.3f "
                "(target: at most 1.2); ratio of their medians %.3f\n",
                growthPresses, lines, growth, growthOfMedians);
    std::printf("press into a box of 100,000 names against one of 100, 300 presses each in turn: "
                "%.3f / %.3f ms against %.3f / %.3f ms (min / median): %.2f / %.2f x (target: at "
                "most 1.1) %s\n",
                manyPresses.Min(), manyPresses.Middle(), fewPresses.Min(), fewPresses.Middle(),
                fullMin, fullMedian, fullMin <= 1.1 && fullMedian <= 1.1 ? "met" : "NOT MET");
    std::printf("label update for one keystroke: median %.4f ms over 2000 keystrokes\n",
                Median(keystrokes));
    return 0;
}
