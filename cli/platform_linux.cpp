#include <unistd.h>

#include <cerrno>

#include "cli/platform.h"

namespace grymka::cli {

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

namespace {

// A terminal, a pipe and a file all give bytes; the terminal's are taken to be UTF-8.
class PosixInput final : public InputDevice {
public:
    bool isConsole() override { return false; }
    std::size_t readConsole(char16_t*, std::size_t) override { return 0; }
    std::size_t readBytes(char* buffer, std::size_t capacity) override {
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, buffer, capacity);
            if (got >= 0 || errno != EINTR) {
                return got > 0 ? static_cast<std::size_t>(got) : 0;
            }
        }
    }
};

}  // namespace

std::unique_ptr<InputDevice> standardInputDevice() {
    return std::make_unique<PosixInput>();
}

// The terminal's encoding is taken to be UTF-8.
Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

}  // namespace grymka::cli
