// The main window on the Windows API: five count fields, three options, the
// "Hopla !" button, the output box and the possibility label, every control
// a standard one, laid out from the design's table (Unit1Controls.h).
#pragma once

#include "Composer.h"
#include "Unit1Controls.h"

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

class TForm1 {
  public:
    // The presses draw from `random`; the system's source unless a caller
    // brings its own.
    explicit TForm1(HINSTANCE instance, std::unique_ptr<Form::RandomSource> random =
                                            std::make_unique<Form::SystemRandomSource>());
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    void Button1Click(HWND Sender);
    void edPrefixeChange(HWND Sender);
    void Button2Click(HWND Sender);
    void Button3Click(HWND Sender);

    HWND Handle() const { return window_; }
    // A control by its name in the design.
    HWND Control(std::string_view name) const;
    // Shows the window, which stands in the middle of the screen's work area.
    void Show(int show) { ShowWindow(window_, show); }
    // Sets a control's text; a label then fits it.
    void SetCaption(std::string_view control, std::string_view text);

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept;
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    HWND FirstTabStop() const;
    void Command(int id, int notification);
    // The window's size for its dpi, and the fonts at it.
    SIZE FrameSize() const;
    void MakeFonts();
    // Where a control stands at the window's dpi, holding `text`: measured
    // with `measure`, a device context.
    RECT Place(std::size_t control, std::wstring_view text, HDC measure) const;
    // Sizes the window, and places every control and sets its font, for a
    // new dpi.
    void Layout();
    void FitToText(std::size_t control);

    std::unique_ptr<Form::RandomSource> random_;
    HWND window_ = nullptr;
    std::array<HWND, Window::Design::Controls.size()> controls_{};
    std::array<HFONT, Window::Design::Fonts.size()> fonts_{};
    UINT dpi_ = 96;
    HWND lastFocus_ = nullptr;
    bool built_ = false;
};

// The one main window; set while it exists.
extern TForm1* Form1;

// Which help text "Hilfe !" shows next: 0, 1 or 2.
extern int HelpPressCount;

// The texts of the count fields, and the options the boxes tick: each
// control sets the setting the design names for it.
Form::CountTexts CountFieldTexts(const TForm1& form);
Form::NameOptions CheckedOptions(const TForm1& form);

// Puts the figure of possibilities for the current counts on the label.
void UpdatePossibilityCount();
