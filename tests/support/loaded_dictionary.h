#pragma once

#include <memory>
#include <string_view>

#include "core/dictionary/dictionary.h"
#include "tests/support/temp_folder.h"

// A dictionary loaded from the given file contents, as the program loads grymy.dat.
inline std::unique_ptr<grymka::Dictionary> loadDictionary(std::string_view bytes) {
    TempFolder folder;
    const auto file = folder.write("grymy.dat", bytes);
    auto dictionary = std::make_unique<grymka::Dictionary>();
    dictionary->load(file);
    return dictionary;
}
