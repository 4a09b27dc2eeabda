/*
 * Wires standard input, converted to UTF-8, and a UTF-8 console to run() and returns run()'s exit
 * code.
 */
#include <iostream>

#include "cli/cli.h"
#include "cli/platform.h"
#include "core/dictionary/program_folder.h"
#include "core/own/own_file_path.h"

int main(int argc, char** argv) {
    // Declared first, so it is destroyed last, after run() has returned and the stream over input
    // is gone.
    const grymka::cli::Utf8Console console;
    grymka::cli::Utf8Input input(grymka::cli::standardInputDevice());
    std::istream in(&input);
    return grymka::cli::run(grymka::cli::utf8Arguments(argc, argv), grymka::runningProgramFolder(),
                            grymka::ownDictionaryPath(), in, std::cout, std::cerr);
}
