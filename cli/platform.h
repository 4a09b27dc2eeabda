#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What grymka-cli needs from the operating system; one file per platform, chosen in CMake.
namespace grymka::cli {

// The folder that holds the running program's file, links resolved; empty when unknown.
std::filesystem::path programFolder();

// The command-line arguments after the program's name, in UTF-8.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Makes the console read and write UTF-8.
void useUtf8Console();

}  // namespace grymka::cli
