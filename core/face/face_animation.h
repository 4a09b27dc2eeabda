#pragma once

#include <cstdint>

namespace grymka {

// The face's frame counter: each step moves to the next of the four frames, 3 wrapping to 0.
// Starting from 0, the first step shows frame 1 (the smile), then 2, 3, 0, 1, ...
class FaceAnimation {
public:
    static constexpr std::int16_t kFrames = 4;

    std::int16_t step() {
        ++FrameNo;
        if (FrameNo == kFrames) {
            FrameNo = 0;
        }
        return FrameNo;
    }
    std::int16_t frame() const { return FrameNo; }

private:
    std::int16_t FrameNo = 0;
};

}  // namespace grymka
