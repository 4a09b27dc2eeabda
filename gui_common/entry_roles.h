#pragma once

#include <QVariant>
#include <cstdint>

namespace grymka {
class LoadedDictionary;
}

namespace grymka::gui {

// What a row of entries shows for `role`, in the main window's list and in the explanation
// popup alike: the emoticon as its text and accessible name, its meaning as the accessible
// description (own entries said to be own, as their bold type shows on screen) and as a tooltip
// with emoji drawn from the program's pictures. An invalid QVariant for other roles.
QVariant entryRowData(const LoadedDictionary& dictionary, std::int32_t slot, int role);

}  // namespace grymka::gui
