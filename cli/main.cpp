#include <iostream>

#include "cli/cli.h"
#include "cli/platform.h"
#include "core/dictionary/program_folder.h"

int main(int argc, char** argv) {
    grymka::cli::useUtf8Console();
    return grymka::cli::run(grymka::cli::utf8Arguments(argc, argv), grymka::runningProgramFolder(),
                            std::cin, std::cout, std::cerr);
}
