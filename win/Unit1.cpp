/*
 * Builds the main window from the design's table of controls, keeps it laid out for its dpi and
 * answers its events. Place i in the table is also place i in controls_ and the id FirstControlId
 * + i, and the lookups by name, the layout and the commands all rest on that. A message goes from
 * Procedure to Handle, a control's notification on to Command, and from there to a click handler
 * or to the count fields' change handler. Handlers read the controls afresh through
 * CountFieldTexts and CheckedOptions, so no copy of the settings is kept. What a handler throws
 * ends in Procedure, which shows it.
 */
#include "Unit1.h"

#include "Dialogs.h"
#include "Dpi.h"
#include "Messages.h"
#include "Possibility.h"
#include "WideText.h"

#include <algorithm>
#include <stdexcept>

using namespace Form;
using namespace Window;

// Set first thing in the constructor and cleared in the destructor; UpdatePossibilityCount uses it
// without a test for null.
TForm1* Form1 = nullptr;
int HelpPressCount = 0;

namespace {

constexpr wchar_t FormClass[] = L"TForm1";
constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD FormExStyle = 0;
// The controls' ids: the first control's, then one after another in the
// table's order.
constexpr int FirstControlId = 100;

// Each kind of control of the design as a standard control. Labels never
// wrap (their figure grows to the right); the output box wraps its lines and
// scrolls vertically.
struct KindStyle {
    ControlKind kind;
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
};
// Each ControlKind needs its row here: StyleOf dereferences what it finds without comparing it
// with the end.
constexpr std::array<KindStyle, 6> KindStyles{{
    {ControlKind::Group, L"BUTTON", BS_GROUPBOX, 0},
    {ControlKind::Field, L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE},
    {ControlKind::Label, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0},
    {ControlKind::Check, L"BUTTON", BS_AUTOCHECKBOX, 0},
    {ControlKind::Memo, L"EDIT", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL,
     WS_EX_CLIENTEDGE},
    {ControlKind::Button, L"BUTTON", BS_PUSHBUTTON, 0},
}};

const KindStyle& StyleOf(ControlKind kind) {
    return *std::find_if(KindStyles.begin(), KindStyles.end(),
                         [kind](const KindStyle& style) { return style.kind == kind; });
}

bool IsCountField(const ControlSpec& spec) {
    // TextOf gives null for a setting that is no group's count. Only that is tested, so an empty
    // temporary will do.
    return spec.kind == ControlKind::Field && TextOf(CountTexts{}, spec.setting) != nullptr;
}

// The place of a control in the table, and so in controls_. A name the design lacks throws, rather
// than giving a place past the end.
std::size_t IndexOf(std::string_view name) {
    const auto* found =
        std::find_if(Design::Controls.begin(), Design::Controls.end(),
                     [name](const ControlSpec& control) { return control.name == name; });
    if (found == Design::Controls.end())
        throw std::logic_error("no control " + std::string(name) + " in the design");
    return static_cast<std::size_t>(found - Design::Controls.begin());
}

std::wstring WindowText(HWND control) {
    // One more than the length, for the terminator GetWindowTextW writes; the resize to the count
    // it returns then cuts that off. For "abc" the buffer holds 4 characters and the result 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The output box lets Tab and Escape go to the window, as the other fields
// do: Tab moves on, Escape does nothing (a multi-line edit would otherwise
// keep Tab, and close the window on Escape).
WNDPROC EditProcedure = nullptr;
LRESULT CALLBACK MemoProcedure(HWND memo, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // The edit control's own procedure answers first, and only its answer to WM_GETDLGCODE is then
    // trimmed. A non-zero lParam there points to the key message being asked about; other keys
    // keep the full answer.
    LRESULT result = CallWindowProcW(EditProcedure, memo, message, wParam, lParam);
    if (message == WM_GETDLGCODE && lParam != 0) {
        const MSG& key = *reinterpret_cast<const MSG*>(lParam);
        if (key.message == WM_KEYDOWN && (key.wParam == VK_TAB || key.wParam == VK_ESCAPE))
            result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
    }
    return result;
}

// Adds the lines below whatever the box holds, typed text included, each as a
// new last line, and brings the new name into view: the end of the box, or
// the name's first line if a long name wraps over more than the box shows.
void AppendLines(HWND memo, const GenerationResult& lines) {
    const int length = GetWindowTextLengthW(memo);
    std::wstring text = length > 0 ? L"\r\n" : L"";
    // Where the name's first character will stand: with 10 characters in the box the line break
    // takes 10 and 11, and the name starts at 12. In an empty box it starts at 0.
    const int nameStart = length + static_cast<int>(text.size());
    for (const std::string& line : lines) {
        if (&line != &lines.front())
            text += L"\r\n";
        text += Wide(line);
    }
    // An empty selection at the end makes EM_REPLACESEL insert there; otherwise it would replace
    // whatever the user had selected.
    SendMessageW(memo, EM_SETSEL, static_cast<WPARAM>(length), length);
    SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(memo, EM_SCROLLCARET, 0, 0);
    // Counts lines as they are shown, wrapped ones included, so it must be asked after the text is
    // in.
    const auto nameLine = SendMessageW(memo, EM_LINEFROMCHAR, static_cast<WPARAM>(nameStart), 0);
    const auto firstShown = SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0);
    if (nameLine < firstShown)
        SendMessageW(memo, EM_LINESCROLL, 0, nameLine - firstShown);
}

void RegisterFormClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    // A class that is already registered, as for a second window in the same process, is kept:
    // registering it twice would fail.
    if (GetClassInfoExW(instance, FormClass, &windowClass))
        return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    // The program's icon is its first resource.
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    // A window class takes a system colour as its index plus one in place of a brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = FormClass;
    if (RegisterClassExW(&windowClass) == 0)
        throw std::runtime_error("the window's class could not be registered");
}

} // namespace

