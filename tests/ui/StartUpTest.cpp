// Start-up: a window that cannot be built shows the error box and ends the
// program with status 1; a window that opens and is closed ends it with the
// event loop's 0. The first-paint watch tells the two apart by the first
// window painted.
#include "StartUp.h"
#include "BoxAnswerer.h"
#include "Exception.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace Form;
using namespace Window;

namespace {

using Throw = void (*)();

std::unique_ptr<QWidget> PlainWindow() {
    auto window = std::make_unique<QWidget>();
    window->resize(240, 120);
    return window;
}

} // namespace

Q_DECLARE_METATYPE(Throw)

class StartUpTest : public QObject {
    Q_OBJECT

  private slots:
    void failedStartShowsTheBoxThenEndsWithStatus1_data() {
        QTest::addColumn<Throw>("fail");
        QTest::addColumn<QString>("boxText");
        QTest::newRow("the program's exception") << Throw([] { throw Exception("Pas de fenêtre"); })
                                                 << QStringLiteral("Pas de fenêtre.");
        QTest::newRow("a foreign exception")
            << Throw([] { throw std::runtime_error("no window"); }) << QString();
    }

    void failedStartShowsTheBoxThenEndsWithStatus1() {
        QFETCH(Throw, fail);
        QFETCH(QString, boxText);
        BoxAnswerer boxes;
        const int status = RunMainWindow([fail]() -> std::unique_ptr<QWidget> {
            fail();
            return PlainWindow();
        });
        QCOMPARE(status, 1);
        const std::vector<BoxAnswerer::Box> shown = boxes.Take();
        QCOMPARE(shown.size(), 1u);
        QCOMPARE(shown[0].icon, QMessageBox::Critical);
        QCOMPARE(shown[0].text, boxText);
    }

    void closedWindowEndsWithStatus0() {
        BoxAnswerer boxes;
        const int status = RunMainWindow([] {
            auto window = PlainWindow();
            // Closed by the user, once the loop runs.
            QTimer::singleShot(0, window.get(), [window = window.get()] { window->close(); });
            return window;
        });
        QCOMPARE(status, 0);
        QVERIFY(boxes.Take().empty());
    }

    void firstPaintWatchTellsTheOutcome_data() {
        QTest::addColumn<bool>("windowFails");
        QTest::addColumn<int>("reported");
        QTest::newRow("the main window") << false << 0;
        QTest::newRow("the error box of a failed start") << true << 1;
    }

    void firstPaintWatchTellsTheOutcome() {
        QFETCH(bool, windowFails);
        QFETCH(int, reported);
        std::vector<int> statuses;
        // What the program would end with; here the windows are closed
        // instead, the error box included.
        FirstPaintWatch watch([&statuses](int status) {
            statuses.push_back(status);
            QApplication::closeAllWindows();
        });
        qApp->installEventFilter(&watch);
        // Should nothing be painted, the test still ends, and fails.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &guard, [] { QApplication::closeAllWindows(); });
        guard.start(10'000);

        RunMainWindow([windowFails]() -> std::unique_ptr<QWidget> {
            if (windowFails)
                throw Exception("Pas de fenêtre");
            return PlainWindow();
        });
        qApp->removeEventFilter(&watch);
        QCOMPARE(statuses, std::vector<int>{reported});
    }
};

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
