#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace grymka {

class LoadedDictionary;

// A name for one entry that a caller may keep while the dictionary is built again, or the
// program that gave it out ends and starts again: the entry's origin, its place among the
// entries of that origin with the same emoticon, and the emoticon's UTF-8 bytes in hex. An edit
// elsewhere in either file leaves it naming the same entry. Only digits, letters and "-", so
// any channel carries it unchanged.
//   own file ":-) ## mój"; grymy.dat "xD ## śmiech", ":-) ## uśmiech", ":-) ## drugi"
//   slot 1 -> "o0-3a2d29"   slot 3 -> "p0-3a2d29"   slot 4 -> "p1-3a2d29"   slot 2 -> "p0-7844"
// Throws std::out_of_range for a slot outside 1 to EntryCount().
std::string entryId(const LoadedDictionary& dictionary, std::int32_t slot);

// The slot of the entry an id names in `dictionary`; 0 when the id is malformed or its entry is
// gone. Reads any text safely: the work is bounded by the id's length and the dictionary's.
std::int32_t slotOfEntryId(const LoadedDictionary& dictionary, std::string_view id);

}  // namespace grymka
