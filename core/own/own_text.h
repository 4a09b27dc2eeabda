#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/own/entry_text.h"
#include "core/text/text.h"

namespace grymka {

// The own file's bytes as lines that a change edits one at a time, every other line kept as it
// was read. The entries are read by the loader's rules (encoding, line ends, "##"), so entry k
// here is the own entry k of the loaded dictionary.
//
//   "# moje\r\n:-) ## a\r\nxD ## b"   append {";)", "c"}  ->  "# moje\r\n:-) ## a\r\nxD ## b\r\n;)
//   ## c\r\n" the same                          remove(0)           ->  "# moje\r\nxD ## b"
class OwnText {
public:
    explicit OwnText(std::string_view bytes);

    std::size_t entryCount() const { return entries_.size(); }
    const EntryText& entry(std::size_t index) const { return entries_[index].text; }

    // A new line after the last, ended the way the file's first line is (LF in a new file).
    void append(const EntryText& entry);
    void replace(std::size_t index, const EntryText& entry);
    // Drops the entry's line with its line end; a file that did not end in one still does not.
    void remove(std::size_t index);

    std::string bytes() const;
    text::Encoding encoding() const { return encoding_; }
    // A Windows-1250 file that had to become UTF-8 for a character it cannot hold: the file as
    // it was read deserves a backup.
    bool convertedToUtf8() const { return converted_; }
    // Makes a Windows-1250 file UTF-8 (every line decoded as the loader decodes it).
    void convertToUtf8();

private:
    struct Line {
        std::string text;  // in the file's encoding, without the line end
        std::string end;   // "\n", "\r\n", "\r", or empty for a last line without one
    };
    struct Entry {
        std::size_t line;
        EntryText text;
    };
    std::string encoded(const EntryText& entry);
    std::string_view bom() const { return bom_ ? text::kUtf8Bom : std::string_view(); }

    std::vector<Line> lines_;
    std::vector<Entry> entries_;
    text::Encoding encoding_ = text::Encoding::Utf8;
    std::string lineEnd_ = "\n";
    bool bom_ = false;  // a UTF-8 file that begins with a byte order mark keeps it
    bool converted_ = false;
};

}  // namespace grymka
