// Drives karvelune.exe from outside, as a user or a screen reader reaches
// it: finds its window and controls, reads their texts with WM_GETTEXT,
// presses buttons with posted BM_CLICKs, types with WM_SETTEXT, and finds
// its message boxes as the top-level dialogs of its process.
//   WindowTest DPI [KARVELUNE_EXE]
// (the karvelune.exe beside it unless another is named). DPI is written to the registry (Control
// Panel\Desktop\LogPixels) before the window starts; every rectangle is then expected scaled to it.
#include "About.h"
#include "Composer.h"
#include "Messages.h"
#include "Unit1Controls.h"
#include "WideText.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace Window;

namespace {

// Check is where both are counted; wmain prints them and turns a failure into the exit status.
int passed = 0, failed = 0;

// A failed check is reported and the run goes on, so one run can show several failures.
void Check(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAILED: %s\n", what.c_str());
        // Written out at once, so the line is not lost in a buffer if the run stops later.
        std::fflush(stdout);
    }
}

// Converted to UTF-8 because the reports are printed through the narrow printf.
std::string Quoted(const std::wstring& text) {
    std::string quoted(1, '"');
    quoted += Utf8(text);
    quoted += '"';
    return quoted;
}

void CheckText(const std::wstring& actual, const std::wstring& expected, const std::string& what) {
    Check(actual == expected, what + ": " + Quoted(actual) + ", expected " + Quoted(expected));
}

// Waits up to `seconds` for `done`, looking every 20 ms.
bool WaitFor(const std::function<bool()>& done, double seconds = 10) {
    // Fifty looks a second: the default of 10 seconds gives 500 looks. The time `done` itself
    // takes comes on top.
    for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
        if (done())
            return true;
        Sleep(20);
    }
    // One last look after the final sleep, so a change during that sleep still counts.
    return done();
}

constexpr UINT Timeout = 2000; // ms for a message to a window that may be busy

// Asks for the length first and then the text. A window that does not answer in time gives a
// marker holding the error code, so the comparison fails with a reason instead of the test
// hanging.
std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, Timeout, &length) ==
        0)
        return L"<no answer: " + std::to_wstring(GetLastError()) + L">";
    // One more than the length, because WM_GETTEXT also writes a closing null.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, Timeout, &copied);
    // Cuts the buffer to the characters received, which leaves the null out.
    text.resize(copied);
    return text;
}

// Types a text into a field: the window's change handler may open a box,
// and a plain SendMessage would then wait for the box to close.
void Type(HWND field, const std::wstring& text) {
    // A timeout is normal here: when the new text opens a box, the field does not answer until the
    // box closes. The result is therefore ignored, and the box stays up for ExpectBox to find.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_ABORTIFHUNG, 300, &ignored);
}

// A longer name would be cut at 63 characters, which is ample for the class names compared here.
std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

// Carries the conditions into the enumeration callback and the windows found back out, through its
// one LPARAM.
struct WindowSearch {
    DWORD process;
    const wchar_t* windowClass;
    std::vector<HWND> found;
};

BOOL CALLBACK AddTopLevel(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    if (ProcessOf(window) == search.process && IsWindowVisible(window) &&
        ClassOf(window) == search.windowClass)
        search.found.push_back(window);
    // TRUE asks for the next window; FALSE would end the enumeration at the first match.
    return TRUE;
}

