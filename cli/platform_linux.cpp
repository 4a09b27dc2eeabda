#include "cli/platform.h"

namespace grymka::cli {

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// The terminal's encoding is taken to be UTF-8, and standard input is bytes already.
Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

}  // namespace grymka::cli
