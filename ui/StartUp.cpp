#include "StartUp.h"

#include "Appearance.h"
#include "Guard.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

namespace Window {

int RunMainWindow(const WindowFactory& makeWindow) noexcept {
    int status = StartFailedStatus;
    // A failure here ends the window before its box is shown: the box stands
    // alone.
    RunGuarded(nullptr, [&] {
        const std::unique_ptr<QWidget> window = makeWindow();
        CentreOnScreen(*window);
        window->show();
        status = QApplication::exec();
    });
    return status;
}

bool FirstPaintWatch::eventFilter(QObject* watched, QEvent* event) {
    if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        seen_ = true;
        const int status = qobject_cast<QMessageBox*>(watched) != nullptr ? StartFailedStatus : 0;
        // Queued, so that the paint ends first.
        QMetaObject::invokeMethod(
            this, [this, status] { finish_(status); }, Qt::QueuedConnection);
    }
    return false;
}

} // namespace Window
