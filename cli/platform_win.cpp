#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <iostream>

#include "cli/platform.h"

namespace grymka::cli {

namespace {

std::string toUtf8(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back();  // the terminating zero
    return text;
}

}  // namespace

// main()'s arguments are in the ANSI code page, which cannot hold every emoticon.
std::vector<std::string> utf8Arguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return arguments;
    }
    for (int i = 1; i < count; ++i) {
        arguments.push_back(toUtf8(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

namespace {

// A console gives what was typed as UTF-16; read as bytes under the UTF-8 code page, Windows 10's
// console gives NUL for every letter outside ASCII. A pipe or a file gives bytes.
class WindowsInput final : public InputDevice {
public:
    explicit WindowsInput(HANDLE handle) : handle_(handle) {}

    bool isConsole() override {
        DWORD mode = 0;
        return GetConsoleMode(handle_, &mode) != 0;
    }
    std::size_t readConsole(char16_t* buffer, std::size_t capacity) override {
        DWORD got = 0;
        const DWORD wanted = capacity > 16384 ? 16384 : static_cast<DWORD>(capacity);
        if (!ReadConsoleW(handle_, buffer, wanted, &got, nullptr)) {
            return 0;
        }
        return got;
    }
    std::size_t readBytes(char* buffer, std::size_t capacity) override {
        DWORD got = 0;
        const DWORD wanted = capacity > 0x40000000 ? 0x40000000 : static_cast<DWORD>(capacity);
        // A pipe whose writer has ended fails with ERROR_BROKEN_PIPE: its end, as any failure.
        if (!ReadFile(handle_, buffer, wanted, &got, nullptr)) {
            return 0;
        }
        return got;
    }

private:
    HANDLE handle_;  // the process's, not to be closed
};

// The code page the console had when the program started; 0 when there is no console.
std::atomic<UINT> savedOutputCodePage{0};

void restoreCodePage() {
    if (const UINT output = savedOutputCodePage.exchange(0); output != 0) {
        SetConsoleOutputCP(output);
    }
}

// Ctrl+C or a closed window end the program without running destructors: the code page goes
// back here, and the default handler then ends the program.
BOOL WINAPI onConsoleEvent(DWORD) {
    restoreCodePage();
    return FALSE;
}

}  // namespace

std::unique_ptr<InputDevice> standardInputDevice() {
    return std::make_unique<WindowsInput>(GetStdHandle(STD_INPUT_HANDLE));
}

Utf8Console::Utf8Console() {
    savedOutputCodePage = GetConsoleOutputCP();
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    SetConsoleOutputCP(CP_UTF8);
}

Utf8Console::~Utf8Console() {
    // What the program wrote must reach the console while it still reads UTF-8.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    restoreCodePage();
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
}

}  // namespace grymka::cli
