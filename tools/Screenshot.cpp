// Opens the window as the program does, ticks the translate and count
// options, presses "Hopla !" once and saves a picture of the whole screen
// around the window. Used by scripts/screenshot.sh for the README. The press
// draws from a seeded stream, so that every run takes the same picture and
// `make screenshot` leaves docs/screenshot.png as it was.
#include "Appearance.h"
#include "SeededStream.h"
#include "Unit1.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <memory>

using namespace Names;
using namespace Window;

namespace {

// The picture's name: `karvelune-names --seed SEED --count 1` draws it too.
constexpr std::uint64_t PictureSeed = 1;

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: karvelune-screenshot OUTPUT.png\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    PrepareAppearance();
    TForm1 window(std::make_unique<SeededSource>(PictureSeed));
    window.move(40, 40);
    window.show();
    window.cbTraduire->setChecked(true);
    window.cbCompter->setChecked(true);
    window.Button1->click();

    int status = 1;
    // Let the window manager-less X server map and paint the window first.
    QTimer::singleShot(500, &window, [&] {
        const QRect frame = window.frameGeometry().adjusted(-1, -1, 1, 1);
        const QPixmap shot =
            window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        status = shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
