#include "core/text/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>

#include <utf8.h>

#if defined(GRYMKA_WITH_SIMDJSON)
#include <simdjson.h>
#endif
#include "core/text/byte_lanes.h"
#include "core/text/utf16.h"

namespace grymka::text {

namespace {

// Windows-1250, bytes 0x80 to 0xFF. Undefined bytes map to the C1 control of the same number.
constexpr std::array<char16_t, 128> kWindows1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

bool isHigh(char byte) {
    return static_cast<unsigned char>(byte) >= 0x80;
}

#if !defined(GRYMKA_WITH_SIMDJSON)
// The first byte above 0x7F in [p, end), or end; eight bytes a step through plain ASCII.
const char* skipAscii(const char* p, const char* end) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    while (end - p >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        if (const std::uint64_t high = word & kHighBits; high != 0) {
            if constexpr (std::endian::native == std::endian::little) {
                return p + std::countr_zero(high) / 8;
            } else {
                return p + std::countl_zero(high) / 8;
            }
        }
        p += 8;
    }
    while (p < end && !isHigh(*p)) {
        ++p;
    }
    return p;
}

// Checks UTF-8 by its high bytes only. ASCII bytes are valid wherever they stand and never
// belong to a longer sequence. Two-byte sequences, which Polish letters take, are checked here;
// from any other high byte on, the run of high bytes is left to utfcpp.
bool highBytesAreValidUtf8(std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while ((p = skipAscii(p, end)) != end) {
        const auto lead = static_cast<unsigned char>(p[0]);
        if (lead >= 0xC2 && lead <= 0xDF && end - p >= 2 &&
            (static_cast<unsigned char>(p[1]) & 0xC0) == 0x80) {
            p += 2;
            continue;
        }
        const char* runEnd = p + 1;
        while (runEnd != end && isHigh(*runEnd)) {
            ++runEnd;
        }
        if (!utf8::is_valid(p, runEnd)) {
            return false;
        }
        p = runEnd;
    }
    return true;
}
#endif

}  // namespace

bool isValidUtf8(std::string_view bytes) {
#if defined(GRYMKA_WITH_SIMDJSON)
    // A million-line file is checked twice while it loads; simdjson checks it many bytes a step.
    return bytes.empty() || simdjson::validate_utf8(bytes.data(), bytes.size());
#else
    return highBytesAreValidUtf8(bytes);
#endif
}

std::size_t countHighBytes(std::string_view bytes) {
    std::size_t count = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
#if defined(__SSE2__)
    // Sixteen bytes a step: a high byte is negative as a signed byte, and each comparison adds
    // one to its lane of `lanes`, which cannot overflow in 255 steps.
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        __m128i lanes = zero;
        for (int step = 0; step < 255 && end - p >= 16; ++step, p += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            lanes = _mm_sub_epi8(lanes, _mm_cmplt_epi8(chunk, zero));
        }
        count += sumByteLanes(lanes);
    }
#endif
    for (; p != end; ++p) {
        count += isHigh(*p) ? 1 : 0;
    }
    return count;
}

void appendWindows1250AsUtf8(std::string_view bytes, std::string& out) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            utf8::append(static_cast<char32_t>(kWindows1250High[byte - 0x80]),
                         std::back_inserter(out));
        }
    }
}

bool appendUtf8AsWindows1250(std::string_view validUtf8, std::string& out) {
    const std::size_t before = out.size();
    for (auto it = validUtf8.begin(); it != validUtf8.end();) {
        const char32_t point = utf8::unchecked::next(it);
        if (point < 0x80) {
            out.push_back(static_cast<char>(point));
            continue;
        }
        // 128 candidates: a plain search costs less than building a table for the few
        // characters of one line.
        const auto high = std::find(kWindows1250High.begin(), kWindows1250High.end(), point);
        if (high == kWindows1250High.end()) {
            out.resize(before);
            return false;
        }
        out.push_back(static_cast<char>(0x80 + (high - kWindows1250High.begin())));
    }
    return true;
}

void appendUtf8Repaired(std::string_view bytes, std::string& out) {
    utf8::replace_invalid(bytes.begin(), bytes.end(), std::back_inserter(out));
}

void appendUtf16(std::string_view validUtf8, std::u16string& out) {
    // Never more units than bytes; ASCII, most of a text, is copied without decoding.
    std::size_t units = out.size();
    out.resize(units + validUtf8.size());
    for (auto at = validUtf8.begin(); at != validUtf8.end();) {
        if (static_cast<unsigned char>(*at) < 0x80) {
            out[units++] = static_cast<char16_t>(*at++);
        } else {
            const char32_t c = utf8::unchecked::next(at);
            if (c > 0xFFFF) {
                out[units++] = utf16::highSurrogateOf(c);
                out[units++] = utf16::lowSurrogateOf(c);
            } else {
                out[units++] = static_cast<char16_t>(c);
            }
        }
    }
    out.resize(units);
}

std::u16string toUtf16(std::string_view validUtf8) {
    std::u16string result;
    appendUtf16(validUtf8, result);
    return result;
}

std::string toUtf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); i = utf16::next(text, i)) {
        const char32_t point = utf16::codePointAt(text, i);
        utf8::unchecked::append(utf16::isSurrogate(point) ? 0xFFFD : point,
                                std::back_inserter(result));
    }
    return result;
}

Utf16PrefixMatcher::Utf16PrefixMatcher(std::u16string_view prefix) {
    // A well-formed text can hold a surrogate only as half of a pair, so the only unpaired
    // surrogate a prefix of it can end with is a high one, in the last place.
    std::u16string_view whole = prefix;
    if (!prefix.empty() && utf16::isHighSurrogate(prefix.back()) &&
        (prefix.size() < 2 || !utf16::isHighSurrogate(prefix[prefix.size() - 2]))) {
        trailingHigh_ = prefix.back();
        whole = prefix.substr(0, prefix.size() - 1);
    }
    for (std::size_t i = 0; i < whole.size(); i = utf16::next(whole, i)) {
        if (!utf16::isPairAt(whole, i) && utf16::isSurrogate(whole[i])) {
            impossible_ = true;
            return;
        }
    }
    head_ = toUtf8(whole);
}

bool Utf16PrefixMatcher::matchesOtherwise(std::string_view utf8) const {
    if (impossible_ || utf8.size() < head_.size() || utf8.compare(0, head_.size(), head_) != 0) {
        return false;
    }
    if (trailingHigh_ == 0) {
        return true;
    }
    const std::string_view rest = utf8.substr(head_.size());
    if (rest.size() < 4 || (static_cast<unsigned char>(rest[0]) & 0xF8) != 0xF0) {
        return false;
    }
    const char32_t point = utf8::unchecked::peek_next(rest.begin());
    return utf16::highSurrogateOf(point) == trailingHigh_;
}

}  // namespace grymka::text
