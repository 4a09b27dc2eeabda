#pragma once

#include <memory>
#include <string_view>

#include "dictionary.h"
#include "temp_folder.h"

// A dictionary loaded from the given file contents, as the program loads grymy.dat.
inline std::unique_ptr<grymka::Dictionary> loadDictionary(std::string_view bytes) {
    struct IgnoredRows final : grymka::RowSink {
        void appendRow(std::int32_t) override {}
    } rows;
    TempFolder folder;
    const auto file = folder.write("grymy.dat", bytes);
    auto dictionary = std::make_unique<grymka::Dictionary>();
    dictionary->LoadM_0(file);
    dictionary->LoadM(file, rows);
    return dictionary;
}
