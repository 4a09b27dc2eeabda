#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/dictionary.h"

// The invariants of the tables after a finished load, whatever the file held. Returns the first
// one broken, in words, or empty text when all hold. Plain C++, so the fuzzers check the same
// rules as the tests. `rows` are the slots the loader appended to the list, in order.
inline std::string brokenDictionaryInvariant(const grymka::Dictionary& d,
                                             const std::vector<std::int32_t>& rows) {
    const auto at = [](const char* what, std::int32_t slot) {
        return std::string(what) + " at slot " + std::to_string(slot);
    };
    if (d.EntryCount() < 0 || d.EntryCount() > d.LineCount()) {
        return "EntryCount " + std::to_string(d.EntryCount()) + " outside 0..LineCount " +
               std::to_string(d.LineCount());
    }
    if (!d.emoticonUtf8(0).empty() || !d.meaningUtf8(0).empty()) {
        return "slot 0 is not empty";
    }
    for (std::int32_t slot = d.EntryCount() + 1; slot <= d.LineCount(); ++slot) {
        if (!d.emoticonUtf8(slot).empty() || !d.meaningUtf8(slot).empty()) {
            return at("text after the last entry", slot);
        }
    }
    for (std::int32_t slot = 1; slot <= d.EntryCount(); ++slot) {
        for (const std::string_view text : {d.emoticonUtf8(slot), d.meaningUtf8(slot)}) {
            if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) {
                return at("a space at the edge of a text", slot);
            }
        }
        if (d.emoticonUtf8(slot).find("##") != std::string_view::npos) {
            return at("\"##\" in an emoticon", slot);
        }
    }
    const auto readable = [](const auto& read) {
        try {
            (void)read();
            return true;
        } catch (const std::out_of_range&) {
            return false;
        }
    };
    for (const std::int32_t outside : {-1, d.LineCount() + 1}) {
        if (readable([&] { return d.emoticonUtf8(outside); }) ||
            readable([&] { return d.Meanings(outside); })) {
            return at("a slot outside 0..LineCount can be read", outside);
        }
    }
    if (rows.size() != static_cast<std::size_t>(d.EntryCount())) {
        return std::to_string(rows.size()) + " rows for " + std::to_string(d.EntryCount()) +
               " entries";
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row] != static_cast<std::int32_t>(row) + 1) {
            return "row " + std::to_string(row) + " names slot " + std::to_string(rows[row]);
        }
    }
    return {};
}
