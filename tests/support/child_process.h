#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/dictionary/program_folder.h"

// A helper program run beside a test, spoken to line by line through its standard input and
// output: a second process, for what one process cannot show (another program holding a file
// open or holding a lock). One file per platform: child_process_posix.cpp, child_process_win.cpp.
class ChildProcess {
public:
    // Starts `program`; throws std::runtime_error when it cannot.
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments);
    // Closes its standard input, which tells it to end, and waits until it has.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Sends one line and returns the line it answers with, without the line end; empty when it
    // ended instead of answering.
    std::string ask(const std::string& line);

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

// A file in the running test program's folder, where the build puts its helper programs.
inline std::filesystem::path besideTestProgram(const std::string& fileName) {
    return grymka::runningProgramFolder() / fileName;
}
