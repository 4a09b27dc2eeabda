#include "core/dictionary/search/text_pieces.h"

namespace grymka {

namespace {

// Whether the line that ends with the line feed at `at` is empty ("\n\n", or "\n\r\n").
bool endsParagraph(std::string_view text, std::size_t at) {
    return at >= 1 &&
           (text[at - 1] == '\n' || (at >= 2 && text[at - 1] == '\r' && text[at - 2] == '\n'));
}

}  // namespace

std::size_t marginStart(std::string_view text, std::size_t at) {
    if (at <= kMarginBytes) {
        return 0;
    }
    const std::size_t lineFeed = text.rfind('\n', at - kMarginBytes - 1);
    return lineFeed == std::string_view::npos ? 0 : lineFeed + 1;
}

std::optional<TextPiece> nextPiece(std::string_view text, std::size_t begin, bool whole,
                                   std::size_t pieceBytes) {
    const std::size_t size = text.size();
    const std::size_t from = begin + pieceBytes;
    std::size_t end = size;
    if (from < size) {
        // The first paragraph end within a second piece's length, else the first line end.
        const std::size_t limit = from + pieceBytes < size ? from + pieceBytes : size;
        std::size_t lineFeed = text.find('\n', from);
        const std::size_t firstLineFeed = lineFeed;
        while (lineFeed < limit && !endsParagraph(text, lineFeed)) {
            lineFeed = text.find('\n', lineFeed + 1);
        }
        if (lineFeed < limit) {
            end = lineFeed + 1;
        } else if (limit < size || whole) {
            end = firstLineFeed == std::string_view::npos ? size : firstLineFeed + 1;
        } else {
            return std::nullopt;  // a paragraph may still end within reach
        }
    } else if (!whole) {
        return std::nullopt;
    }
    std::size_t readTo = size;
    if (end < size) {
        const std::size_t lineFeed = end + kMarginBytes < size ? text.find('\n', end + kMarginBytes)
                                                               : std::string_view::npos;
        if (lineFeed != std::string_view::npos) {
            readTo = lineFeed + 1;
        } else if (!whole) {
            return std::nullopt;
        }
    } else if (!whole) {
        return std::nullopt;
    }
    return TextPiece{marginStart(text, begin), begin, end, readTo};
}

}  // namespace grymka
