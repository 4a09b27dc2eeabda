#include "resources/face_pictures.h"

namespace grymka::resources {

// The frame is inserted unchecked: 2 gives ":/faces/frame2.ico".
QString facePicture(int frame) {
    return QStringLiteral(":/faces/frame%1.ico").arg(frame);
}

}  // namespace grymka::resources
