#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace grymka {

// An entry as the user typed it and as it is saved, in UTF-8.
struct EntryText {
    std::string emoticon;
    std::string meaning;

    friend bool operator==(const EntryText&, const EntryText&) = default;
};

// Input that cannot be saved as an entry; the message is Polish and meant for the user.
class EntryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What is wrong with the input, in Polish, or empty when it can be saved. The rules keep every
// saved entry readable back as the same entry:
//   ""  or "   "         -> the emoticon is empty
//   a "\n" or "\r"        -> a line break, in either part (it would end the line)
//   ":-##)"               -> "##" inside the emoticon (the first "##" of a line splits it)
// A meaning may hold "##" and may be empty. Spaces around both parts do not count.
std::string entryProblem(std::string_view emoticon, std::string_view meaning);

// The entry as it will be saved: spaces around both parts dropped, as the loader drops them.
// Throws EntryError with entryProblem()'s message.
EntryText entryFromInput(std::string_view emoticon, std::string_view meaning);

// The line that stores an entry, without a line end: "emoticon ## meaning", or "emoticon ##"
// for an empty meaning. The spaces keep an emoticon ending in "#" apart from the separator.
std::string entryLine(const EntryText& entry);

}  // namespace grymka
