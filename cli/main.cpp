#include <iostream>

#include "byte_source.h"
#include "cli.h"
#include "platform.h"

int main(int argc, char** argv) {
    grymka::cli::useUtf8Console();
    return grymka::cli::run(grymka::cli::utf8Arguments(argc, argv), grymka::runningProgramFolder(),
                            std::cin, std::cout, std::cerr);
}
