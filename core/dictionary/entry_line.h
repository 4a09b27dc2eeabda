#pragma once

#include <cstring>
#include <optional>
#include <string_view>

#include "core/text/text.h"

namespace grymka {

inline constexpr std::string_view kEntrySeparator = "##";

// Where the first "##" of a line begins, or npos: one memchr a '#' instead of the generic
// substring search, which the loader would pay for on every line.
inline std::size_t findEntrySeparator(std::string_view line) {
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    for (const char* p = begin; end - p >= 2; ++p) {
        p = static_cast<const char*>(std::memchr(p, '#', static_cast<std::size_t>(end - p - 1)));
        if (p == nullptr) {
            break;
        }
        if (p[1] == '#') {
            return static_cast<std::size_t>(p - begin);
        }
    }
    return std::string_view::npos;
}

struct EntryFields {
    std::string_view emoticon;
    std::string_view meaning;
};

// A line read as the loader reads it: the text before the first "##" and the text after it,
// spaces around both dropped; nothing when the line has no "##".
inline std::optional<EntryFields> splitEntryLine(std::string_view line) {
    const auto pair = findEntrySeparator(line);
    if (pair == std::string_view::npos) {
        return std::nullopt;
    }
    return EntryFields{text::trimSpaces(line.substr(0, pair)),
                       text::trimSpaces(line.substr(pair + kEntrySeparator.size()))};
}

}  // namespace grymka
