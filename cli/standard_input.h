#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string>

namespace grymka::cli {

// Standard input as the system hands it over. A Windows console gives what was typed as UTF-16
// (ReadConsoleW): read as bytes under the UTF-8 code page instead, every letter outside ASCII
// comes as NUL. A pipe or a file gives bytes, on every platform. The platform's device is
// standardInputDevice() (cli/platform.h); tests use a fake.
class InputDevice {
public:
    virtual ~InputDevice() = default;
    // A console a person types at, read as UTF-16.
    virtual bool isConsole() = 0;
    // A console's next text, up to `capacity` UTF-16 code units; 0 at its end.
    virtual std::size_t readConsole(char16_t* buffer, std::size_t capacity) = 0;
    // A pipe's or a file's next bytes; 0 at its end.
    virtual std::size_t readBytes(char* buffer, std::size_t capacity) = 0;
};

// Standard input in UTF-8, for a std::istream: a console's text converted (a Ctrl+Z, the
// console's end of input, ends it; a lone surrogate becomes U+FFFD), a pipe's or a file's bytes
// as they are. The device is asked only when the stream is read, so a command that reads no
// input never waits for the console.
//   console "żółw 😀\x1A\r\n"   ->  "żółw 😀"
//   pipe    "a\r\n\x1A\xFF"      ->  "a\r\n\x1A\xFF"
class Utf8Input final : public std::streambuf {
public:
    explicit Utf8Input(std::unique_ptr<InputDevice> device);

protected:
    int_type underflow() override;

private:
    bool fillFromConsole();

    std::unique_ptr<InputDevice> device_;
    enum class Kind { Unknown, Console, Bytes } kind_ = Kind::Unknown;
    std::string buffer_;
    std::u16string typed_;
    bool ended_ = false;
};

}  // namespace grymka::cli
