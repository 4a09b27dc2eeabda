#pragma once

#include <QString>
#include <string_view>

namespace grymka::gui {

// The core keeps its texts as UTF-8; the widgets take them as QString.
inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A QString's UTF-16 units, as the core reads texts; valid while the string is unchanged.
inline std::u16string_view utf16View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace grymka::gui
