#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>
//
#include <fcntl.h>
#include <io.h>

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

// The code pages the console had when the program started; 0 when there is no console.
std::atomic<UINT> savedInputCodePage{0};
std::atomic<UINT> savedOutputCodePage{0};

void restoreCodePages() {
    if (const UINT input = savedInputCodePage.exchange(0); input != 0) {
        SetConsoleCP(input);
    }
    if (const UINT output = savedOutputCodePage.exchange(0); output != 0) {
        SetConsoleOutputCP(output);
    }
}

// Ctrl+C or a closed window end the program without running destructors: the code pages go
// back here, and the default handler then ends the program.
BOOL WINAPI onConsoleEvent(DWORD) {
    restoreCodePages();
    return FALSE;
}

}  // namespace

Utf8Console::Utf8Console() {
    savedInputCodePage = GetConsoleCP();
    savedOutputCodePage = GetConsoleOutputCP();
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
    // In text mode the C runtime ends standard input at a Ctrl+Z byte and drops carriage
    // returns: a piped text is read as the bytes it is.
    _setmode(_fileno(stdin), _O_BINARY);
}

Utf8Console::~Utf8Console() {
    // What the program wrote must reach the console while it still reads UTF-8.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    restoreCodePages();
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
}

}  // namespace grymka::cli
