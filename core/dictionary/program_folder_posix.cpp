#include <system_error>

#include "core/dictionary/program_folder.h"

namespace grymka {

std::filesystem::path runningProgramFolder() {
    // Linux names the running program's file here, symbolic links resolved.
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace grymka