// Hidden windows are left out, so a window counts once the user could see it.
std::vector<HWND> TopLevelWindows(DWORD process, const wchar_t* windowClass) {
    WindowSearch search{process, windowClass, {}};
    EnumWindows(AddTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK AddChild(HWND child, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
    return TRUE;
}

// The order of this list matters: Program::Control takes the n-th child for the n-th control of
// the design.
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(parent, AddChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

// Design pixels are at 96 dpi, and MulDiv rounds to the nearest: 75 pixels at 120 dpi are 93.75,
// so 94.
int Scaled(int pixels, int dpi) {
    return MulDiv(pixels, dpi, 96);
}

// A message box as a user sees it.
struct Box {
    // Null when AwaitBox found no box; the other fields then keep their defaults.
    HWND window = nullptr;
    HWND owner = nullptr;
    std::wstring caption, text;
    bool icon = false;
    std::vector<HWND> buttons;
};

// Holds the running program, its window and its controls for the whole run. The destructor ends
// the process and closes its handles, so there must be one owner: the tests take it by reference.
class Program {
  public:
    Program(const wchar_t* exe, int dpi) : dpi_(dpi) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // CreateProcessW may write to the command line, so it needs a buffer of its own. The
        // quotes keep a path with spaces together as one argument.
        std::wstring command = L"\"" + std::wstring(exe) + L"\"";
        if (!CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process_)) {
            std::printf("WindowTest: cannot start the program (%lu)\n", GetLastError());
            std::exit(1);
        }
        // The window may take a while to appear. The result of the wait is not used, as window_
        // stays null when it fails.
        WaitFor([&] {
            const auto found = TopLevelWindows(process_.dwProcessId, L"TForm1");
            window_ = found.empty() ? nullptr : found.front();
            return window_ != nullptr;
        });
        if (window_ == nullptr) {
            std::printf("WindowTest: the program shows no window\n");
            // The destructor does not run for an object whose constructor has not finished, and
            // std::exit would not call it either, so the process is ended here.
            TerminateProcess(process_.hProcess, 1);
            std::exit(1);
        }
        // Read once, when the window has become visible; controls made later would not be in the
        // list.
        controls_ = Children(window_);
    }
    ~Program() {
        // A wait of 0 ms just asks whether the process still runs. After Closes has succeeded it
        // does not, so the forced end is for a run that could not close it.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

    HWND Window() const { return window_; }
    int Dpi() const { return dpi_; }
    const std::vector<HWND>& Controls() const { return controls_; }
    HANDLE Process() const { return process_.hProcess; }

    // A control by its name in the design: the window's children stand in
    // the design's tab order (checked by StartsAsDesigned).
    HWND Control(std::string_view name) const {
        // Bounded by both lists: a name whose child window does not exist falls through to the
        // message below and ends the run.
        for (std::size_t i = 0; i < Design::Controls.size() && i < controls_.size(); ++i) {
            if (Design::Controls[i].name == name)
                return controls_[i];
        }
        std::printf("WindowTest: no control %s\n", std::string(name).c_str());
        std::exit(1);
    }

    // Posted, not sent: a button that opens a box would keep a sent message waiting until the box
    // closes. The click has not yet been handled on return, so callers wait for its effect.
    void Press(std::string_view button) const { PostMessageW(Control(button), BM_CLICK, 0, 0); }

    // #32770 is the window class Windows gives to dialogs, message boxes among them.
    std::vector<HWND> Boxes() const { return TopLevelWindows(process_.dwProcessId, L"#32770"); }

    // The one box the program shows, once it is up; an empty Box if none
    // comes within a few seconds.
    Box AwaitBox() const {
        Box box;
        WaitFor([&] {
            const auto boxes = Boxes();
            // Exactly one box counts. With two open the wait goes on and ends with an empty Box.
            box.window = boxes.size() == 1 ? boxes.front() : nullptr;
            return box.window != nullptr;
        });
        if (box.window == nullptr)
            return box;
        box.owner = GetWindow(box.window, GW_OWNER);
        box.caption = TextOf(box.window);
        for (HWND child : Children(box.window)) {
            const std::wstring kind = ClassOf(child);
            const LONG style = GetWindowLongW(child, GWL_STYLE);
            if (_wcsicmp(kind.c_str(), L"Button") == 0 && (style & WS_VISIBLE) != 0)
                box.buttons.push_back(child);
            // A visible static of the icon type counts when it also holds an icon.
            if (_wcsicmp(kind.c_str(), L"Static") == 0 && (style & WS_VISIBLE) != 0 &&
                (style & SS_TYPEMASK) == SS_ICON && SendMessageW(child, STM_GETICON, 0, 0) != 0)
                box.icon = true;
            if (GetDlgCtrlID(child) == 0xFFFF) // the message box's text
                box.text = TextOf(child);
        }
        return box;
    }

    // Checks a box against what it should say, closes it with its button and
    // waits until it is gone.
    void ExpectBox(const std::wstring& text, bool errorIcon, const std::string& what) const {
        const Box box = AwaitBox();
        Check(box.window != nullptr,
              what + ": a box opens (" + std::to_string(Boxes().size()) + " open)");
        // Without a box the checks below would just repeat the same failure.
        if (box.window == nullptr)
            return;
        CheckText(box.text, text, what + ": the box's text");
        CheckText(box.caption, Wide(ApplicationTitle), what + ": the box's caption");
        Check(box.owner == window_, what + ": the window owns the box");
        Check(box.icon == errorIcon,
              what + (errorIcon ? ": the box shows the error icon" : ": the box shows no icon"));
        Check(box.buttons.size() == 1 && TextOf(box.buttons.front()) == L"OK",
              what + ": the box has one button, OK");
        if (!box.buttons.empty())
            PostMessageW(box.buttons.front(), BM_CLICK, 0, 0);
        // The wait matters to the caller too: a box still closing could be taken by the next
        // AwaitBox for the new one.
        Check(WaitFor([&] { return Boxes().empty(); }), what + ": OK closes the box");
    }

    void ExpectNoBox(const std::string& what) const {
        // The absence of a box cannot be waited for, so the program gets a moment in which a late
        // one would appear.
        Sleep(200);
        Check(Boxes().empty(), what + ": no box opens");
    }

  private:
    int dpi_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
    // In the same order as Design::Controls, which Control relies on.
    std::vector<HWND> controls_;
};

// Gives at least one line, and a text that ends in a line break gives an empty last one: a name
// followed by a line break gives two entries.
std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

bool Checked(HWND box) {
    // Asks the control for its state, so it tells when a posted click has taken effect.
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Waits for the output box to change from `before`, and gives the lines it
// gained.
std::vector<std::wstring> NewLines(const Program& program, const std::wstring& before) {
    // With "a" held before and "a", "b" and a closing break after, the added part starts with a
    // line break; that is removed and the result is "b" and an empty line. The two error texts
    // come back as a single line, so the callers' checks on the number of lines fail.
    const HWND memo = program.Control("Memo1");
    WaitFor([&] { return TextOf(memo) != before; });
    const std::wstring after = TextOf(memo);
    if (after.compare(0, before.size(), before) != 0)
        return {L"<the box lost what it held>"};
    std::wstring added = after.substr(before.size());
    // A box that was empty gets the name on its first line, with no line break before it.
    if (!before.empty()) {
        if (added.compare(0, 2, L"\r\n") != 0)
            return {L"<the name is not on a line of its own>"};
        added.erase(0, 2);
    }
    return Lines(added);
}

// Presses a key, with Shift or Alt held when asked, as the keyboard would:
// into the input of the window in the foreground.
void Key(WORD key, WORD held = 0) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    // The order is that of a hand on the keyboard: the held key goes down first and comes up last,
    // or the program would see the main key without it.
    if (held != 0)
        add(held, false);
    add(key, false);
    add(key, true);
    if (held != 0)
        add(held, true);
    // The strokes go in with one call, so that other input cannot fall between them.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // SendInput only queues the strokes; the pause lets the program handle them before the next
    // step.
    Sleep(100);
}

// GetFocus knows just the calling thread's own focus, so the program's thread is asked for its
// state instead. Null means that no window there has the focus.
HWND Focused(const Program& program) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(program.Window(), nullptr), &info);
    return info.hwndFocus;
}