TForm1::TForm1(HINSTANCE instance, std::unique_ptr<RandomSource> random)
    : random_(std::move(random)) {
    Form1 = this;
    RegisterFormClass(instance, &TForm1::Procedure);
    // Made where it is shown, at its size, with every control in place: each
    // move or resize of a window costs start-up time.
    dpi_ = SystemDpi();
    // FrameSize reads dpi_, which therefore has to be set before it.
    const SIZE frame = FrameSize();
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Centred in the work area: 1920 wide with a frame of 400 gives 760 from its left edge. `this`
    // travels as the creation parameter, and Procedure stores window_ from it while this call is
    // still running.
    if (CreateWindowExW(FormExStyle, FormClass, Design::Title, FormStyle,
                        work.left + (work.right - work.left - frame.cx) / 2,
                        work.top + (work.bottom - work.top - frame.cy) / 2, frame.cx, frame.cy,
                        nullptr, nullptr, instance, this) == nullptr)
        throw std::runtime_error("the window could not be created");
    // The window may have opened on a monitor whose dpi is not the system's. It is resized and
    // centred again here, before fonts and controls exist, so these are made only once, at the
    // right dpi.
    if (const UINT dpi = WindowDpi(window_); dpi != dpi_) {
        dpi_ = dpi;
        const SIZE scaled = FrameSize();
        SetWindowPos(window_, nullptr, work.left + (work.right - work.left - scaled.cx) / 2,
                     work.top + (work.bottom - work.top - scaled.cy) / 2, scaled.cx, scaled.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Before the loop, because Place measures with these fonts and each control is given one.
    MakeFonts();
    const HDC measure = CreateCompatibleDC(nullptr);
    for (std::size_t i = 0; i < Design::Controls.size(); ++i) {
        const ControlSpec& spec = Design::Controls[i];
        const KindStyle& style = StyleOf(spec.kind);
        // WS_GROUP makes each tab stop a group of its own, so the arrow keys do not wander from
        // one to the next.
        const DWORD keyboard = spec.tabStop ? WS_TABSTOP | WS_GROUP : 0;
        // The count fields open with the window's starting counts.
        const std::string* count = TextOf(StartingCounts(), spec.setting);
        const std::wstring text = count != nullptr ? Wide(*count) : std::wstring(spec.text);
        const RECT place = Place(i, text, measure);
        // For a child window the menu parameter carries its id, from which Command works out the
        // place in the table.
        controls_[i] = CreateWindowExW(
            style.exStyle, style.windowClass, text.c_str(),
            WS_CHILD | WS_VISIBLE | keyboard | style.style, place.left, place.top,
            place.right - place.left, place.bottom - place.top, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(FirstControlId + static_cast<int>(i))),
            instance, nullptr);
        if (controls_[i] == nullptr) {
            DeleteDC(measure);
            throw std::runtime_error("a control could not be created");
        }
        SendMessageW(controls_[i], WM_SETFONT,
                     reinterpret_cast<WPARAM>(fonts_[static_cast<std::size_t>(spec.font)]), FALSE);
    }
    DeleteDC(measure);
    const HWND memo = Control("Memo1");
    // Zero raises the limit on the box's text to the largest the control allows.
    SendMessageW(memo, EM_SETLIMITTEXT, 0, 0);
    // The old procedure must be saved before the new one is set, since MemoProcedure passes every
    // message on to it.
    EditProcedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(memo, GWLP_WNDPROC));
    SetWindowLongPtrW(memo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MemoProcedure));
    // Until now Command ignored notifications, as a handler could have asked for a control not yet
    // made. The label is therefore filled in once here.
    built_ = true;
    UpdatePossibilityCount();
}

