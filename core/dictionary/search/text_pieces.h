#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Where a long UTF-8 text is cut to be explained a piece at a time (grymka-cli -w on a file of
// many megabytes), so that only one piece is ever held as UTF-16.
//
// A piece ends where a paragraph ends, right after an empty line: there the finder's reading
// starts afresh (no bracket or quote stays open across an empty line, no quoted block goes on),
// so explaining piece by piece reports what explaining the whole text does. A text without an
// empty line for a second piece's length is cut at a line end instead; there a bracket or a quote
// left open more than kMarginBytes before the cut is not carried over. No emoticon spans a line
// end, so no cut ever splits one. The finder reads each piece with at least kMarginBytes of
// whole lines on either side, which it does not report: the rules look only some hundred units
// around a candidate (emoticon_classifier.h).
//
// Example, with pieceBytes 4: "ab\ncd\n\nef\ngh\n" (whole) gives the piece [0, 7) ("ab\ncd\n\n",
// which ends with the empty line; the rest is its margin), then [7, 13), cut at the last line
// end since the text ends before an empty line.
namespace grymka {

inline constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMarginBytes = 4096;

// Bytes of the text: the finder reads [readFrom, readTo) and reports what starts in
// [begin, end). All four are line starts or the text's end.
struct TextPiece {
    std::size_t readFrom = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t readTo = 0;
};

// The piece that begins at `begin` (a line start, before the end) of `text`. `text` may hold only
// what has arrived so far, and `whole` says whether that is all: without it, nullopt means that
// more text is needed to cut the piece. `text` must keep at least kMarginBytes before `begin`,
// where there is that much.
std::optional<TextPiece> nextPiece(std::string_view text, std::size_t begin, bool whole,
                                   std::size_t pieceBytes = kPieceBytes);

// The first line start at or before `at` - kMarginBytes (0 near the beginning): what a piece
// that begins at `at` reads before it, and so where a caller may drop the text read so far.
std::size_t marginStart(std::string_view text, std::size_t at);

}  // namespace grymka
