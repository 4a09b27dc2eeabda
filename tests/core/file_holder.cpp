// A second program for the own-file tests: holds a file open, or the save lock, for as long as
// the test says. Commands come one a line on standard input and each is answered with a line:
//   open-allowing-replace PATH   open PATH as a reader that lets it be replaced (Windows:
//                                sharing delete, as an indexer does)        -> "held"
//   open-refusing-replace PATH   open PATH as a reader that does not          -> "held"
//   open-as-reader PATH          open PATH as this program's loader does     -> "held"
//   lock PATH                    take the save lock of the own file PATH     -> "held"
//   release                      let go of everything held                   -> "released"
//   release-after MS             answer, then let go of everything MS ms later -> "ok"
// The end of standard input ends it. A failure is answered with "error: " and the reason.

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/files/byte_source.h"
#include "core/own/file_store.h"
#include "tests/support/held_file.h"

namespace {

std::filesystem::path pathFrom(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

struct Held {
    std::vector<std::unique_ptr<HeldFile>> files;
    std::vector<std::unique_ptr<grymka::ByteSource>> readers;
    std::vector<std::unique_ptr<grymka::file_store::Lock>> locks;

    void release() {
        files.clear();
        readers.clear();
        locks.clear();
    }
};

std::string obey(const std::string& command, const std::string& argument, Held& held) {
    if (command == "open-allowing-replace" || command == "open-refusing-replace") {
        held.files.push_back(holdOpen(pathFrom(argument), command == "open-allowing-replace"
                                                              ? Sharing::AllowsReplace
                                                              : Sharing::RefusesReplace));
        return "held";
    }
    if (command == "open-as-reader") {
        held.readers.push_back(grymka::openRegularFile(pathFrom(argument)));
        return "held";
    }
    if (command == "lock") {
        auto lockFile = pathFrom(argument);
        lockFile += ".lock";
        held.locks.push_back(
            grymka::file_store::lock(lockFile, pathFrom(argument),
                                     std::chrono::steady_clock::now() + std::chrono::hours(1)));
        return "held";
    }
    if (command == "release") {
        held.release();
        return "released";
    }
    return "error: unknown command " + command;
}

}  // namespace

int main() {
    Held held;
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
        if (command == "release-after") {
            std::cout << "ok" << std::endl;
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argument)));
            held.release();
            continue;
        }
        try {
            std::cout << obey(command, argument, held) << std::endl;
        } catch (const std::exception& error) {
            std::cout << "error: " << error.what() << std::endl;
        }
    }
    return 0;
}
