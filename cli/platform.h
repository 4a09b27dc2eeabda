#pragma once

#include <string>
#include <vector>

// What grymka-cli needs from the operating system; one file per platform, chosen in CMake.
namespace grymka::cli {

// The command-line arguments after the program's name, in UTF-8.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Makes the console read and write UTF-8.
void useUtf8Console();

}  // namespace grymka::cli
