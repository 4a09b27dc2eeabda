/*
 * Starts a helper program with CreateProcessW, its standard input and output joined by two
 * anonymous pipes, then trades newline-ended lines with it. Handles keeps the process handle and
 * this side's two pipe ends. ask writes a line and reads bytes up to the next newline. The
 * destructor closes both ends, which ends the helper's input, then waits for the process and
 * closes its handle.
 */
#include <windows.h>

#include <stdexcept>

#include "tests/support/child_process.h"

struct ChildProcess::Handles {
    HANDLE process = nullptr;
    HANDLE input = nullptr;   // the child's standard input, written here
    HANDLE output = nullptr;  // its standard output, read here
};

namespace {

// The arguments the helpers take hold no quotes: quoting each is enough.
std::wstring quoted(const std::wstring& word) {
    return L"\"" + word + L"\"";
}

std::wstring wide(const std::string& utf8) {
    // The bytes are taken as char8_t, so path decodes them as UTF-8 rather than in the ANSI code
    // page.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments)
    : handles_(std::make_unique<Handles>()) {
    // bInheritHandle TRUE makes all four pipe ends inheritable when created; the calls below take
    // the flag off this side's two.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    if (!CreatePipe(&childInput, &handles_->input, &inherited, 0) ||
        !CreatePipe(&handles_->output, &childOutput, &inherited, 0)) {
        throw std::runtime_error("CreatePipe failed: " + std::to_string(GetLastError()));
    }
    // Only the child's ends go to the child: its input must end when this side closes.
    SetHandleInformation(handles_->input, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(handles_->output, HANDLE_FLAG_INHERIT, 0);

    // The program path and each argument are quoted and joined by spaces. CreateProcessW may write
    // into the command line buffer, so it is passed as a writable string.
    std::wstring commandLine = quoted(program.wstring());
    for (const std::string& argument : arguments) {
        commandLine += L" " + quoted(wide(argument));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    // The helper writes its errors to the test's own standard error, where they show in the test's
    // output.
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    // bInheritHandles TRUE is what gives the child childInput and childOutput.
    const BOOL ok = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                   nullptr, nullptr, &startup, &started);
    // Read at once, before the CloseHandle calls below can change the last error.
    const DWORD error = GetLastError();
    // With the child's ends closed here, ReadFile fails once the child exits, instead of waiting
    // for a writer that will never write.
    CloseHandle(childInput);
    CloseHandle(childOutput);
    if (!ok) {
        CloseHandle(handles_->input);
        CloseHandle(handles_->output);
        throw std::runtime_error("cannot start " + program.string() + ": error " +
                                 std::to_string(error));
    }
    // Only the process handle is needed, for the wait in the destructor.
    CloseHandle(started.hThread);
    handles_->process = started.hProcess;
}

ChildProcess::~ChildProcess() {
    CloseHandle(handles_->input);
    CloseHandle(handles_->output);
    WaitForSingleObject(handles_->process, INFINITE);
    CloseHandle(handles_->process);
}

std::string ChildProcess::ask(const std::string& line) {
    const std::string sent = line + '\n';
    DWORD written = 0;
    if (!WriteFile(handles_->input, sent.data(), static_cast<DWORD>(sent.size()), &written,
                   nullptr)) {
        return {};
    }
    std::string answer;
    char c = 0;
    DWORD got = 0;
    // A failed read, as when the child has ended, or a zero-byte read stops the loop. A '\r' is
    // dropped so a line that ends in "\r\n" gives the same answer as one ending in "\n".
    while (ReadFile(handles_->output, &c, 1, &got, nullptr) && got == 1 && c != '\n') {
        if (c != '\r') {
            answer += c;
        }
    }
    return answer;
}
