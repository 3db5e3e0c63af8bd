/*
 * An event filter, owned by the button it watches, turns a plain Enter or Return press into a
 * click and lets other events through.
 */
#include "Keyboard.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace Window {

namespace {

class EnterPresses final : public QObject {
  public:
    explicit EnterPresses(QAbstractButton& button) : QObject(&button), button_(button) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &button_ || event->type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        // The keypad's Enter carries KeypadModifier, so that bit is masked out; Ctrl+Enter keeps a
        // bit and is left alone.
        if (!enter || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        button_.click();
        return true;
    }

  private:
    QAbstractButton& button_;
};

} // namespace

void PressOnEnter(QAbstractButton& button) {
    button.installEventFilter(new EnterPresses(button));
}

} // namespace Window
