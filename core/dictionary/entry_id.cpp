/*
 * Builds and resolves the ids of entries. entryId counts the slot's place among the entries of its
 * origin with the same emoticon, then writes the origin letter, that place, a dash and the
 * emoticon's bytes in hex. slotOfEntryId parses those parts back, returns 0 at the first malformed
 * one, and looks the place up in the same list. Both take that list from entriesOf in slot order,
 * so an id resolves to the same entry while the earlier entries sharing its emoticon and origin
 * stay.
 */
#include "core/dictionary/entry_id.h"

#include <charconv>
#include <vector>

#include "core/dictionary/loaded_dictionary.h"
#include "core/text/text.h"

namespace grymka {

namespace {

constexpr char kOwn = 'o';
constexpr char kProgram = 'p';
// No place among entries with one emoticon needs more digits; more would overflow.
constexpr std::size_t kMaxPlaceDigits = 9;

char originLetter(EntryOrigin origin) {
    return origin == EntryOrigin::Own ? kOwn : kProgram;
}

// Only lowercase hex is accepted, matching kDigits in entryId: "3A" gives -1 and the id is
// rejected.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The slots of `origin` whose emoticon is `emoticon`, in file order.
std::vector<std::int32_t> entriesOf(const LoadedDictionary& dictionary, std::string_view emoticon,
                                    EntryOrigin origin) {
    std::vector<std::int32_t> slots;
    // The prefix filter only narrows the candidates: the exact comparison then drops longer
    // emoticons, such as ":-))" for ":-)".
    for (const std::int32_t slot : dictionary.slotsStartingWith(text::toUtf16(emoticon))) {
        if (dictionary.origin(slot) == origin && dictionary.emoticonUtf8(slot) == emoticon) {
            slots.push_back(slot);
        }
    }
    return slots;
}

}  // namespace

std::string entryId(const LoadedDictionary& dictionary, std::int32_t slot) {
    const EntryOrigin origin = dictionary.origin(slot);
    const std::string_view emoticon = dictionary.emoticonUtf8(slot);
    // In the header's example, slot 4 has slot 3 before it, so its place is 1.
    std::size_t place = 0;
    for (const std::int32_t other : entriesOf(dictionary, emoticon, origin)) {
        if (other == slot) {
            break;
        }
        ++place;
    }
    std::string id(1, originLetter(origin));
    id += std::to_string(place);
    id += '-';
    constexpr std::string_view kDigits = "0123456789abcdef";
    for (const char c : emoticon) {
        const auto byte = static_cast<unsigned char>(c);
        // High nibble first: ':' is 0x3a and gives "3a".
        id += kDigits[byte >> 4];
        id += kDigits[byte & 0x0F];
    }
    return id;
}

std::int32_t slotOfEntryId(const LoadedDictionary& dictionary, std::string_view id) {
    if (id.size() < 3 || (id[0] != kOwn && id[0] != kProgram)) {
        return 0;
    }
    const EntryOrigin origin = id[0] == kOwn ? EntryOrigin::Own : EntryOrigin::Program;
    const std::size_t dash = id.find('-');
    // dash < 2 demands at least one digit ("p-3a" fails), and the cap of nine digits keeps the
    // place within what from_chars reads without overflow.
    if (dash == std::string_view::npos || dash < 2 || dash - 1 > kMaxPlaceDigits) {
        return 0;
    }
    std::size_t place = 0;
    const auto [end, error] = std::from_chars(id.data() + 1, id.data() + dash, place);
    // The whole place must be digits: "p1x-3a" stops at 'x'.
    if (error != std::errc() || end != id.data() + dash) {
        return 0;
    }
    const std::string_view hex = id.substr(dash + 1);
    // An odd count of hex digits cannot spell whole bytes.
    if (hex.size() % 2 != 0) {
        return 0;
    }
    std::string emoticon;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexValue(hex[i]);
        const int low = hexValue(hex[i + 1]);
        if (high < 0 || low < 0) {
            return 0;
        }
        emoticon += static_cast<char>(high * 16 + low);
    }
    if (!text::isValidUtf8(emoticon)) {
        return 0;
    }
    const std::vector<std::int32_t> slots = entriesOf(dictionary, emoticon, origin);
    // A place past the current entries means the entry is gone.
    return place < slots.size() ? slots[place] : 0;
}

}  // namespace grymka
