#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/standard_input.h"

// What grymka-cli needs from the operating system; one file per platform, chosen in CMake.
namespace grymka::cli {

// The command-line arguments after the program's name, in UTF-8.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Standard input as it is now: a Windows console is read as UTF-16, anything else as bytes.
std::unique_ptr<InputDevice> standardInputDevice();

// While it lives, the console writes UTF-8; at its end (or on Ctrl+C) the console gets back the
// code page it had, and the output is flushed before that.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;
};

}  // namespace grymka::cli
