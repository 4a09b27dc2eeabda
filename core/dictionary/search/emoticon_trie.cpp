/*
 * Keeps emoticon keys as a trie of UTF-16 units in two stages: add() grows a build-time tree whose
 * root branches through a dense table of all 65536 units and whose other nodes keep short edge
 * lists, and build() flattens that tree into shared edge, entry and key arrays. build() may run
 * again after more add() calls, since the tree is kept and only the flat arrays are rebuilt.
 */
#include "core/dictionary/search/emoticon_trie.h"

#include <algorithm>

namespace grymka {

EmoticonTrie::EmoticonTrie()
    : nodes_(2), rootChildren_(std::size_t{1} << 16, kNone), building_(2) {}

// An empty key leaves `node` at the root, so its entry attaches to the root itself; a key's
// entries pile up in add order until build() sorts them.
void EmoticonTrie::add(std::u16string_view key, Entry entry) {
    Node node = kRoot;
    for (const char16_t unit : key) {
        const auto next = static_cast<Node>(building_.size());
        if (node == kRoot) {
            // The root's children are the dense table itself, built as keys come.
            Node& child = rootChildren_[unit];
            if (child == kNone) {
                child = next;
                building_.emplace_back();
            }
            node = child;
            continue;
        }
        std::vector<Edge>& children = building_[node].children;
        // Keys mostly come sorted, so the child wanted is mostly the last one made.
        const auto found =
            !children.empty() && children.back().unit == unit
                ? children.end() - 1
                : std::find_if(children.begin(), children.end(),
                               [unit](const Edge& edge) { return edge.unit == unit; });
        if (found != children.end()) {
            node = found->target;
            continue;
        }
        children.push_back({unit, next});
        building_.emplace_back();
        node = next;
    }
    // Only the first entry's key is stored, since every entry at a node has come down the same
    // path.
    Building& building = building_[node];
    if (building.entries.empty()) {
        building.key = key;
    }
    building.entries.push_back(entry);
}

void EmoticonTrie::build() {
    // The flat arrays are cleared and rebuilt each call, while building_ stays, so a later build()
    // also covers keys added since the last one.
    nodes_.assign(building_.size(), Links{});
    edges_.clear();
    entries_.clear();
    units_.clear();
    for (Node node = kRoot; node < building_.size(); ++node) {
        Building& building = building_[node];
        std::sort(building.children.begin(), building.children.end(),
                  [](const Edge& a, const Edge& b) { return a.unit < b.unit; });
        // Stable by slot, so entries(node).front() is the lowest slot, the one the matcher takes
        // as an emoticon's first entry.
        std::stable_sort(building.entries.begin(), building.entries.end(),
                         [](const Entry& a, const Entry& b) { return a.slot < b.slot; });
        Links& links = nodes_[node];
        // Each node records where its runs start and how long they are: with 5 edges already
        // flattened, a node with 2 children gets firstEdge 5 and edgeCount 2.
        links.firstEdge = static_cast<std::uint32_t>(edges_.size());
        links.edgeCount = static_cast<std::uint32_t>(building.children.size());
        edges_.insert(edges_.end(), building.children.begin(), building.children.end());
        links.firstEntry = static_cast<std::uint32_t>(entries_.size());
        links.entryCount = static_cast<std::uint32_t>(building.entries.size());
        entries_.insert(entries_.end(), building.entries.begin(), building.entries.end());
        links.keyStart = static_cast<std::uint32_t>(units_.size());
        links.keyLength = static_cast<std::uint32_t>(building.key.size());
        units_ += building.key;
    }
}

// Gives a node only where a whole key ends: with ":)" added, ":" has no entries and yields kNone.
EmoticonTrie::Node EmoticonTrie::find(std::u16string_view key) const {
    Node node = kRoot;
    for (std::size_t i = 0; i < key.size() && node != kNone; ++i) {
        node = child(node, key[i]);
    }
    return node != kNone && !entries(node).empty() ? node : kNone;
}

}  // namespace grymka
