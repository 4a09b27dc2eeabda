#pragma once

#include <string>
#include <vector>

// What grymka-cli needs from the operating system; one file per platform, chosen in CMake.
namespace grymka::cli {

// The command-line arguments after the program's name, in UTF-8.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// While it lives, the console reads and writes UTF-8 and standard input is read as raw bytes;
// at its end (or on Ctrl+C) the console gets back the code pages it had, and the output is
// flushed before that.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;
};

}  // namespace grymka::cli