// The figure for three prefixes, at 5720 for each: 3 times 5720 is 17160. FigureFollowsTheFields
// uses the same factor with other counts.
const std::wstring StartingFigure = L"Acduellement 17160 meilichkeiten !";

// Has to run first, while the fields, options and output box are untouched. It also checks the
// order of the child windows that Program::Control depends on.
void StartsAsDesigned(const Program& program) {
    const int dpi = program.Dpi();
    const HWND window = program.Window();
    CheckText(TextOf(window), Design::Title, "the window's title");

    RECT client{};
    GetClientRect(window, &client);
    Check(client.right == Scaled(Design::ClientWidth, dpi) &&
              client.bottom == Scaled(Design::ClientHeight, dpi),
          "the client area is the design's, scaled: " + std::to_string(client.right) + "x" +
              std::to_string(client.bottom));
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    Check((style & WS_SYSMENU) && (style & WS_MINIMIZEBOX) && !(style & WS_MAXIMIZEBOX) &&
              !(style & WS_THICKFRAME),
          "a single border, the system menu and minimise only");

    RECT frame{};
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    // Left plus right is twice the centre, which avoids halving odd numbers. The allowance of 2 is
    // therefore one pixel of the centre itself.
    Check(std::abs((frame.left + frame.right) - (work.left + work.right)) <= 2 &&
              std::abs((frame.top + frame.bottom) - (work.top + work.bottom)) <= 2,
          "the window is centred on the screen");

    const auto& controls = program.Controls();
    Check(controls.size() == Design::Controls.size(),
          "one child window per control of the design: " + std::to_string(controls.size()));
    // The client area's corner in screen coordinates. GetWindowRect also answers in screen
    // coordinates, so subtracting this gives positions to compare with the design.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    for (std::size_t i = 0; i < controls.size() && i < Design::Controls.size(); ++i) {
        const ControlSpec& spec = Design::Controls[i];
        const std::string name = spec.name;
        const std::wstring kind = ClassOf(controls[i]);
        const bool isEdit = spec.kind == ControlKind::Field || spec.kind == ControlKind::Memo;
        const bool isStatic = spec.kind == ControlKind::Label;
        // Compared without regard to case. Push buttons, check boxes and group boxes all have the
        // window class Button, so kinds other than edits and labels expect that.
        Check(_wcsicmp(kind.c_str(), isEdit     ? L"Edit"
                                     : isStatic ? L"Static"
                                                : L"Button") == 0,
              name + " is a standard control of its kind: " + Utf8(kind));
        RECT r{};
        GetWindowRect(controls[i], &r);
        const int left = r.left - origin.x, top = r.top - origin.y;
        const int width = r.right - r.left, height = r.bottom - r.top;
        const int expectedWidth = Scaled(spec.rect.width, dpi);
        const int expectedHeight = Scaled(spec.rect.height, dpi);
        // Labels and check boxes may grow to fit their text, right and down.
        const bool grows = spec.kind == ControlKind::Label || spec.kind == ControlKind::Check;
        // At 96 dpi labels and check boxes must match the design to the pixel; at other scales
        // they may be larger. lbPoss may be larger at any scale, as its text depends on the
        // counts. Other kinds must match at each scale.
        const bool exact = dpi == 96 && name != "lbPoss";
        Check(left == Scaled(spec.rect.left, dpi) && top == Scaled(spec.rect.top, dpi) &&
                  (grows && !exact ? width >= expectedWidth && height >= expectedHeight
                                   : width == expectedWidth && height == expectedHeight),
              name + " stands at its rectangle: " + std::to_string(left) + "," +
                  std::to_string(top) + " " + std::to_string(width) + "x" + std::to_string(height));
        const bool tabStop = (GetWindowLongW(controls[i], GWL_STYLE) & WS_TABSTOP) != 0;
        Check(tabStop == spec.tabStop, name + (spec.tabStop ? " is" : " is not") + " a tab stop");
    }

    // The texts, with their accents; the counts the window opens with; the
    // figure for them.
    for (std::size_t i = 0; i < controls.size() && i < Design::Controls.size(); ++i) {
        const ControlSpec& spec = Design::Controls[i];
        // The count fields are checked against the starting counts and lbPoss against its figure,
        // both further down.
        if (spec.kind != ControlKind::Field && std::string_view(spec.name) != "lbPoss")
            CheckText(TextOf(controls[i]), spec.text, std::string(spec.name) + "'s text");
    }
    for (const ControlSpec& spec : Design::Controls) {
        if (const std::string* count = Form::TextOf(Form::StartingCounts(), spec.setting))
            CheckText(TextOf(program.Control(spec.name)), Wide(*count),
                      std::string(spec.name) + " opens with");
    }
    CheckText(TextOf(program.Control("lbPoss")), StartingFigure, "the figure at start");
    CheckText(TextOf(program.Control("Memo1")), L"", "the output box is empty at start");
    // The focus may arrive a little after the window does, hence the wait.
    Check(WaitFor([&] { return Focused(program) == program.Control("edPrefixe"); }, 3),
          "the first field has the focus at start");
    for (const char* name : {"cbTraduire", "cbFourtz", "cbCompter"})
        Check(!Checked(program.Control(name)), std::string(name) + " starts unchecked");

    // The output box: several lines the user may edit, with a vertical bar.
    const LONG memo = GetWindowLongW(program.Control("Memo1"), GWL_STYLE);
    // A multi-line edit without ES_AUTOHSCROLL wraps its lines at the right edge.
    Check((memo & ES_MULTILINE) && (memo & WS_VSCROLL) && !(memo & ES_READONLY) &&
              !(memo & ES_AUTOHSCROLL),
          "the output box is a multi-line edit that wraps, scrolls and may be typed in");

    // Tab goes through the controls in the design's order, and round.
    const char* order[] = {"edPrefixe", "edEndroit",  "edSuffixe", "edComp",
                           "edRiviere", "cbTraduire", "cbFourtz",  "cbCompter",
                           "Memo1",     "Button1",    "Button2",   "Button3"};
    HWND at = program.Control(order[0]);
    // Runs one step past the last name: at i = 12 the remainder is 0, so Tab after Button3 must
    // come back to edPrefixe. GetNextDlgTabItem only asks for the next control and leaves the
    // focus where it is.
    for (std::size_t i = 1; i <= std::size(order); ++i) {
        at = GetNextDlgTabItem(window, at, FALSE);
        const char* next = order[i % std::size(order)];
        Check(at == program.Control(next),
              std::string("Tab after ") + order[i - 1] + " goes to " + next);
    }
}

