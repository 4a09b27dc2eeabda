#include <iostream>

#include "cli.h"
#include "platform.h"

int main(int argc, char** argv) {
    grymka::cli::useUtf8Console();
    return grymka::cli::run(grymka::cli::utf8Arguments(argc, argv), grymka::cli::programFolder(),
                            std::cin, std::cout, std::cerr);
}
