/*
 * Starts a helper program with posix_spawn, its standard input and output joined by two pipes to
 * this process, then trades newline-ended lines with it. Handles keeps the child's pid and this
 * side's two pipe ends; ask writes on one and reads from the other. The destructor closes both
 * ends, so the helper reads end of input, and then reaps it.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tests/support/child_process.h"

// posix_spawn takes the environment as an array; passing environ gives the helper this test's own
// variables.
extern char** environ;

struct ChildProcess::Handles {
    pid_t pid = -1;
    int input = -1;   // the child's standard input, written here
    int output = -1;  // its standard output, read here
};

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments)
    : handles_(std::make_unique<Handles>()) {
    int toChild[2];
    int fromChild[2];
    // O_CLOEXEC keeps every pipe end out of the child except the two the dup2 actions copy to 0
    // and 1, since dup2 clears the flag on its copy. Without it the child would also hold the
    // write end of its own input, and closing this side would never bring it end of file.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    // argv[0] is the program path. The char pointers point into words, which is not resized
    // afterwards, so they stay valid through the spawn.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const int failed =
        ::posix_spawn(&handles_->pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    handles_->input = toChild[1];
    handles_->output = fromChild[0];
    if (failed != 0) {
        ::close(handles_->input);
        ::close(handles_->output);
        throw std::runtime_error("cannot start " + program.string() + ": " + std::strerror(failed));
    }
}

ChildProcess::~ChildProcess() {
    ::close(handles_->input);
    ::close(handles_->output);
    int status = 0;
    // waitpid is tried again when a signal interrupts it, so the destructor does not return while
    // the child still runs.
    while (::waitpid(handles_->pid, &status, 0) < 0 && errno == EINTR) {
    }
}

std::string ChildProcess::ask(const std::string& line) {
    const std::string sent = line + '\n';
    // A failed or short write gives the same empty answer as a child that has ended.
    if (::write(handles_->input, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) {
        return {};
    }
    std::string answer;
    char c = 0;
    // One byte at a time, so nothing after the newline is taken from the pipe. End of file or an
    // error stops the loop with what had arrived.
    while (::read(handles_->output, &c, 1) == 1 && c != '\n') {
        answer += c;
    }
    return answer;
}