// Type comes back after the field has handled the text, so the label can be read straight away.
// The function ends with the starting figure and no option ticked, which the later tests build on.
void FigureFollowsTheFields(const Program& program) {
    const HWND prefix = program.Control("edPrefixe"), label = program.Control("lbPoss");
    Type(prefix, L"-1");
    // Minus one times 5720: a negative count is taken as it stands.
    CheckText(TextOf(label), L"Acduellement -5720 meilichkeiten !", "a negative count");
    Type(prefix, L"  $A");
    // $A is 10 in hexadecimal, and 10 times 5720 is 57200.
    CheckText(TextOf(label), L"Acduellement 57200 meilichkeiten !", "leading spaces, hexadecimal");
    for (const char* name : {"edPrefixe", "edRiviere", "edEndroit", "edSuffixe", "edComp"})
        Type(program.Control(name), L"0");
    // With no words to choose the figure is 1, not 0.
    CheckText(TextOf(label), L"Acduellement 1 meilichkeiten !", "every count 0");
    // edComp stays at 0, and the figure still comes back to the one at start.
    for (const auto& [name, text] : {std::pair{"edPrefixe", L"3"},
                                     {"edRiviere", L"1"},
                                     {"edEndroit", L"1"},
                                     {"edSuffixe", L"1"}})
        Type(program.Control(name), text);
    CheckText(TextOf(label), StartingFigure, "the starting counts again");
    program.Press("cbFourtz");
    // The click was only posted, so the box's state is awaited before the label is read.
    WaitFor([&] { return Checked(program.Control("cbFourtz")); });
    CheckText(TextOf(label), StartingFigure, "an option leaves the figure");
    program.Press("cbFourtz");
    WaitFor([&] { return !Checked(program.Control("cbFourtz")); });
    program.ExpectNoBox("the figure's changes");
}

