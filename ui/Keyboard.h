// Keys the window's buttons answer besides Space.
#pragma once

class QAbstractButton;

namespace Window {

// Makes Enter and Return press the button while it has the keyboard focus,
// as on most desktops. Qt does so by itself only for the buttons of a dialog.
void PressOnEnter(QAbstractButton& button);

} // namespace Window
