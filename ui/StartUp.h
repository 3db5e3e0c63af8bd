// The start-up sequence of the window program, apart from main() so that a
// test can run it with a window that fails.
#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>

namespace Window {

using WindowFactory = std::function<std::unique_ptr<QWidget>()>;

// The status of a start that failed; the error box has said why.
inline constexpr int StartFailedStatus = 1;

// Builds the main window, shows it centred and runs the event loop until it
// is closed, returning the loop's status. A failure on the way is shown in
// the error box, like a handler's, and then gives StartFailedStatus.
// Needs a QApplication.
int RunMainWindow(const WindowFactory& makeWindow) noexcept;

// Watches every widget of the application for its first window to be
// painted, then calls `finish` once, from the event loop: with 0 when that
// is the main window, with StartFailedStatus when it is a message box (at
// start-up, the error box of a failed start). Install it with
// QCoreApplication::installEventFilter.
class FirstPaintWatch final : public QObject {
  public:
    explicit FirstPaintWatch(std::function<void(int status)> finish) : finish_(std::move(finish)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(int)> finish_;
    bool seen_ = false;
};

} // namespace Window
