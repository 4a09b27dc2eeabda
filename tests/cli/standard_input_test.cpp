// grymka-cli's standard input: a console's UTF-16 text becomes UTF-8, a pipe's or a file's bytes
// stay as they are; over a fake device here, over Windows' own in
// standard_input_windows_test.cpp (under Wine).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/standard_input.h"
#include "tests/support/temp_folder.h"

namespace grymka::cli {
namespace {

using ::testing::HasSubstr;

// Hands out its reads one by one, as a console hands out lines.
class FakeDevice final : public InputDevice {
public:
    FakeDevice(bool console, std::vector<std::u16string> typed, std::string bytes)
        : console_(console), typed_(std::move(typed)), bytes_(std::move(bytes)) {}

    bool isConsole() override { return console_; }
    std::size_t readConsole(char16_t* buffer, std::size_t capacity) override {
        EXPECT_TRUE(console_) << "a pipe read as a console";
        if (next_ == typed_.size()) {
            return 0;
        }
        const std::u16string& read = typed_[next_++];
        EXPECT_LE(read.size(), capacity);
        read.copy(buffer, read.size());
        return read.size();
    }
    std::size_t readBytes(char* buffer, std::size_t capacity) override {
        EXPECT_FALSE(console_) << "a console read as bytes";
        const std::size_t count = std::min(capacity, bytes_.size() - at_);
        bytes_.copy(buffer, count, at_);
        at_ += count;
        return count;
    }

private:
    bool console_;
    std::vector<std::u16string> typed_;
    std::size_t next_ = 0;
    std::string bytes_;
    std::size_t at_ = 0;
};

std::string readAll(std::unique_ptr<InputDevice> device) {
    Utf8Input input(std::move(device));
    std::istream in(&input);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct InputCase {
    const char* name;
    bool console;
    std::vector<std::u16string> typed;  // a console's reads
    std::string bytes;                  // a pipe's
    std::string expected;
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

class StandardInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(StandardInput, ComesAsUtf8) {
    const InputCase& c = GetParam();
    EXPECT_EQ(readAll(std::make_unique<FakeDevice>(c.console, c.typed, c.bytes)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, StandardInput,
    ::testing::Values(
        InputCase{"ConsolePolishLettersAndEmoji",
                  true,
                  {u"Hej żółw ❤️ 😀\r\n", u"ąę :)\r\n"},
                  "",
                  "Hej żółw ❤️ 😀\r\nąę :)\r\n"},
        // 😀 is two UTF-16 units; a read may end between them.
        InputCase{
            "ConsoleSurrogatePairSplitBetweenReads", true, {u"a\xD83D", u"\xDE00 b"}, "", "a😀 b"},
        InputCase{"ConsoleCtrlZEndsTheInput",
                  true,
                  {u"żart\r\n", u"\x1A\r\n", u"never read"},
                  "",
                  "żart\r\n"},
        InputCase{"ConsoleLoneSurrogateAtTheEnd", true, {u"x\xD83D"}, "", "x\xEF\xBF\xBD"},
        InputCase{"ConsoleNothingTyped", true, {}, "", ""},
        // A pipe or a file is read as it is: its line ends, Ctrl+Z bytes and bytes that are no
        // UTF-8 (a Windows-1250 text) included; the commands decide what to make of them.
        InputCase{"PipeBytesAsTheyAre",
                  false,
                  {},
                  "\xBF\xF3\xB3w :)\r\n\x1A\xEF\xBB\xBFz\xC5\xBC",
                  "\xBF\xF3\xB3w :)\r\n\x1A\xEF\xBB\xBFz\xC5\xBC"},
        InputCase{"PipeLongerThanOneRead",
                  false,
                  {},
                  std::string(10000, 'x') + "żółw",
                  std::string(10000, 'x') + "żółw"}),
    [](const auto& info) { return std::string(info.param.name); });

// "grymka-cli -w" typed at a console: the emoticons and emoji are found after Polish letters,
// at their places counted in characters.
TEST(Cli, ExplainsWhatWasTypedAtAConsole) {
    TempFolder folder;
    folder.write("grymy.dat", ":-) ## uśmiech\n😀 ## radość\n");
    Utf8Input input(std::make_unique<FakeDevice>(
        true, std::vector<std::u16string>{u"Żółć :-) 😀\r\n", u"\x1A\r\n"}, ""));
    std::istream in(&input);
    std::ostringstream out;
    std::ostringstream err;
    const int code =
        run({"-d", (folder.path() / "grymy.dat").string(), "-w"}, "", "", in, out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(out.str(), "6\t:-)\t:-)\tuśmiech\n10\t😀\t😀\tradość\n");
}

}  // namespace
}  // namespace grymka::cli
