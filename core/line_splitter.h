#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "byte_source.h"

namespace grymka {

// Divides a byte stream into lines. A line ends at LF, CRLF or a lone CR, and does not include
// its line end; a line end after the last line adds no empty line. Both loading passes use this
// one splitter, so they always divide a file into the same lines.
//
//   "a\r\nb\rc\n"  ->  "a", "b", "c"
//   "a\n\n"        ->  "a", ""
//   ""             ->  (no line)
class LineSplitter {
public:
    explicit LineSplitter(ByteSource& source) : source_(source) {}

    // Calls onLine(std::string_view) once for every line, in order. The view is valid only
    // during the call.
    template <class OnLine>
    void forEachLine(OnLine&& onLine);

private:
    static constexpr std::size_t kChunkSize = 1 << 18;

    ByteSource& source_;
    // Left uninitialised: only the bytes a read has just written are looked at.
    std::unique_ptr<char[]> chunk_ = std::make_unique_for_overwrite<char[]>(kChunkSize);
    std::string carry_;  // the start of a line that runs on into the next chunk
};

template <class OnLine>
void LineSplitter::forEachLine(OnLine&& onLine) {
    bool skipLeadingLf = false;  // the previous chunk ended in a CR that may pair with an LF
    for (;;) {
        const std::size_t got = source_.read(chunk_.get(), kChunkSize);
        if (got == 0) {
            break;
        }
        const char* p = chunk_.get();
        const char* const end = p + got;
        if (skipLeadingLf && *p == '\n') {
            ++p;
        }
        skipLeadingLf = false;
        while (p < end) {
            const char* q = p;
            while (q < end && *q != '\n' && *q != '\r') {
                ++q;
            }
            if (q == end) {
                carry_.append(p, end);
                break;
            }
            if (carry_.empty()) {
                onLine(std::string_view(p, static_cast<std::size_t>(q - p)));
            } else {
                carry_.append(p, q);
                onLine(std::string_view(carry_));
                carry_.clear();
            }
            if (*q == '\r') {
                if (q + 1 < end) {
                    q += q[1] == '\n' ? 1 : 0;
                } else {
                    skipLeadingLf = true;
                }
            }
            p = q + 1;
        }
    }
    if (!carry_.empty()) {
        onLine(std::string_view(carry_));
        carry_.clear();
    }
}

}  // namespace grymka
