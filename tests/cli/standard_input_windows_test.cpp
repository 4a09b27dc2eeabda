// grymka-cli's standard input over Windows' own device: what standardInputDevice() makes of the
// handle the process has as standard input. Runs under Wine.

#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "cli/platform.h"

namespace grymka::cli {
namespace {

// Makes `handle` the process's standard input while it lives.
class StandardInputSwapped {
public:
    explicit StandardInputSwapped(HANDLE handle) : before_(GetStdHandle(STD_INPUT_HANDLE)) {
        SetStdHandle(STD_INPUT_HANDLE, handle);
    }
    ~StandardInputSwapped() { SetStdHandle(STD_INPUT_HANDLE, before_); }
    StandardInputSwapped(const StandardInputSwapped&) = delete;
    StandardInputSwapped& operator=(const StandardInputSwapped&) = delete;

private:
    HANDLE before_;
};

std::string readStandardInput() {
    Utf8Input input(standardInputDevice());
    std::istream in(&input);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A pipe is no console: its bytes come as they are, Ctrl+Z and Windows-1250 included.
TEST(WindowsStandardInput, APipeIsReadAsBytes) {
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    ASSERT_TRUE(CreatePipe(&reading, &writing, nullptr, 0));
    const std::string sent = "\xBF\xF3\xB3w :)\r\n\x1A żółw";
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(writing, sent.data(), static_cast<DWORD>(sent.size()), &written, nullptr));
    CloseHandle(writing);
    {
        const StandardInputSwapped swapped(reading);
        EXPECT_FALSE(standardInputDevice()->isConsole());
        EXPECT_EQ(readStandardInput(), sent);
    }
    CloseHandle(reading);
}

// What a person types at a console, put into the console's input as key presses: it comes as
// UTF-8, every letter outside ASCII included, and Ctrl+Z ends it. (Under Wine the old way, the
// console's bytes read with ReadFile under the UTF-8 code page, gives the letters right but two
// NUL bytes after them; Windows 10 gives a NUL for each letter outside ASCII.)
TEST(WindowsStandardInput, AConsoleIsReadAsWhatWasTyped) {
    FreeConsole();
    if (!AllocConsole()) {
        GTEST_SKIP() << "no console can be made here (error " << GetLastError() << ")";
    }
    const HANDLE console =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(console, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD mode = 0;
    if (!GetConsoleMode(console, &mode)) {
        // Wine's console needs a display (CTest runs this test again in a private X server).
        CloseHandle(console);
        FreeConsole();
        GTEST_SKIP() << "the console made here does not work (Wine without a display)";
    }
    const std::wstring typed = L"Żółć :-) \U0001F600\r\x1A\r";
    std::vector<INPUT_RECORD> keys;
    for (const wchar_t unit : typed) {
        for (const BOOL down : {TRUE, FALSE}) {
            INPUT_RECORD key{};
            key.EventType = KEY_EVENT;
            key.Event.KeyEvent.bKeyDown = down;
            key.Event.KeyEvent.wRepeatCount = 1;
            key.Event.KeyEvent.uChar.UnicodeChar = unit;
            key.Event.KeyEvent.wVirtualKeyCode = unit == L'\r' ? VK_RETURN : 0;
            keys.push_back(key);
        }
    }
    DWORD put = 0;
    ASSERT_TRUE(WriteConsoleInputW(console, keys.data(), static_cast<DWORD>(keys.size()), &put));
    {
        const StandardInputSwapped swapped(console);
        EXPECT_TRUE(standardInputDevice()->isConsole());
        EXPECT_EQ(readStandardInput(), "Żółć :-) 😀\r\n");
    }
    CloseHandle(console);
    FreeConsole();
}

}  // namespace
}  // namespace grymka::cli