TForm1::~TForm1() {
    // The window goes before the fonts, which its controls use until then. If it was closed
    // already, WM_NCDESTROY has set window_ to null.
    if (window_ != nullptr)
        DestroyWindow(window_);
    for (HFONT font : fonts_)
        DeleteObject(font);
    if (Form1 == this)
        Form1 = nullptr;
}

HWND TForm1::Control(std::string_view name) const {
    return controls_[IndexOf(name)];
}

// The first in the table's order, or the window itself if no control is a tab stop.
HWND TForm1::FirstTabStop() const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (Design::Controls[i].tabStop)
            return controls_[i];
    }
    return window_;
}

void TForm1::SetCaption(std::string_view control, std::string_view text) {
    const std::size_t index = IndexOf(control);
    SetWindowTextW(controls_[index], Wide(text).c_str());
    // After the text is set, because FitToText reads it back from the control.
    FitToText(index);
}

SIZE TForm1::FrameSize() const {
    return OuterSize({Scaled(Design::ClientWidth, dpi_), Scaled(Design::ClientHeight, dpi_)},
                     FormStyle, FormExStyle, dpi_);
}

void TForm1::MakeFonts() {
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        const FontSpec& font = Design::Fonts[i];
        // A negative height asks for the height of the characters without the leading; a point is
        // 1/72 inch, so 9 points at 96 dpi give -12. Handles already in fonts_ are overwritten,
        // not deleted: Layout keeps them aside for that.
        fonts_[i] = CreateFontW(-MulDiv(font.points, static_cast<int>(dpi_), 72), 0, 0, 0,
                                font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.family);
    }
}

