#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace grymka {

// The keys an EmoticonFinder matches, as a trie over UTF-16 code units: walking it along a text
// finds, one unit a step, every key the text begins with, shortest first. The root's children
// are one dense table indexed by the unit, so a position where no key starts (most letters of a
// text) costs one look-up; deeper nodes keep their few children sorted.
//
// Each node where keys end holds their entries, ordered by slot (entries added later come after
// earlier ones of the same slot). Example: with ":)" (slot 2) and ":-)" (slot 1) added,
//   child(child(root(), ':'), ')')  ends ":)": entries() == {slot 2}, key() == ":)"
//   child(root(), 'x')              == kNone
class EmoticonTrie {
public:
    using Node = std::uint32_t;
    static constexpr Node kNone = 0;  // no such child: the root is never anyone's child

    struct Entry {
        std::int32_t slot = 0;
        Node source = kNone;  // for a variant key: its emoticon's node in the exact trie
        bool emoji = false;   // the entry is an emoji
    };

    EmoticonTrie();

    // Room for keys of this many units in all, so that adding them moves no node.
    void reserve(std::size_t units) { building_.reserve(building_.size() + units); }
    // Adds a key (not empty) with one entry. build() must follow before the trie is walked.
    void add(std::u16string_view key, Entry entry);
    // Orders the entries of every node by slot and lays the trie out for walking.
    void build();

    // The node of `key`, or kNone when no key has that path.
    Node find(std::u16string_view key) const;

    Node root() const { return kRoot; }
    Node child(Node node, char16_t unit) const {
        if (node == kRoot) {
            return rootChildren_[unit];
        }
        const Links& links = nodes_[node];
        for (std::uint32_t k = links.firstEdge; k < links.firstEdge + links.edgeCount; ++k) {
            if (edges_[k].unit == unit) {
                return edges_[k].target;
            }
            if (edges_[k].unit > unit) {
                break;  // edges are sorted
            }
        }
        return kNone;
    }
    // Whether some key begins with `unit`.
    bool startsWith(char16_t unit) const { return rootChildren_[unit] != kNone; }

    // The entries of the keys that end at `node` (empty where none ends), by slot.
    std::span<const Entry> entries(Node node) const {
        const Links& links = nodes_[node];
        return std::span<const Entry>(entries_).subspan(links.firstEntry, links.entryCount);
    }
    // The key that ends at `node` (empty at the root).
    std::u16string_view key(Node node) const {
        const Links& links = nodes_[node];
        return std::u16string_view(units_).substr(links.keyStart, links.keyLength);
    }

private:
    static constexpr Node kRoot = 1;  // node 0 stands for kNone
    struct Edge {
        char16_t unit;
        Node target;
    };
    struct Links {
        std::uint32_t firstEdge = 0;
        std::uint32_t edgeCount = 0;
        std::uint32_t firstEntry = 0;
        std::uint32_t entryCount = 0;
        std::uint32_t keyStart = 0;
        std::uint32_t keyLength = 0;
    };
    // While keys are added: each node's children and entries as they come.
    struct Building {
        std::vector<Edge> children;
        std::vector<Entry> entries;
        std::u16string key;  // set with the first entry
    };

    std::vector<Links> nodes_;
    std::vector<Edge> edges_;
    std::vector<Entry> entries_;
    std::vector<Node> rootChildren_;  // one per UTF-16 code unit
    std::u16string units_;            // the keys, each where its node says
    std::vector<Building> building_;
};

}  // namespace grymka
