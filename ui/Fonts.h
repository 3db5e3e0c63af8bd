#pragma once

class QWidget;

// Makes the design face available when it can be drawn crisply; call once,
// after the application object exists and before the window is built.
void LoadInterfaceFonts();

// Keeps the design face on the form when it is available, or puts its
// closest metric stand-in there, so that every caption fits its control.
void UseInterfaceFont(QWidget& form);
