/*
 * Asks Windows for the running program's file name, doubling the buffer until the whole name fits,
 * and returns its folder; an empty path when the call fails.
 */
#include <windows.h>

#include <string>

#include "core/dictionary/program_folder.h"

namespace grymka {

std::filesystem::path runningProgramFolder() {
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0) {
            return {};
        }
        if (length < program.size()) {  // otherwise the name was cut short
            program.resize(length);
            return std::filesystem::path(program).parent_path();
        }
        // A name that fills the buffer exactly counts as cut short, so the loop tries again with
        // twice the room.
        program.resize(program.size() * 2);
    }
}

}  // namespace grymka
