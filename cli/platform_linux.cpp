#include "cli/platform.h"

namespace grymka::cli {

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void useUtf8Console() {}  // the terminal's encoding is taken to be UTF-8

}  // namespace grymka::cli
