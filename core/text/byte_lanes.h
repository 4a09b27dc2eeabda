#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace grymka {

// The sum of the sixteen byte lanes of `lanes`. Counting loops add one to a lane per hit for up
// to 255 steps, then fold the lanes here.
inline std::size_t sumByteLanes(__m128i lanes) {
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());  // two sums of eight lanes
    return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
}

}  // namespace grymka
#endif
