#pragma once

#include <cstring>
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

    // The first `byte` in [from, end), or end.
    static const char* find(const char* from, const char* end, char byte) {
        const void* hit = std::memchr(from, byte, static_cast<std::size_t>(end - from));
        return hit != nullptr ? static_cast<const char*>(hit) : end;
    }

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
        // The next LF and the next CR, each searched for again only once the lines have moved
        // past it, so a file of LF lines never pays for the CRs it does not hold.
        const char* nextLf = find(p, end, '\n');
        const char* nextCr = find(p, end, '\r');
        while (p < end) {
            if (nextLf < p) {
                nextLf = find(p, end, '\n');
            }
            if (nextCr < p) {
                nextCr = find(p, end, '\r');
            }
            const char* q = nextLf < nextCr ? nextLf : nextCr;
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
