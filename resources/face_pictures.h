#pragma once

#include <QString>

namespace grymka::resources {

// The face's four pictures, frames 0 to 3, as Qt resource paths. Frame 1, the smile, is also
// the icon of both windows.
QString facePicture(int frame);
inline constexpr int kFaceFrames = 4;
inline constexpr int kIconFrame = 1;

}  // namespace grymka::resources
