/*
 * Keeps the own file as lines, each with its own line end, plus each entry and the index of its
 * line. The constructor reads the encoding, the byte order mark and the first line end once.
 * Append, replace and remove rewrite only the lines they touch and keep the entry indexes in step,
 * and bytes() joins the lines back.
 */
#include "core/own/own_text.h"

#include "core/dictionary/entry_line.h"

namespace grymka {

OwnText::OwnText(std::string_view bytes) {
    // The whole file decides the encoding: one invalid UTF-8 sequence anywhere makes every line
    // Windows-1250.
    encoding_ = text::isValidUtf8(bytes) ? text::Encoding::Utf8 : text::Encoding::Windows1250;
    // The loader's line ends: LF, CR LF, or a lone CR.
    std::size_t at = 0;
    bool lineEndSeen = false;
    std::string decoded;
    while (at < bytes.size()) {
        const std::size_t stop = bytes.find_first_of("\r\n", at);
        Line line;
        if (stop == std::string_view::npos) {
            line.text = bytes.substr(at);
            at = bytes.size();
        } else {
            // A CR before LF ends a line with two bytes, and any other CR ends it alone, so
            // "a\r\rb" gives the lines "a", "" and "b".
            const std::size_t endLength =
                bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n' ? 2 : 1;
            // Constructed, not assigned from the views: GCC 12 warns wrongly on that assignment.
            line.text = std::string(bytes.substr(at, stop - at));
            line.end = std::string(bytes.substr(stop, endLength));
            at = stop + endLength;
            if (!lineEndSeen) {
                lineEnd_ = line.end;
                lineEndSeen = true;
            }
        }
        // Entries come from the decoded text, but line.text keeps the bytes as read, with the BOM
        // included on the first line.
        std::string_view readable = line.text;
        if (encoding_ == text::Encoding::Windows1250) {
            decoded.clear();
            text::appendWindows1250AsUtf8(readable, decoded);
            readable = decoded;
        } else if (lines_.empty() && readable.starts_with(text::kUtf8Bom)) {
            readable.remove_prefix(text::kUtf8Bom.size());
            bom_ = true;
        }
        if (const auto fields = splitEntryLine(readable)) {
            entries_.push_back(
                {lines_.size(), {std::string(fields->emoticon), std::string(fields->meaning)}});
        }
        lines_.push_back(std::move(line));
    }
}

std::string OwnText::encoded(const EntryText& entry) {
    const std::string line = entryLine(entry);
    if (encoding_ == text::Encoding::Utf8) {
        return line;
    }
    std::string bytes;
    if (text::appendUtf8AsWindows1250(line, bytes)) {
        return bytes;
    }
    // Once the file is UTF-8, the line needs no conversion.
    convertToUtf8();
    return line;
}

void OwnText::convertToUtf8() {
    for (Line& line : lines_) {
        std::string utf8;
        text::appendWindows1250AsUtf8(line.text, utf8);
        line.text = std::move(utf8);
    }
    encoding_ = text::Encoding::Utf8;
    converted_ = true;
}

void OwnText::append(const EntryText& entry) {
    std::string line = encoded(entry);
    // The BOM lives in the first line's text, so a file that remove emptied gets it back here.
    if (lines_.empty()) {
        line.insert(0, bom());
    }
    // An unended last line gets an end, or the new entry would join it on the same line.
    if (!lines_.empty() && lines_.back().end.empty()) {
        lines_.back().end = lineEnd_;
    }
    entries_.push_back({lines_.size(), entry});
    lines_.push_back({std::move(line), lineEnd_});
}

void OwnText::replace(std::size_t index, const EntryText& entry) {
    std::string line = encoded(entry);
    // Rewriting the first line drops its old text, and the BOM with it.
    if (entries_[index].line == 0) {
        line.insert(0, bom());
    }
    lines_[entries_[index].line].text = std::move(line);
    entries_[index].text = entry;
}

void OwnText::remove(std::size_t index) {
    const std::size_t line = entries_[index].line;
    // Removing an unended last line clears the previous line's end, so the file still ends without
    // one.
    if (lines_[line].end.empty() && line > 0) {
        lines_[line - 1].end.clear();
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
    if (line == 0 && !lines_.empty()) {
        lines_.front().text.insert(0, bom());
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    // Later entries now sit one line earlier.
    for (std::size_t k = index; k < entries_.size(); ++k) {
        --entries_[k].line;
    }
}

std::string OwnText::bytes() const {
    std::string bytes;
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes;
}

}  // namespace grymka
