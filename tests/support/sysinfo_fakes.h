/*
 * Each fake implements one of the sysinfo service interfaces from sets or maps a test fills
 * beforehand, answers as the interface's callers expect, and records every call for the test to
 * check afterwards. FakeRegistry hands out numbered handles from openKey, which queryValue and
 * closeKey look up; a query or close on an unknown handle throws logic_error so the test fails
 * loudly, and openCount shows handles never closed. FakeFiles and FakeStarter can be told to
 * throw, to drive the launcher's error paths.
 */
#pragma once

// Stand-ins for the launcher's services that record what the launcher asked of them.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "sysinfo/sysinfo.h"

namespace grymka::sysinfo::testing {

// A registry value as stored: its type code, kRegSz unless set, and its raw bytes.
struct StoredValue {
    std::uint32_t type = kRegSz;
    std::string bytes;
};

// Lower-cases byte by byte through std::tolower; the unsigned char parameter keeps bytes above 127
// from reaching it as negative values.
inline std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Keys of HKEY_LOCAL_MACHINE with their values, read-only as that root is to a normal user:
// an open that asks for more than read access is refused. Names match without regard to case.
class FakeRegistry final : public Registry {
public:
    // Key and value names are stored lower-cased, so lookups in any case find them; setting a
    // value makes its key as well.
    void set(const std::string& key, const std::string& value, StoredValue stored) {
        keys_[lowered(key)][lowered(value)] = std::move(stored);
    }
    // operator[] makes the key with no values if it is not there yet.
    void addKey(const std::string& key) { keys_[lowered(key)]; }

    RegResult openKey(std::int32_t root, const std::string& keyName, std::uint32_t access,
                      KeyHandle& key) override {
        openedKeys.push_back(keyName);
        accesses.push_back(access);
        // Checked before the key's existence, so asking for more than read access on a missing key
        // is still denied, not not-found.
        if ((access & ~kKeyRead) != 0) {
            return kErrorAccessDenied;
        }
        if (root != kHKeyLocalMachine || !keys_.contains(lowered(keyName))) {
            return kErrorFileNotFound;
        }
        // Handles count up from 0x100 and are never reused, so a closed handle is not found again.
        key = nextHandle_++;
        handles_[key] = lowered(keyName);
        return kRegSuccess;
    }

    RegResult queryValue(KeyHandle key, const std::string& valueName, std::uint32_t& type,
                         std::uint8_t* buffer, std::uint32_t& size) override {
        const auto handle = handles_.find(key);
        if (handle == handles_.end()) {
            throw std::logic_error("query on a key that is not open");
        }
        const auto& values = keys_.at(handle->second);
        const auto value = values.find(lowered(valueName));
        if (value == values.end()) {
            return kErrorFileNotFound;
        }
        const std::string& bytes = value->second.bytes;
        // Too small a buffer gets the needed size and kErrorMoreData, with the buffer and type
        // left untouched.
        if (bytes.size() > size) {
            size = static_cast<std::uint32_t>(bytes.size());
            return kErrorMoreData;
        }
        // On success size becomes the count of bytes copied; nothing is added after the stored
        // bytes.
        std::memcpy(buffer, bytes.data(), bytes.size());
        size = static_cast<std::uint32_t>(bytes.size());
        type = value->second.type;
        return kRegSuccess;
    }

    RegResult closeKey(KeyHandle key) override {
        // erase returns 0 for a handle not open, which also catches closing the same key twice.
        if (handles_.erase(key) == 0) {
            throw std::logic_error("closing a key that is not open");
        }
        return kRegSuccess;
    }

    std::size_t openCount() const { return handles_.size(); }

    std::vector<std::string> openedKeys;  // every open asked for, failed ones included
    // The access mask of each open, in the same order as openedKeys.
    std::vector<std::uint32_t> accesses;

private:
    std::map<std::string, std::map<std::string, StoredValue>> keys_;
    std::map<KeyHandle, std::string> handles_;
    KeyHandle nextHandle_ = 0x100;
};

class FakeFiles final : public FileFinder {
public:
    std::set<std::string> existing;
    std::set<std::string> malformed;
    std::vector<std::string> searched;

    std::string findFile(const std::string& path) override {
        searched.push_back(path);
        // A malformed path throws before existence is checked, and is still recorded in searched.
        if (malformed.contains(path)) {
            throw std::runtime_error("malformed path");
        }
        if (!existing.contains(path)) {
            return {};
        }
        // The name after the last backslash, or the whole path when it has none, since
        // find_last_of gives npos and npos + 1 is 0.
        return path.substr(path.find_last_of('\\') + 1);
    }
};

class FakeStarter final : public ProgramStarter {
public:
    std::set<std::string> startable;
    bool throws = false;
    std::vector<std::string> attempts;  // every path it was asked to start
    std::vector<std::string> started;

    bool startProgram(const std::string& programPath) override {
        attempts.push_back(programPath);
        // throws wins over startable; the attempt is recorded either way.
        if (throws) {
            throw std::runtime_error("starter broke");
        }
        if (!startable.contains(programPath)) {
            return false;
        }
        started.push_back(programPath);
        return true;
    }
};

class FakeMessages final : public MessageSink {
public:
    std::vector<std::string> shown;
    void showMessage(const std::string& text) override { shown.push_back(text); }
};

}  // namespace grymka::sysinfo::testing
