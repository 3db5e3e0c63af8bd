// The yardstick for the program's start-up: a bare Qt program that shows a
// window of the same size with one label (so that it loads a font and lays
// out a text, as any window with words does). With KARVELUNE_EXIT_AFTER_FIRST_PAINT set it
// ends at once right after its first paint, as the program does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdlib>
#include <utility>

namespace {

class BareWindow final : public QWidget {
  public:
    explicit BareWindow(bool exitAfterFirstPaint) : exitAfterFirstPaint_(exitAfterFirstPaint) {
        // The form's own size, which the build reads from the form file.
        setFixedSize(KARVELUNE_FORM_WIDTH, KARVELUNE_FORM_HEIGHT);
        label_.setText(QStringLiteral("Karvelune"));
        label_.move(8, 8);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (std::exchange(exitAfterFirstPaint_, false))
            QMetaObject::invokeMethod(
                qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
    }

  private:
    bool exitAfterFirstPaint_;
    QLabel label_{this};
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    BareWindow window(qEnvironmentVariableIsSet("KARVELUNE_EXIT_AFTER_FIRST_PAINT"));
    window.show();
    return QApplication::exec();
}
