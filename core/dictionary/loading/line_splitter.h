#pragma once

#include <bit>
#include <memory>
#include <string>
#include <string_view>

#include "core/files/byte_source.h"
#include "core/text/byte_lanes.h"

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
    void forEachLine(OnLine&& onLine) {
        forEachLine([](std::string_view) {}, onLine);
    }
    // The same, and before the lines, onBlock(std::string_view) with the bytes of all of them
    // together, line ends included: a check that looks at each byte alone (UTF-8, high bytes)
    // then runs once over many lines instead of once a line.
    template <class OnBlock, class OnLine>
    void forEachLine(OnBlock&& onBlock, OnLine&& onLine);
    // The same blocks, each with how many lines it holds and their bytes without line ends:
    // onBlock(std::string_view block, std::size_t lines, std::size_t lineBytes). Counting a
    // block at once is several times faster than handing out its lines one by one.
    template <class OnBlock>
    void countLines(OnBlock&& onBlock);

private:
    static constexpr std::size_t kChunkSize = 1 << 18;

    // The first LF or CR in [p, end), or end.
    static const char* findLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
        // Sixteen bytes a step: one call of memchr a line costs more than the line's bytes.
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        while (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const int ends = _mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
            if (ends != 0) {
                return p + std::countr_zero(static_cast<unsigned>(ends));
            }
            p += 16;
        }
#endif
        while (p != end && *p != '\n' && *p != '\r') {
            ++p;
        }
        return p;
    }
    // The last LF or CR in [p, end), or nullptr. Lines are short, so the walk back is too.
    static const char* findLastLineEnd(const char* p, const char* end) {
        while (end != p) {
            --end;
            if (*end == '\n' || *end == '\r') {
                return end;
            }
        }
        return nullptr;
    }
    // Just past the line end at `q`; a CR that ends the chunk may still pair with an LF that
    // begins the next one.
    static const char* pastLineEnd(const char* q, const char* end, bool& skipLeadingLf) {
        if (*q == '\r') {
            if (q + 1 < end) {
                q += q[1] == '\n' ? 1 : 0;
            } else {
                skipLeadingLf = true;
            }
        }
        return q + 1;
    }

    // The line ends in a block of whole lines and how many lines they end: a CRLF is two line
    // end bytes but one line.
    struct LineEnds {
        std::size_t bytes = 0;
        std::size_t lines = 0;
    };
    static LineEnds countLineEnds(const char* p, const char* end) {
        std::size_t endBytes = 0;
        std::size_t pairedLfs = 0;  // LFs right after a CR: they end no line of their own
        bool crBefore = false;      // the byte before p is a CR
#if defined(__SSE2__)
        // Sixteen bytes a step, counted in byte lanes that cannot overflow in 255 steps.
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i zero = _mm_setzero_si128();
        __m128i lastCrs = zero;  // the CRs of the sixteen bytes before
        while (end - p >= 16) {
            __m128i endLanes = zero;
            __m128i pairLanes = zero;
            for (int step = 0; step < 255 && end - p >= 16; ++step, p += 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const __m128i lfs = _mm_cmpeq_epi8(bytes, lf);
                const __m128i crs = _mm_cmpeq_epi8(bytes, cr);
                const __m128i afterCr =
                    _mm_or_si128(_mm_slli_si128(crs, 1), _mm_srli_si128(lastCrs, 15));
                endLanes = _mm_sub_epi8(endLanes, _mm_or_si128(lfs, crs));
                pairLanes = _mm_sub_epi8(pairLanes, _mm_and_si128(lfs, afterCr));
                lastCrs = crs;
            }
            endBytes += sumByteLanes(endLanes);
            pairedLfs += sumByteLanes(pairLanes);
        }
        crBefore = (_mm_movemask_epi8(lastCrs) & 0x8000) != 0;
#endif
        for (; p != end; ++p) {
            const bool isLf = *p == '\n';
            const bool isCr = *p == '\r';
            endBytes += isLf || isCr ? 1 : 0;
            pairedLfs += isLf && crBefore ? 1 : 0;
            crBefore = isCr;
        }
        return {endBytes, endBytes - pairedLfs};
    }

    // Reads the chunks and divides them into lines that ran across reads, each handed to
    // onCarried(std::string_view line), and runs of whole lines with their line ends, each
    // handed to onWholeLines(std::string_view block).
    template <class OnCarried, class OnWholeLines>
    void walkChunks(OnCarried&& onCarried, OnWholeLines&& onWholeLines);

    ByteSource& source_;
    // Left uninitialised: only the bytes a read has just written are looked at.
    std::unique_ptr<char[]> chunk_ = std::make_unique_for_overwrite<char[]>(kChunkSize);
    std::string carry_;  // the start of a line that runs on into the next chunk
};

template <class OnCarried, class OnWholeLines>
void LineSplitter::walkChunks(OnCarried&& onCarried, OnWholeLines&& onWholeLines) {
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
        if (!carry_.empty()) {  // the rest of a line begun in an earlier chunk
            const char* const q = findLineEnd(p, end);
            carry_.append(p, q);
            if (q == end) {
                continue;
            }
            onCarried(std::string_view(carry_));
            carry_.clear();
            p = pastLineEnd(q, end, skipLeadingLf);
        }
        // The whole lines of the chunk go out together; the bytes after the last line end wait
        // in carry_ for the rest of their line.
        if (const char* const last = findLastLineEnd(p, end); last != nullptr) {
            onWholeLines(std::string_view(p, static_cast<std::size_t>(last + 1 - p)));
            p = pastLineEnd(last, end, skipLeadingLf);
        }
        carry_.append(p, end);
    }
    if (!carry_.empty()) {
        onCarried(std::string_view(carry_));
        carry_.clear();
    }
}

template <class OnBlock, class OnLine>
void LineSplitter::forEachLine(OnBlock&& onBlock, OnLine&& onLine) {
    walkChunks(
        [&](std::string_view line) {
            onBlock(line);
            onLine(line);
        },
        [&](std::string_view block) {
            onBlock(block);
            const char* p = block.data();
            const char* const end = p + block.size();
            bool unused = false;  // the block ends in its last line end, never half a CRLF
            while (p != end) {
                const char* const q = findLineEnd(p, end);
                onLine(std::string_view(p, static_cast<std::size_t>(q - p)));
                p = pastLineEnd(q, end, unused);
            }
        });
}

template <class OnBlock>
void LineSplitter::countLines(OnBlock&& onBlock) {
    walkChunks([&](std::string_view line) { onBlock(line, std::size_t{1}, line.size()); },
               [&](std::string_view block) {
                   const LineEnds ends = countLineEnds(block.data(), block.data() + block.size());
                   onBlock(block, ends.lines, block.size() - ends.bytes);
               });
}

}  // namespace grymka
