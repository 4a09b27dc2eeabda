#pragma once

#include <filesystem>

namespace grymka {

// The folder that holds the running program's file, links resolved, as the platform reports
// it; empty when it cannot tell. The program and grymka-cli look for grymy.dat there.
std::filesystem::path runningProgramFolder();

}  // namespace grymka