// The design's rectangle, scaled. A label, or a check box's text, is never
// cut: where the font at this dpi needs more room than that, the control
// grows to the right and down from its top left corner, as a label sizing
// itself to its text does.
RECT TForm1::Place(std::size_t index, std::wstring_view text, HDC measure) const {
    const ControlSpec& spec = Design::Controls[index];
    const int left = Scaled(spec.rect.left, dpi_), top = Scaled(spec.rect.top, dpi_);
    int width = Scaled(spec.rect.width, dpi_), height = Scaled(spec.rect.height, dpi_);
    if (spec.kind == ControlKind::Label || spec.kind == ControlKind::Check) {
        const HGDIOBJ previous = SelectObject(measure, fonts_[static_cast<std::size_t>(spec.font)]);
        RECT needed{0, 0, 0, 0};
        // DT_CALCRECT draws nothing and only sets `needed` to the text's size in the selected
        // font.
        DrawTextW(measure, text.data(), static_cast<int>(text.size()), &needed,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        // A font must not stay selected in a device context when either is deleted.
        SelectObject(measure, previous);
        int textWidth = needed.right - needed.left;
        if (spec.kind == ControlKind::Check)
            textWidth += SystemMetric(SM_CXMENUCHECK, dpi_) + Scaled(6, dpi_);
        // The design's size is the least: a short text does not shrink the control.
        width = std::max(width, textWidth);
        height = std::max(height, static_cast<int>(needed.bottom - needed.top));
    }
    return RECT{left, top, left + width, top + height};
}

void TForm1::Layout() {
    // The old fonts are deleted only after every control has been given its new one, since a
    // control goes on using the handle it was last sent.
    const auto old = fonts_;
    MakeFonts();
    const HDC measure = CreateCompatibleDC(nullptr);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const ControlSpec& spec = Design::Controls[i];
        SendMessageW(controls_[i], WM_SETFONT,
                     reinterpret_cast<WPARAM>(fonts_[static_cast<std::size_t>(spec.font)]), FALSE);
        const RECT place = Place(i, WindowText(controls_[i]), measure);
        SetWindowPos(controls_[i], nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    DeleteDC(measure);
    for (HFONT font : old)
        DeleteObject(font);
    // Only the size changes here; WM_DPICHANGED has already moved the window.
    const SIZE frame = FrameSize();
    SetWindowPos(window_, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void TForm1::FitToText(std::size_t index) {
    const HDC measure = CreateCompatibleDC(nullptr);
    const RECT place = Place(index, WindowText(controls_[index]), measure);
    DeleteDC(measure);
    SetWindowPos(controls_[index], nullptr, 0, 0, place.right - place.left,
                 place.bottom - place.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK TForm1::Procedure(HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam) noexcept {
    // WM_NCCREATE ties the window to its form. Messages before it, and after WM_NCDESTROY, find no
    // form and get the default treatment.
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // The one place a failure of a handler is caught: it is shown, and the
    // window goes on with whatever the handler had done before it.
    try {
        // An exception must not pass through the system's code that called this procedure.
        return form->Handle(message, wParam, lParam);
    } catch (...) {
        ShowCurrentException(window);
        return 0;
    }
}

LRESULT TForm1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // A control's notification carries its window in lParam: the id is in the low word of
        // wParam, the notification code in the high one.
        if (lParam != 0)
            Command(LOWORD(wParam), HIWORD(wParam));
        return 0; // Enter with no button focused, Escape: nothing
    case DM_GETDEFID: {
        // Enter presses the focused button.
        const HWND focus = GetFocus();
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            if (controls_[i] == focus && Design::Controls[i].kind == ControlKind::Button)
                return MAKELRESULT(FirstControlId + static_cast<int>(i), DC_HASDEFID);
        }
        return 0;
    }
    case WM_ACTIVATE:
        // The focused control is noted when the window is left and gets the focus back on return;
        // the first time there is none, and the first tab stop takes it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(window_, focus))
                lastFocus_ = focus;
        } else {
            SetFocus(lastFocus_ != nullptr ? lastFocus_ : FirstTabStop());
        }
        return 0;
    case WM_DPICHANGED: {
        // The new dpi has to be in place before Layout, which scales everything by it. Of the
        // suggested rectangle only the position is used; Layout sets the size from the design.
        dpi_ = HIWORD(wParam);
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested.left, suggested.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Layout();
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        // The window's last message: with both links cut, nothing reaches the form through a dead
        // handle and the destructor does not destroy the window again.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void TForm1::Command(int id, int notification) {
    // Id 102 is place 2; ids outside the table are dropped.
    const int index = id - FirstControlId;
    if (index < 0 || index >= static_cast<int>(controls_.size()) || !built_)
        return;
    const HWND sender = controls_[static_cast<std::size_t>(index)];
    const std::string_view name = Design::Controls[static_cast<std::size_t>(index)].name;
    struct Event {
        std::string_view control;
        int notification;
        void (TForm1::*handler)(HWND);
    };
    static constexpr std::array<Event, 3> Clicks{{
        {"Button1", BN_CLICKED, &TForm1::Button1Click},
        {"Button2", BN_CLICKED, &TForm1::Button2Click},
        {"Button3", BN_CLICKED, &TForm1::Button3Click},
    }};
    for (const Event& event : Clicks) {
        // Both must match, as controls send other notifications too. Ticking a check box matches
        // no row: the boxes are read when a name is made.
        if (event.control == name && event.notification == notification)
            (this->*event.handler)(sender);
    }
    // The output box sends EN_CHANGE as well, but it is no count field, so added lines do not
    // recompute the label.
    if (notification == EN_CHANGE &&
        IsCountField(Design::Controls[static_cast<std::size_t>(index)]))
        edPrefixeChange(sender);
}

void TForm1::Button1Click(HWND) {
    const GenerationSettings settings{.counts = CountFieldTexts(*this),
                                      .options = CheckedOptions(*this)};
    // The name is composed before AppendLines starts, so if that throws, the output box stays as
    // it was.
    AppendLines(Control("Memo1"), ComposeName(settings, *random_));
}

void TForm1::edPrefixeChange(HWND) {
    UpdatePossibilityCount();
}

void TForm1::Button2Click(HWND) {
    ShowMessage(BoxTexts::Credits, window_);
}

void TForm1::Button3Click(HWND) {
    ShowMessage(BoxTexts::Help.at(static_cast<std::size_t>(HelpPressCount)), window_);
    // Reached once the box is closed; if showing it throws, the same text comes up next time.
    HelpPressCount = BoxTexts::NextHelp(HelpPressCount);
}

CountTexts CountFieldTexts(const TForm1& form) {
    CountTexts counts;
    for (const ControlSpec& spec : Design::Controls) {
        // TextOf points into `counts`, or is null for controls that set no count, which are passed
        // over.
        if (std::string* text = TextOf(counts, spec.setting))
            *text = Utf8(WindowText(form.Control(spec.name)));
    }
    return counts;
}

NameOptions CheckedOptions(const TForm1& form) {
    NameOptions options;
    for (const ControlSpec& spec : Design::Controls) {
        if (spec.kind == ControlKind::Check)
            options.*OptionNamed(spec.setting) =
                SendMessageW(form.Control(spec.name), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    return options;
}

// Needs Form1 set and its controls made: the constructor calls it last, and each change of a count
// field calls it again.
void UpdatePossibilityCount() {
    Form1->SetCaption("lbPoss", PossibilityCaption(CountFieldTexts(*Form1)));
}
