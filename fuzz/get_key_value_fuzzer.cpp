// GetKeyValue and StartSysInfo against a registry that answers anything: any result code, any
// type code, any reported size (zero and past the buffer too) and any bytes. Checks that:
//   - GetKeyValue's result and KeyVal follow its documented rules for every answer;
//   - only a value of unusable size throws, and then KeyVal is left as it came;
//   - an opened key is closed exactly once, a key that failed to open never;
//   - StartSysInfo ends in exactly one outcome, a started program or the one message, and lets
//     nothing through, whatever the registry, the file search and the start do.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "sysinfo/sysinfo.h"

namespace {

using namespace grymka::sysinfo;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "get_key_value_fuzzer: %s\n", what.c_str());
    std::abort();
}

// One lookup's answers, taken from the input.
struct Answer {
    RegResult openResult = kRegSuccess;
    KeyHandle handle = 1;
    RegResult queryResult = kRegSuccess;
    std::uint32_t type = kRegSz;
    std::uint32_t size = 0;
    std::string bytes;  // written at the start of the buffer, never past its capacity
};

Answer takeAnswer(FuzzedDataProvider& input) {
    Answer answer;
    answer.openResult = input.ConsumeBool() ? kRegSuccess : input.ConsumeIntegral<RegResult>();
    answer.handle = input.ConsumeIntegralInRange<KeyHandle>(1, ~KeyHandle{0});
    answer.queryResult = input.ConsumeBool() ? kRegSuccess : input.ConsumeIntegral<RegResult>();
    // Mostly the two types that are converted, sometimes any code at all.
    switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            answer.type = kRegSz;
            break;
        case 1:
            answer.type = kRegDword;
            break;
        default:
            answer.type = input.ConsumeIntegral<std::uint32_t>();
    }
    answer.bytes = input.ConsumeRandomLengthString(kValueBufferSize + 16);
    // Mostly the true size, sometimes any size a broken registry might report.
    answer.size = input.ConsumeBool() ? static_cast<std::uint32_t>(answer.bytes.size())
                                      : input.ConsumeIntegral<std::uint32_t>();
    return answer;
}

class AnsweringRegistry final : public Registry {
public:
    explicit AnsweringRegistry(FuzzedDataProvider& input) : input_(input) {}

    RegResult openKey(std::int32_t, const std::string&, std::uint32_t access,
                      KeyHandle& key) override {
        if (access != kKeyRead) {
            fail("a key opened for more than reading");
        }
        if (openKeys != 0) {
            fail("a key opened while another is still open");
        }
        last = takeAnswer(input_);
        if (last.openResult == kRegSuccess) {
            key = last.handle;
            ++openKeys;
        }
        return last.openResult;
    }

    RegResult queryValue(KeyHandle key, const std::string&, std::uint32_t& type,
                         std::uint8_t* buffer, std::uint32_t& size) override {
        if (openKeys != 1 || key != last.handle) {
            fail("a value read from a key that is not open");
        }
        if (size != kValueBufferSize) {
            fail("the buffer is not the documented size");
        }
        for (std::uint32_t i = 0; i < size; ++i) {
            if (buffer[i] != 0) {
                fail("the buffer was not zeroed before the read");
            }
        }
        std::memcpy(buffer, last.bytes.data(), std::min<std::size_t>(last.bytes.size(), size));
        type = last.type;
        size = last.size;
        return last.queryResult;
    }

    RegResult closeKey(KeyHandle key) override {
        if (openKeys != 1 || key != last.handle) {
            fail("a key closed that is not open");
        }
        --openKeys;
        return input_.ConsumeIntegral<RegResult>();  // ignored by the caller
    }

    Answer last;
    int openKeys = 0;

private:
    FuzzedDataProvider& input_;
};

std::string hexLastFirst(const std::string& bytes) {
    std::string hex;
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(*byte));
        hex += digits;
    }
    return hex;
}

void checkGetKeyValue(FuzzedDataProvider& input) {
    AnsweringRegistry registry(input);
    const std::string cameWith = input.ConsumeRandomLengthString(8);
    std::string keyVal = cameWith;
    bool result = false;
    bool threw = false;
    try {
        result = GetKeyValue(registry, kHKeyLocalMachine, "SOFTWARE\\Klucz", "Wartość", keyVal);
    } catch (const KeyValueError&) {
        threw = true;
    }
    const Answer& a = registry.last;
    if (registry.openKeys != 0) {
        fail("a key left open");
    }
    if (a.openResult != kRegSuccess || a.queryResult != kRegSuccess) {
        if (threw || result || !keyVal.empty()) {
            fail("a failed lookup must give false and empty text");
        }
        return;
    }
    if (a.size == 0 || a.size > kValueBufferSize) {
        if (!threw || keyVal != cameWith) {
            fail("a value of unusable size must throw and leave KeyVal alone");
        }
        return;
    }
    if (threw || !result) {
        fail("a value read must give true");
    }
    std::string buffer(kValueBufferSize, '\0');
    buffer.replace(0, std::min<std::size_t>(a.bytes.size(), kValueBufferSize),
                   a.bytes.substr(0, kValueBufferSize));
    const std::string kept = buffer.substr(0, buffer[a.size - 1] == '\0' ? a.size - 1 : a.size);
    const std::string expected = a.type == kRegSz      ? kept
                                 : a.type == kRegDword ? "&h" + hexLastFirst(kept)
                                                       : cameWith;
    if (keyVal != expected) {
        fail("KeyVal is not what the value holds");
    }
}

class Services final : public FileFinder, public ProgramStarter, public MessageSink {
public:
    explicit Services(FuzzedDataProvider& input) : input_(input) {}

    std::string findFile(const std::string&) override {
        switch (input_.ConsumeIntegralInRange(0, 2)) {
            case 0:
                return {};
            case 1:
                return "MSINFO32.EXE";
            default:
                throw std::runtime_error("malformed path");
        }
    }
    bool startProgram(const std::string&) override {
        ++starts;
        switch (input_.ConsumeIntegralInRange(0, 2)) {
            case 0:
                started = true;
                return true;
            case 1:
                return false;
            default:
                throw std::runtime_error("cannot start");
        }
    }
    void showMessage(const std::string& text) override {
        ++messages;
        if (text != kUnavailableMessage) {
            fail("a message other than the one message");
        }
    }

    int starts = 0;
    bool started = false;
    int messages = 0;

private:
    FuzzedDataProvider& input_;
};

void checkStartSysInfo(FuzzedDataProvider& input) {
    AnsweringRegistry registry(input);
    Services services(input);
    try {
        StartSysInfo({registry, services, services, services});
    } catch (...) {
        fail("StartSysInfo let an error through");
    }
    if (registry.openKeys != 0) {
        fail("a key left open");
    }
    if (services.starts > 1 || services.started == (services.messages == 1) ||
        services.messages > 1) {
        fail("not exactly one outcome: " + std::to_string(services.starts) + " starts, " +
             std::to_string(services.messages) + " messages");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool()) {
        checkGetKeyValue(input);
    } else {
        checkStartSysInfo(input);
    }
    return 0;
}
