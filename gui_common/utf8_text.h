#pragma once

#include <QString>
#include <string_view>

namespace grymka::gui {

// The core keeps its texts as UTF-8; the widgets take them as QString.
inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace grymka::gui
