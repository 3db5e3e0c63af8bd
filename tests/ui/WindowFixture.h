// The main window as each test starts with it: built as the program builds
// it, with the help cycle back at its start, then shown and exposed.
#pragma once

#include "RandomSource.h"
#include "Unit1.h"

#include <QTest>

#include <memory>

inline std::unique_ptr<TForm1> FreshWindow(
    std::unique_ptr<Names::RandomSource> random = std::make_unique<Names::SystemRandomSource>()) {
    HelpPressCount = 0; // as at start-up
    return std::make_unique<TForm1>(std::move(random));
}

// False when the window never became visible on the screen.
inline bool ShowExposed(QWidget& window) {
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}
