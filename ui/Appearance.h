#pragma once

#include <QFont>

class QWidget;

namespace Window {

// Starts reading the system's font configuration on a thread of its own, so
// that it overlaps the platform's start; PrepareAppearance waits for it.
// Call before the application object is made.
void ReadFontConfigurationAhead() noexcept;

// The look the window was designed with: the Fusion style, whose metrics the
// layout fits on every desktop, and the design face, registered when it can
// be drawn crisply. Call once, after the application object exists and
// before the window is built.
void PrepareAppearance();

// Keeps the design face on the form when it is available, or puts its
// closest metric stand-in there, so that every caption fits its control; and
// sizes the form's fonts in pixels, as its layout is, so that text and layout
// stay together when the desktop scales fonts alone.
void UseInterfaceFont(QWidget& form);

// The font UseInterfaceFont gives a form that designs `designed`.
QFont InterfaceFont(QFont designed);

// While it lives, the application's default font is `font`; then the one
// before it again.
class DefaultFontWhile final {
  public:
    explicit DefaultFontWhile(const QFont& font);
    ~DefaultFontWhile();
    DefaultFontWhile(const DefaultFontWhile&) = delete;
    DefaultFontWhile& operator=(const DefaultFontWhile&) = delete;

  private:
    QFont previous_;
};

// Puts a window in the middle of its screen's free area, where the design
// places the main window and every message box.
void CentreOnScreen(QWidget& window);

} // namespace Window