void Presses(const Program& program) {
    const HWND memo = program.Control("Memo1");
    program.Press("Button1");
    // The output box must still be empty here, so no test before this one may press Button1.
    const auto first = NewLines(program, L"");
    Check(first.size() == 2 && !first[0].empty() && first[1].empty(),
          "a press with no option: the name and an empty line");
    // Holds the first name, so the second call gives just what the second press added.
    const std::wstring one = TextOf(memo);
    program.Press("Button1");
    const auto second = NewLines(program, one);
    Check(second.size() == 2 && !second[0].empty() && second[1].empty(),
          "a second press: below the first");
    Check(first.size() == 2 && second.size() == 2 && first[0] != second[0],
          "each press draws from a fresh seed");

    // Typed text stays, and a press with the options adds the rendering and
    // the letter count.
    Type(memo, L"tippt vum H\u00e4nd");
    program.Press("cbTraduire");
    program.Press("cbCompter");
    // Waiting for the second option is enough: posted messages are handled in order, so the first
    // click is done by then.
    WaitFor([&] { return Checked(program.Control("cbCompter")); });
    program.Press("Button1");
    const auto full = NewLines(program, L"tippt vum H\u00e4nd");
    Check(full.size() == 5, "with both options: five lines");
    if (full.size() == 5) {
        CheckText(full[1], L"Et comme on dit dans l'int\u00e9rieur :", "the rendering's heading");
        Check(!full[2].empty(), "the rendering");
        // The number is the length of the name's line, with its spaces: a line of 51 characters
        // gives 51.
        CheckText(full[3], L"S'gebt " + std::to_wstring(full[0].size()) + L" letter.",
                  "the letter count");
        Check(full[4].empty(), "the closing empty line");
    }
    // The options are cleared again because KeyboardWorks expects a press to add two lines, which
    // holds with none ticked.
    program.Press("cbTraduire");
    program.Press("cbCompter");
    WaitFor([&] { return !Checked(program.Control("cbCompter")); });
    program.ExpectNoBox("the presses");
}

