/*
 * Checks, trims and formats an entry of the own dictionary: entryFromInput rejects whatever
 * entryProblem names, then entryLine writes the accepted entry as one line.
 */
#include "core/own/entry_text.h"

#include "core/text/text.h"

namespace grymka {

namespace {

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::string entryProblem(std::string_view emoticon, std::string_view meaning) {
    const auto trimmed = text::trimSpaces(emoticon);
    if (trimmed.empty()) {
        return "Podaj grymkę: nie może być pusta.";
    }
    // The checks run in order and the first failing one gives the message, so blank input reports
    // only that it is empty.
    if (hasLineBreak(trimmed)) {
        return "Grymka nie może zawierać końca wiersza.";
    }
    if (trimmed.find("##") != std::string_view::npos) {
        return "Grymka nie może zawierać „##”: tak w pliku zaczyna się objaśnienie.";
    }
    // The meaning is checked as given, before any trimming.
    if (hasLineBreak(meaning)) {
        return "Objaśnienie nie może zawierać końca wiersza.";
    }
    return {};
}

EntryText entryFromInput(std::string_view emoticon, std::string_view meaning) {
    if (auto problem = entryProblem(emoticon, meaning); !problem.empty()) {
        throw EntryError(problem);
    }
    return {std::string(text::trimSpaces(emoticon)), std::string(text::trimSpaces(meaning))};
}

std::string entryLine(const EntryText& entry) {
    // Example: {":-)", "hi"} becomes ":-) ## hi".
    std::string line = entry.emoticon + " ##";
    if (!entry.meaning.empty()) {
        line += ' ';
        line += entry.meaning;
    }
    return line;
}

}  // namespace grymka
