// The Windows window's start-up against a bare window of the same toolchain:
// runs the two alternately, each with KARVELUNE_EXIT_AFTER_FIRST_PAINT=1, and
// times each process from its creation until it ends right after its
// window's first paint. Prints the medians and their ratio, program over
// bare window.
//   StartupBench RUNS BARE_WINDOW_EXE PROGRAM_EXE
#include "Median.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double Start(const wchar_t* path) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + std::wstring(path) + L"\"";
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(path, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "StartupBench: cannot start %ls\n", path);
        std::exit(1);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    QueryPerformanceCounter(&end);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (status != 0) {
        std::fprintf(stderr, "StartupBench: %ls did not end cleanly after its first paint\n", path);
        std::exit(1);
    }
    return static_cast<double>(end.QuadPart - start.QuadPart) * 1000 /
           static_cast<double>(frequency.QuadPart);
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 4 || _wtoi(argv[1]) < 1) {
        std::fputs("usage: StartupBench RUNS BARE_WINDOW_EXE PROGRAM_EXE\n", stderr);
        return 2;
    }
    const int runs = _wtoi(argv[1]);
    SetEnvironmentVariableW(L"KARVELUNE_EXIT_AFTER_FIRST_PAINT", L"1");
    Start(argv[2]); // warm the caches for both
    Start(argv[3]);
    std::vector<double> bare, program;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(Start(argv[2]));
        program.push_back(Start(argv[3]));
    }
    std::printf("the Windows window's start-up, %d runs each: time to first paint %.2f x the bare "
                "window's (target: at most 1.1); medians %.1f / %.1f ms, mins %.1f / %.1f ms\n",
                runs, Median(program) / Median(bare), Median(program), Median(bare),
                *std::min_element(program.begin(), program.end()),
                *std::min_element(bare.begin(), bare.end()));
    return 0;
}