void BadCounts(const Program& program) {
    const HWND prefix = program.Control("edPrefixe"), memo = program.Control("Memo1");
    const std::wstring figure = TextOf(program.Control("lbPoss"));
    // Emptying the field reports at once; the press further down reports the same text a second
    // time, from Button1.
    Type(prefix, L"");
    program.ExpectBox(L"'' is not a valid integer value.", true, "an emptied field");
    CheckText(TextOf(program.Control("lbPoss")), figure, "the figure after an emptied field");
    const std::wstring before = TextOf(memo);
    program.Press("Button1");
    program.ExpectBox(L"'' is not a valid integer value.", true, "a press with an empty field");
    // A refused press must leave no part of a name behind.
    CheckText(TextOf(memo), before, "the output box after a refused press");
    // Typed text, shown as typed.
    Type(prefix, L"1 ");
    program.ExpectBox(L"'1 ' is not a valid integer value.", true, "a trailing space");
    // The ampersand and the tag must appear as typed, neither taken for an access key mark nor for
    // markup.
    Type(prefix, L"dr\u00fc & <b>");
    program.ExpectBox(L"'dr\u00fc & <b>' is not a valid integer value.", true, "letters");
    Type(prefix, L"3");
    CheckText(TextOf(program.Control("lbPoss")), StartingFigure, "the figure once mended");

    // The word limit, at once and in the window's words.
    Type(prefix, std::to_wstring(Names::MaxWordCount));
    program.ExpectNoBox("a count at the limit");
    program.Press("Button1");
    program.ExpectBox(Wide(Form::WordLimitMessage()), true, "a press over the word limit");
    CheckText(TextOf(memo), before, "the output box after a press over the limit");
    // Back to a count that can be pressed, as KeyboardWorks makes another name.
    Type(prefix, L"3");
}

// Must meet the program before its help button was ever pressed, since the first box is expected
// to show the first text.
void HelpAndCredits(const Program& program) {
    const auto& help = Form::BoxTexts::Help;
    program.Press("Button3");
    program.ExpectBox(Wide(help[0]), false, "the first help");
    // The box was compared with the text the program shares with this test; this compares that
    // text with one written out here, so a damaged accent in the shared one is noticed.
    CheckText(Wide(help[0]), L"Hop du scheisser tu te d\u00e9brouilles !", "the first help's text");
    program.Press("Button2");
    program.ExpectBox(Wide(Form::BoxTexts::Credits), false, "the credits");
    program.Press("Button3");
    program.ExpectBox(Wide(help[1]), false, "the second help, the credits between");
    program.Press("Button3");
    program.ExpectBox(Wide(help[2]), false, "the third help");
    // The third text was the last, so the cycle begins again.
    program.Press("Button3");
    program.ExpectBox(Wide(help[0]), false, "the fourth help: the first again");
}

