// Installs Karvelune through the installer's pages, as a person does: "For
// everyone who uses this computer" and the PATH ticked on the first page,
// the folder it offers, Install, Close. Then checks the installed programs'
// entry and the PATH, and uninstalls silently, leaving both as they were.
//   InstallerTest SETUP_EXE VERSION
// Under Wine, in a prefix with a display; the test's bitness is the
// installer's, so that both see the same registry.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

const wchar_t* const UninstallKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Karvelune";
const wchar_t* const EnvironmentKey =
    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

[[noreturn]] void Fail(const std::wstring& what) {
    std::fwprintf(stdout, L"FAILED: %ls\n", what.c_str());
    std::fflush(stdout);
    std::exit(1);
}

bool WaitFor(const std::function<bool()>& done, int seconds = 30) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (done())
            return true;
        Sleep(50);
    }
    return done();
}

std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length) == 0)
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    text.resize(copied);
    return text;
}

// The installer's visible window of the process `process`.
struct WindowSearch {
    DWORD process;
    HWND found = nullptr;
};

BOOL CALLBACK TakeProcessWindow(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.process && IsWindowVisible(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

HWND InstallerWindow(DWORD process) {
    WindowSearch search{process};
    EnumWindows(TakeProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The visible control of `window`, at any depth, whose text is `text`.
struct ControlSearch {
    const std::wstring& text;
    HWND found = nullptr;
};

BOOL CALLBACK TakeControl(HWND child, LPARAM data) {
    auto& search = *reinterpret_cast<ControlSearch*>(data);
    if (IsWindowVisible(child) && TextOf(child) == search.text) {
        search.found = child;
        return FALSE;
    }
    return TRUE;
}

HWND Control(HWND window, const std::wstring& text) {
    ControlSearch search{text};
    EnumChildWindows(window, TakeControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits for the control `text` to be there and enabled, then presses it.
void Press(HWND window, const std::wstring& text) {
    HWND control = nullptr;
    if (!WaitFor([&] {
            control = Control(window, text);
            return control != nullptr && IsWindowEnabled(control);
        }))
        Fail(L"no button \"" + text + L"\" to press");
    PostMessageW(control, BM_CLICK, 0, 0);
}

std::wstring Value(HKEY root, const wchar_t* key, const wchar_t* name) {
    wchar_t value[32768];
    DWORD size = sizeof value;
    if (RegGetValueW(root, key, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                     value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

bool OnPath(const std::wstring& path, const std::wstring& folder) {
    return (L";" + path + L";").find(L";" + folder + L";") != std::wstring::npos;
}

DWORD Run(std::wstring commandLine, bool wait, PROCESS_INFORMATION& started) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
        Fail(L"cannot start " + commandLine);
    DWORD status = 0;
    if (wait) {
        WaitForSingleObject(started.hProcess, 120000);
        GetExitCodeProcess(started.hProcess, &status);
    }
    return status;
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 3) {
        std::fwprintf(stderr, L"usage: InstallerTest SETUP_EXE VERSION\n");
        return 2;
    }
    // A Unix path, as the test runner gives it, is on Wine's drive Z:.
    std::wstring setup = argv[1];
    const std::wstring version = argv[2];
    if (setup.starts_with(L"/")) {
        for (wchar_t& c : setup)
            c = c == L'/' ? L'\\' : c;
        setup = L"Z:" + setup;
    }
    const std::wstring pathBefore = Value(HKEY_LOCAL_MACHINE, EnvironmentKey, L"Path");

    PROCESS_INFORMATION installer{};
    Run(L"\"" + setup + L"\"", false, installer);
    HWND window = nullptr;
    if (!WaitFor([&] { return (window = InstallerWindow(installer.dwProcessId)) != nullptr; }))
        Fail(L"the installer shows no window");
    const std::wstring title = TextOf(window);
    if (title != L"Karvelune " + version + L" Setup")
        Fail(L"the installer's title is \"" + title + L"\"");

    // The first page: who for, and the PATH.
    Press(window, L"For &everyone who uses this computer (asks for administrator rights)");
    Press(window, L"Add karvelune-names to the &PATH, for the command prompt and PowerShell");
    Sleep(200);
    Press(window, L"&Next >");
    // The folder: the one it offers for every user.
    Press(window, L"&Install");
    Press(window, L"&Close");
    WaitForSingleObject(installer.hProcess, 60000);
    DWORD status = 1;
    GetExitCodeProcess(installer.hProcess, &status);
    if (status != 0)
        Fail(L"the installer ended with status " + std::to_wstring(status));

    const std::wstring folder = Value(HKEY_LOCAL_MACHINE, UninstallKey, L"InstallLocation");
    if (folder.empty() || Value(HKEY_LOCAL_MACHINE, UninstallKey, L"DisplayName") != L"Karvelune")
        Fail(L"no entry Karvelune among every user's installed programs");
    if (Value(HKEY_LOCAL_MACHINE, UninstallKey, L"DisplayVersion") != version)
        Fail(L"the entry's version is not " + version);
    if (!OnPath(Value(HKEY_LOCAL_MACHINE, EnvironmentKey, L"Path"), folder))
        Fail(folder + L" is not on every user's PATH");
    if (GetFileAttributesW((folder + L"\\karvelune-names.exe").c_str()) == INVALID_FILE_ATTRIBUTES)
        Fail(L"no karvelune-names.exe in " + folder);
    std::fwprintf(stdout, L"installed for every user in %ls, on the PATH\n", folder.c_str());

    PROCESS_INFORMATION uninstaller{};
    if (Run(L"\"" + folder + L"\\uninstall.exe\" /S", true, uninstaller) != 0)
        Fail(L"the uninstaller failed");
    // It goes on from a copy of itself: done when its folder and entry are.
    if (!WaitFor(
            [&] {
                return GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES &&
                       Value(HKEY_LOCAL_MACHINE, UninstallKey, L"DisplayName").empty();
            },
            60))
        Fail(L"uninstalling left " + folder + L" or its entry");
    if (Value(HKEY_LOCAL_MACHINE, EnvironmentKey, L"Path") != pathBefore)
        Fail(L"uninstalling left the PATH changed");
    std::fwprintf(stdout, L"uninstalled: the folder, the entry and the PATH as they were\n");
    return 0;
}
