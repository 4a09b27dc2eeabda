/*
 * Feeds a std::istream with UTF-8 from an InputDevice. On its first read, underflow decides
 * whether the device is a console. It then refills buffer_ either by converting the console's
 * UTF-16 through fillFromConsole or by copying raw bytes. Console text waits in typed_ until it
 * can be converted whole, and ended_ stops every later read once the end is seen.
 */
#include "cli/standard_input.h"

#include "core/text/text.h"

namespace grymka::cli {

namespace {

constexpr char16_t kEndOfInput = u'\x1A';  // Ctrl+Z
constexpr std::size_t kChunk = 4096;

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

Utf8Input::Utf8Input(std::unique_ptr<InputDevice> device) : device_(std::move(device)) {}

Utf8Input::int_type Utf8Input::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (kind_ == Kind::Unknown) {
        kind_ = device_->isConsole() ? Kind::Console : Kind::Bytes;
    }
    buffer_.clear();
    // Loops because a console read may leave only a held-back high surrogate, so buffer_ is empty
    // although input has not ended.
    while (buffer_.empty() && !ended_) {
        if (kind_ == Kind::Console) {
            ended_ = !fillFromConsole();
        } else {
            buffer_.resize(kChunk);
            buffer_.resize(device_->readBytes(buffer_.data(), buffer_.size()));
            ended_ = buffer_.empty();
        }
    }
    if (buffer_.empty()) {
        return traits_type::eof();
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    return traits_type::to_int_type(*gptr());
}

// Converts the console's next text into buffer_; false at its end. A surrogate pair split
// between two reads waits for its second half.
bool Utf8Input::fillFromConsole() {
    const std::size_t kept = typed_.size();
    typed_.resize(kept + kChunk);
    const std::size_t got = device_->readConsole(typed_.data() + kept, kChunk);
    typed_.resize(kept + got);
    // A Ctrl+Z anywhere in the text ends the input, and whatever follows it in that read, such as
    // "\r\n", is dropped.
    const std::size_t end = typed_.find(kEndOfInput);
    const bool ended = got == 0 || end != std::u16string::npos;
    if (end != std::u16string::npos) {
        typed_.resize(end);
    }
    std::size_t whole = typed_.size();
    // Example: a read ending in D83D keeps that unit in typed_, and the next read's DE00 completes
    // 😀 before it is converted.
    if (!ended && whole > 0 && isHighSurrogate(typed_[whole - 1])) {
        --whole;
    }
    buffer_ = text::toUtf8(std::u16string_view(typed_).substr(0, whole));
    typed_.erase(0, whole);
    return !ended;
}

}  // namespace grymka::cli