void KeyboardWorks(const Program& program) {
    // Key sends its strokes to whichever window is in the foreground, so the program's window has
    // to be there first.
    SetForegroundWindow(program.Window());
    WaitFor([&] { return GetForegroundWindow() == program.Window(); }, 3);
    // The focus moves once the program has handled the key, so each check allows up to two seconds
    // for it.
    const auto focusIs = [&](const char* name) {
        return WaitFor([&] { return Focused(program) == program.Control(name); }, 2);
    };
    // From wherever the presses left the focus, Tab comes round to the first
    // field.
    for (std::size_t i = 0;
         i < Design::Controls.size() && Focused(program) != program.Control("edPrefixe"); ++i)
        Key(VK_TAB);
    Check(focusIs("edPrefixe"), "Tab comes round to the first field");
    Key(VK_TAB);
    Check(focusIs("edEndroit"), "Tab moves to the next field in the design's order");
    Key(VK_TAB, VK_SHIFT);
    Check(focusIs("edPrefixe"), "Shift+Tab moves back");
    // Eight steps from edPrefixe: four more fields, three check boxes, then the output box.
    for (int i = 0; i < 8; ++i)
        Key(VK_TAB);
    Check(focusIs("Memo1"), "Tab reaches the output box");
    const HWND memo = program.Control("Memo1");
    const std::wstring before = TextOf(memo);
    Key(VK_TAB);
    Check(focusIs("Button1"), "Tab leaves the output box");
    CheckText(TextOf(memo), before, "Tab types nothing into the output box");
    Key(VK_RETURN);
    // Two lines, the name and the empty one, because the options are off and the counts are within
    // the limit at this point.
    Check(NewLines(program, before).size() == 2, "Enter presses the focused button");
    // Two steps, past Button2 to Button3.
    Key(VK_TAB);
    Key(VK_TAB);
    Check(focusIs("Button3"), "Tab goes on to the last button");
    Key(VK_SPACE);
    const Box box = program.AwaitBox();
    Check(box.window != nullptr, "Space presses the focused button");
    if (box.window != nullptr) {
        // Brought to the front so that Enter goes to the box and not to the window behind it.
        SetForegroundWindow(box.window);
        Key(VK_RETURN);
        Check(WaitFor([&] { return program.Boxes().empty(); }), "Enter closes the box");
    }
}

// Comes last, as no program is left to test afterwards.
void Closes(const Program& program) {
    SetForegroundWindow(program.Window());
    Key(VK_F4, VK_MENU);
    Check(WaitForSingleObject(program.Process(), 10000) == WAIT_OBJECT_0,
          "Alt+F4 closes the window");
    // Starts at 1 so that a failed query does not pass for success. A process that is still
    // running reports 259, which fails as well.
    DWORD status = 1;
    GetExitCodeProcess(program.Process(), &status);
    Check(status == 0, "the program ends with status 0: " + std::to_string(status));
}

// The key is made if it does not exist. The size is in bytes, and for a string it includes the
// closing null. The run ends if the key cannot be opened, as the checks would then expect a scale
// that was not set.
void SetValue(const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY opened = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS) {
        std::printf("WindowTest: cannot write HKCU\\%s\n", Utf8(key).c_str());
        std::exit(1);
    }
    RegSetValueExW(opened, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(opened);
}

// The screen's dpi, and, under Wine, windows that no window manager manages:
// Wine then draws their frames itself, as Windows does, and does not wait
// for a window manager (there is none in Xvfb) each time a box closes.
void PrepareScreen(int dpi) {
    const DWORD value = static_cast<DWORD>(dpi);
    SetValue(L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &value, sizeof value);
    // Two wide characters: the letter and its closing null.
    SetValue(L"Software\\Wine\\X11 Driver", L"Managed", REG_SZ, L"N", 2 * sizeof(wchar_t));
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    // Text that is not a number reads as 0, so it is refused here together with scales below 96.
    // Status 2 means wrong use; 1 is kept for failures.
    if (argc < 2 || argc > 3 || _wtoi(argv[1]) < 96) {
        std::fputs("usage: WindowTest DPI [KARVELUNE_EXE]\n", stderr);
        return 2;
    }
    const int dpi = _wtoi(argv[1]);
    std::wstring exe;
    if (argc == 3) {
        exe = argv[2];
    } else {
        exe.resize(MAX_PATH);
        // The call gives the length without the closing null, so the second resize leaves just the
        // path.
        exe.resize(GetModuleFileNameW(nullptr, exe.data(), MAX_PATH));
        // Keeps the folder with its last separator: C:\t\WindowTest.exe becomes
        // C:\t\karvelune.exe.
        exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"karvelune.exe";
    }
    // Before the program starts, so that it opens its window at this scale.
    PrepareScreen(dpi);
    {
        // The order matters: each function leaves the counts, options and help cycle as the next
        // ones expect them. The block ends the program's object, and with it a process still
        // running, before the totals are printed.
        const Program program(exe.c_str(), dpi);
        StartsAsDesigned(program);
        FigureFollowsTheFields(program);
        Presses(program);
        BadCounts(program);
        HelpAndCredits(program);
        KeyboardWorks(program);
        Closes(program);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
