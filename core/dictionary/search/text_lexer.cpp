#include "core/dictionary/search/text_lexer.h"

#include <algorithm>
#include <array>

#include "core/dictionary/search/char_classes.h"
#include "core/dictionary/search/plain_form.h"
#include "core/dictionary/search/reading_words.h"
#include "core/text/emoji.h"
#include "core/text/emoji_properties.h"
#include "core/text/utf16.h"

namespace grymka {

using namespace chars;
using namespace std::string_view_literals;
constexpr auto npos = std::u16string_view::npos;

namespace {

// How long a scheme, a time stamp and a nickname may be: each is short, and a text without
// spaces must not make the lexer look far for one.
constexpr std::size_t kSchemeLength = 32;
constexpr std::size_t kTimeStampLength = 24;
constexpr std::size_t kNicknameLength = 32;
// How far a word's start looks ahead for an e-mail address, a number's or fields' end, and how
// far a bracket looks back over a face's repeated mouth: each is short, and a text of one long
// word or run must stay linear.
constexpr std::size_t kPartLength = 64;

}  // namespace

// One pass over a text; each kind of token is recognised by one function, with its examples.
class Lexer {
public:
    explicit Lexer(LexedText& out) : out_(out), text_(out.text_), size_(text_.size()) {}

    void run() {
        int previousDepth = 0;
        for (std::size_t begin = 0; begin <= size_;) {
            std::size_t end = begin;
            while (end < size_ && !isLineBreak(text_[end])) {
                ++end;
            }
            out_.lines_.push_back({begin, end});
            lexLine(begin, end, previousDepth);
            if (end == size_) {
                break;
            }
            begin =
                end + (text_[end] == u'\r' && end + 1 < size_ && text_[end + 1] == u'\n' ? 2 : 1);
        }
        std::sort(out_.pairs_.begin(), out_.pairs_.end(),
                  [](const auto& a, const auto& b) { return a.at < b.at; });
    }

private:
    char16_t at(std::size_t i) const { return i < size_ ? plainForm(text_[i]) : u'\0'; }

    void emit(std::size_t begin, std::size_t end, TokenKind kind, bool spaceBefore) {
        out_.tokens_.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end),
                                kind, spaceBefore});
    }

    // A blank line ends the utterance, and so does a line of another speaker: one with a time
    // stamp or a nickname, or quoted to another depth. Brackets pair only within one.
    void newUtterance() {
        for (auto& stack : open_) {
            stack.clear();
        }
        quoteOpen_ = kNone;
    }

    void lexLine(std::size_t begin, std::size_t end, int& previousDepth) {
        std::size_t i = begin;
        while (i < end && isSpace(at(i))) {
            ++i;
        }
        if (i == end) {
            newUtterance();  // a blank line
            previousDepth = 0;
            quotedBlock_ = false;
            return;
        }
        int depth = 0;
        i = quoteMarks(i, end, depth);
        if (depth == 0) {
            quotedBlock_ = false;
        }
        const std::size_t afterMarks = i;
        i = chatSpeaker(i, end);
        const bool speaker = i != afterMarks;
        if (speaker || depth != previousDepth) {
            newUtterance();
        }
        previousDepth = depth;
        lexBody(i, end, i == begin || isSpace(at(i - 1)) || speaker || depth > 0);
        if (speaker) {
            newUtterance();  // a chat line is one utterance
        }
    }

    // Quoting marks at a line's start: "> text", ">> text", "> > >:) tak" (marks "> > >"), and
    // ">" glued to the text in a block of quoted lines ("> Ala pisze" then ">:) tak" reads ":)"),
    // but not ">:( nie" alone or among lines like it: an angry face. Returns where the line's
    // text begins.
    std::size_t quoteMarks(std::size_t i, std::size_t end, int& depth) {
        if (at(i) != u'>') {
            return i;
        }
        std::size_t k = i;
        bool explicitMark = false;
        while (k < end && (at(k) == u'>' || at(k) == u' ' || at(k) == u'\t')) {
            if (at(k) == u'>') {
                ++depth;
                explicitMark = explicitMark || k + 1 == end || at(k + 1) == u' ' ||
                               at(k + 1) == u'\t' || at(k + 1) == u'>';
            }
            ++k;
        }
        if (!explicitMark && !quotedBlock_ && !nextLineQuoted(k, end)) {
            depth = 0;
            return i;
        }
        emit(i, k, TokenKind::QuoteMarks, true);
        quotedBlock_ = explicitMark;
        return k;
    }

    // Whether the line after the one ending at `end` begins with explicit quoting marks.
    bool nextLineQuoted(std::size_t, std::size_t end) const {
        std::size_t k = end;
        if (k < size_ && at(k) == u'\r') {
            ++k;
        }
        if (k < size_ && at(k) == u'\n') {
            ++k;
        }
        if (k == end) {
            return false;
        }
        while (k < size_ && (at(k) == u' ' || at(k) == u'\t')) {
            ++k;
        }
        return at(k) == u'>' && (at(k + 1) == u' ' || at(k + 1) == u'>' || at(k + 1) == u'\t');
    }

    // A chat speaker at a line's start: "[21:04] <ola> ", "22:14 <ola> ", "<ola> ", "< ola> ",
    // "<@ola> ", "[21:04] * ola", "ola: " (a nickname at least two letters long). Returns where
    // the message begins, or `i` when there is none.
    std::size_t chatSpeaker(std::size_t i, std::size_t end) {
        const std::size_t stamp = timeStamp(i, end);
        std::size_t k = stamp;
        while (k < end && at(k) == u' ') {
            ++k;
        }
        const std::size_t nick = nickname(k, end);
        if (nick == k && stamp == i) {
            return addressedNickname(i, end);
        }
        if (nick == k && at(i) != u'[') {
            return i;  // "12:30 spotkanie": a time that begins a sentence
        }
        if (stamp != i) {
            emit(i, stamp, TokenKind::TimeStamp, true);
        }
        if (nick != k) {
            emit(k, nick, TokenKind::Nickname, true);
        }
        return nick;
    }

    // "[21:04]", "[01:42:29]", "[2026-01-05 21:04]", or "21:04" bare: digits with ":" among them.
    std::size_t timeStamp(std::size_t i, std::size_t end) const {
        const bool bracket = at(i) == u'[';
        std::size_t k = bracket ? i + 1 : i;
        bool colon = false;
        if (!isDigit(at(k))) {
            return i;
        }
        while (k < end && k - i < kTimeStampLength &&
               (isDigit(at(k)) || at(k) == u':' ||
                (bracket && (at(k) == u'.' || at(k) == u'-' || at(k) == u' ' || at(k) == u'/')))) {
            colon = colon || at(k) == u':';
            ++k;
        }
        if (!colon || k == i) {
            return i;
        }
        if (bracket) {
            return at(k) == u']' ? k + 1 : i;
        }
        return at(k) == u' ' ? k : i;
    }

    // "<ola>", "< ola>", "<@ola>", "<+ola>" followed by a space or the line's end.
    std::size_t nickname(std::size_t k, std::size_t end) const {
        if (at(k) != u'<') {
            return k;
        }
        std::size_t n = k + 1;
        while (n < end && (at(n) == u' ' || at(n) == u'@' || at(n) == u'+')) {
            ++n;
        }
        const std::size_t first = n;
        while (n < end && n - k <= kNicknameLength && !isSpace(at(n)) && at(n) != u'<' &&
               at(n) != u'>') {
            ++n;
        }
        if (n > first && at(n) == u'>' && (n + 1 >= end || isSpace(at(n + 1)))) {
            return n + 1;
        }
        return k;
    }

    // "kamil_: pytaj", a message addressed to someone, at a line's start: a word of two or more
    // letters, a colon and a space. "D: serio" is a face, not a nickname.
    std::size_t addressedNickname(std::size_t i, std::size_t end) {
        std::size_t k = i;
        while (k < end && k - i <= kNicknameLength && isWordUnit(at(k))) {
            ++k;
        }
        if (k - i >= 2 && isWordUnit(at(i)) && at(k) == u':' &&
            (k + 1 == end || at(k + 1) == u' ')) {
            emit(i, k + 1, TokenKind::Nickname, true);
            return k + 1;
        }
        return i;
    }

    void lexBody(std::size_t i, std::size_t end, bool space) {
        const std::size_t lineFields = countKeyNumberFields(i, end);
        if ((at(i) == u'$' && at(i + 1) == u' ') || recipe(i, end)) {
            emit(i, end, TokenKind::Notation, true);
            return;
        }
        while (i < end) {
            if (isSpace(at(i))) {
                space = true;
                ++i;
                continue;
            }
            const std::size_t chunk = chunkEnd(i, end);
            const bool startsAddress = space || opensAddress(at(i - 1));
            std::size_t next = i;
            TokenKind kind = TokenKind::Link;
            if (startsAddress && ((next = link(i, chunk)) != i)) {
                kind = TokenKind::Link;
            } else if (startsAddress && ((next = path(i, chunk)) != i)) {
                kind = TokenKind::Path;
            } else if (space && ((next = notation(i, chunk, lineFields)) != i)) {
                kind = TokenKind::Notation;
            } else if ((next = formatSpecifier(i)) != i) {
                kind = TokenKind::Notation;
            } else if (isWordUnit(at(i))) {
                if (!space && !isWordUnit(at(i - 1)) && (next = fields(i, chunk)) != i) {
                    kind = TokenKind::Notation;  // "+hh:mm:ss", "<T>GG:MM:SS"
                } else if ((next = emailOrHost(i, chunk)) != i) {
                    kind = TokenKind::Link;
                } else if ((next = ipv6(i, chunk)) != i || (next = number(i)) != i) {
                    kind = TokenKind::Number;
                } else if (space && (next = dottedAbbreviation(i)) != i) {
                    kind = TokenKind::Word;
                } else {
                    next = word(i);
                    kind = TokenKind::Word;
                }
            } else if ((next = emoji(i)) != i) {
                kind = TokenKind::Emoji;
            } else {
                next = symbols(i, chunk);
                kind = TokenKind::Symbols;
            }
            emit(i, next, kind, space);
            space = false;
            i = next;
        }
    }

    // A line of notation: "$ ls -l", a shell's prompt and command; ":0", ":0 Hc:" or ":0:" on a
    // line of its own before a line of conditions or actions ("* ^From.*", "{", "| program",
    // "/dev/null"), the start of a procmail recipe. ":0" before a line of text is a face.
    bool recipe(std::size_t i, std::size_t end) const {
        if (at(i) != u':' || at(i + 1) != u'0') {
            return false;
        }
        for (std::size_t k = i + 2; k < end; ++k) {
            if (!isAsciiLetter(at(k)) && at(k) != u':' && at(k) != u' ' && at(k) != u'.' &&
                at(k) != u'/' && at(k) != u'$' && at(k) != u'_' && at(k) != u'-') {
                return false;
            }
        }
        std::size_t k = end;
        while (k < size_ && isSpace(at(k))) {
            ++k;
        }
        return k > end && u"*{|!/$"sv.find(at(k)) != npos;
    }

    // What a link or a path may follow inside a chunk: "(https://x.pl)", "\"~/.config\"".
    static bool opensAddress(char16_t u) {
        return std::u16string_view(u"=(\"'[<,\u201E\u00AB\u27E8").find(u) !=
               std::u16string_view::npos;
    }

    // Where the stretch without spaces at `i` ends.
    std::size_t chunkEnd(std::size_t i, std::size_t end) {
        if (i < chunkEnd_ && i >= chunkBegin_) {
            return chunkEnd_;
        }
        std::size_t k = i;
        while (k < end && !isSpace(at(k))) {
            ++k;
        }
        chunkBegin_ = i;
        chunkEnd_ = k;
        return k;
    }

    // Up to the end of the chunk or the first emoji: "https://x.pl/a😂" ends before the emoji.
    std::size_t addressEnd(std::size_t k, std::size_t chunk) const {
        while (k < chunk) {
            const char32_t c = text::utf16::codePointAt(text_, k);
            if (c >= 0x2000 && (text::hasEmojiProperty(c, text::kExtendedPictographic) ||
                                text::isRegionalIndicator(c))) {
                break;
            }
            k = text::utf16::next(text_, k);
        }
        return k;
    }

    // "https://x.pl/a:/b", "irc://x", "www.x.pl/:P", "file:/etc" (schemes of reading_words.h
    // with one slash; "szkoda:/" stays a word and a face).
    std::size_t link(std::size_t i, std::size_t chunk) const {
        if ((at(i) | 0x20) == u'w' && (at(i + 1) | 0x20) == u'w' && (at(i + 2) | 0x20) == u'w' &&
            at(i + 3) == u'.' && isWordUnit(at(i + 4))) {
            return addressEnd(i + 4, chunk);
        }
        std::size_t k = i;
        while (k < chunk && k - i < kSchemeLength &&
               (isAsciiAlnum(at(k)) || at(k) == u'+' || at(k) == u'.' || at(k) == u'-')) {
            ++k;
        }
        if (k == i || !isAsciiLetter(at(i)) || at(k) != u':' || at(k + 1) != u'/') {
            return i;
        }
        if (at(k + 2) == u'/' ||
            reading_words::isOneOf(text_.substr(i, k - i), reading_words::kOneSlashSchemes)) {
            return addressEnd(k + 2, chunk);
        }
        return i;
    }

    // "C:\Dane", "D:/Kopie", "\\serwer\a", "~/.config", "./a", "../a", "/usr/bin"; not "/o/",
    // a face.
    std::size_t path(std::size_t i, std::size_t chunk) const {
        const char16_t c = at(i);
        const bool drive = isAsciiLetter(c) && at(i + 1) == u':' &&
                           (at(i + 2) == u'\\' || at(i + 2) == u'/') && i + 3 <= chunk;
        const bool share = c == u'\\' && at(i + 1) == u'\\' && isWordUnit(at(i + 2));
        const bool home = c == u'~' && at(i + 1) == u'/';
        const bool relative =
            c == u'.' && (at(i + 1) == u'/' || (at(i + 1) == u'.' && at(i + 2) == u'/'));
        const auto isPathUnit = [](char16_t u) { return isWordUnit(u) || u == u'.' || u == u'-'; };
        const bool absolute = c == u'/' && isWordUnit(at(i + 1)) && isPathUnit(at(i + 2));
        return drive || share || home || relative || absolute ? addressEnd(i + 1, chunk) : i;
    }

    // "ala@x.pl" and "nas.pl:/dane" (a host and a path, as NFS and scp write them), from the
    // start of a word; a full stop after an e-mail address ends the sentence.
    std::size_t emailOrHost(std::size_t i, std::size_t chunk) const {
        std::size_t k = i;
        bool dot = false;
        const auto isLocal = [](char16_t u) {
            return isAsciiAlnum(u) ||
                   std::u16string_view(u"._%+-~").find(u) != std::u16string_view::npos;
        };
        while (k < chunk && k - i < kPartLength && isLocal(at(k))) {
            dot = dot || at(k) == u'.';
            ++k;
        }
        if (at(k) == u':' && at(k + 1) == u'/' && dot && isAsciiAlnum(at(k - 1))) {
            return addressEnd(k + 1, chunk);
        }
        if (at(k) != u'@' || k == i) {
            return i;
        }
        std::size_t e = k + 1;
        dot = false;
        while (e < chunk && e - k < kPartLength &&
               (isAsciiAlnum(at(e)) || at(e) == u'.' || at(e) == u'-')) {
            dot = dot || at(e) == u'.';
            ++e;
        }
        while (e > k + 1 && !isAsciiAlnum(at(e - 1))) {
            --e;
        }
        return dot && e > k + 1 ? e : i;
    }

    // Notation that fills a chunk from a space on:
    //   ":s/kot/pies/g", ":%s/a/b/", ":wq", ":q!"      an editor's command
    //   "-D", "--suffix=PLIK", "-display"                an option
    //   "x=3", "ExecStart=/usr/bin/a", "17=1"            an assignment
    //   "a:x:0:0", "GG:MM:SS", "ms=01;31:mc=01"          fields: two separators between words
    //   "format:xxx", "pole:nnn"                         a placeholder
    //   "mask:0" when the line has another "flags:1"     a key and its number
    std::size_t notation(std::size_t i, std::size_t chunk, std::size_t lineFields) const {
        const char16_t c = at(i);
        if (c == u':') {
            std::size_t k = i + 1;
            if (at(k) == u'%') {
                ++k;
            }
            const std::size_t letters = k;
            while (k < chunk && at(k) >= u'a' && at(k) <= u'z') {
                ++k;
            }
            const auto command = text_.substr(letters, k - letters);
            if (k > letters && (at(k) == u'/' || at(k) == u'^')) {
                return chunk;  // ":s/a/b/", ":s^a^b"
            }
            if (at(k) == u'!' && (command == u"q" || command == u"w" || command == u"wq")) {
                return chunk;  // ":q!"
            }
            if (k == chunk && command.size() == 1 && u"ewnr"sv.find(command[0]) != npos &&
                at(k) == u' ' && isWordUnit(at(k + 1))) {
                return chunk;  // ":e plik", ":w kopia.txt": a command and its file
            }
            return i;
        }
        if (c == u'-' &&
            (isAsciiLetter(at(i + 1)) || (at(i + 1) == u'-' && isAsciiLetter(at(i + 2))))) {
            return chunk;  // an option
        }
        return keyed(i, chunk, lineFields, false);
    }

    // Fields inside a chunk, after a symbol: "+hh:mm:ss", "<T>GG:MM:SS".
    std::size_t fields(std::size_t i, std::size_t chunk) const { return keyed(i, chunk, 0, true); }

    // Keys and values from `i` (ASCII: "ε=ε=┌( >_<)┘" is a face): assignments, fields, a key
    // and its number, a placeholder; with `onlyFields`, fields alone.
    std::size_t keyed(std::size_t i, std::size_t chunk, std::size_t lineFields,
                      bool onlyFields) const {
        if (!isAsciiAlnum(at(i))) {
            return i;
        }
        std::size_t k = i;
        int separators = 0;
        bool assignment = false;
        bool partsDiffer = false;  // "super:D:D" repeats a face, "GG:MM:SS" are fields
        std::size_t lastPart = kNone;
        for (; k < chunk && k - i < kPartLength; ++k) {
            const char16_t u = at(k);
            if ((u == u':' || u == u';' || u == u'=') && k > i && isWordUnit(at(k - 1)) &&
                k + 1 < chunk && isWordUnit(at(k + 1))) {
                ++separators;
                partsDiffer = partsDiffer || (lastPart != kNone && at(lastPart) != at(k + 1)) ||
                              u == u'=' || isDigit(at(k + 1));
                lastPart = k + 1;
            } else if (u == u'=' && k > i && isWordUnit(at(k - 1)) && k + 1 < chunk &&
                       separators == 0 &&
                       std::u16string_view(u"/\"'$~.(").find(at(k + 1)) !=
                           std::u16string_view::npos) {
                assignment = true;  // "ExecStart=/usr/bin/a", "name=(a b)"; "C=:-)" is a face
            } else if (!isWordUnit(u) && u != u'-' && u != u'.') {
                break;
            }
        }
        if (onlyFields) {
            return separators >= 2 && partsDiffer ? k : i;
        }
        const bool firstIsAssignment =
            separators >= 1 && text_.substr(i, k - i).find(u'=') != std::u16string_view::npos;
        if (assignment || (separators >= 2 && partsDiffer) || firstIsAssignment) {
            return chunk;
        }
        if (separators == 1 && isKeyNumberField(i, chunk) && lineFields >= 2) {
            return chunk;
        }
        if (separators == 1 && isPlaceholder(i, chunk)) {
            return chunk;
        }
        return i;
    }

    // "mask:0", "flags:1,", "ignored_mask:0", "event-flags:88002", "mask:800afff": a key, a
    // colon and a number.
    bool isKeyNumberField(std::size_t i, std::size_t chunk) const {
        std::size_t k = i;
        while (k < chunk && (isAsciiAlnum(at(k)) || at(k) == u'_' || at(k) == u'-')) {
            ++k;
        }
        if (k - i < 2 || !isAsciiLetter(at(i)) || at(k) != u':' || !isDigit(at(k + 1))) {
            return false;
        }
        ++k;
        while (k < chunk && isAsciiAlnum(at(k))) {
            ++k;
        }
        return k == chunk || (k + 1 == chunk && (at(k) == u',' || at(k) == u';'));
    }

    // "format:xxx", "pole:nnn", "kod:999": a word, a colon and one placeholder letter or digit
    // repeated; "hehe:ddd" and "super:ppp" are faces.
    bool isPlaceholder(std::size_t i, std::size_t chunk) const {
        std::size_t k = i;
        while (k < chunk && isWordUnit(at(k))) {
            ++k;
        }
        if (k - i < 2 || at(k) != u':') {
            return false;
        }
        const char16_t fill = at(k + 1);
        if (std::u16string_view(u"xXnN09#").find(fill) == std::u16string_view::npos) {
            return false;
        }
        std::size_t n = k + 1;
        while (n < chunk && at(n) == fill) {
            ++n;
        }
        return n - k - 1 >= 2 && (n == chunk || !isWordUnit(at(n)));
    }

    // The "key:number" chunks of a line: two or more make each a field, not "kot:3".
    std::size_t countKeyNumberFields(std::size_t i, std::size_t end) {
        std::size_t count = 0;
        while (i < end) {
            while (i < end && isSpace(at(i))) {
                ++i;
            }
            std::size_t k = i;
            while (k < end && !isSpace(at(k))) {
                ++k;
            }
            count += i < k && isKeyNumberField(i, k) ? 1 : 0;
            i = k;
        }
        return count;
    }

    // "%s", "%F", "%-5d", "%1$s", "%%": a format's placeholder; "%)" and "%-)" are faces.
    std::size_t formatSpecifier(std::size_t i) const {
        if (at(i) != u'%') {
            return i;
        }
        std::size_t k = i + 1;
        if (at(k) == u'%') {
            return k + 1;
        }
        while (isDigit(at(k)) || at(k) == u'$' || at(k) == u'-' || at(k) == u'+' || at(k) == u'#' ||
               at(k) == u'.') {
            ++k;
        }
        return isAsciiLetter(at(k)) ? k + 1 : i;
    }

    // "beef:3::/64", "fe80::1", "2001:db8:0:1::2": groups of hex digits between colons, with
    // "::" or three colons or more, and a digit; a prefix length may follow.
    std::size_t ipv6(std::size_t i, std::size_t chunk) const {
        std::size_t k = i;
        int colons = 0;
        bool doubleColon = false;
        bool digit = false;
        const auto isHex = [](char16_t u) {
            return isDigit(u) || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        };
        while (k < chunk && (isHex(at(k)) || at(k) == u':') && k - i < 40) {
            if (at(k) == u':') {
                ++colons;
                doubleColon = doubleColon || at(k + 1) == u':';
            }
            digit = digit || isDigit(at(k));
            ++k;
        }
        if (isWordUnit(at(k)) || colons < 2 || !digit || (!doubleColon && colons < 3)) {
            return i;
        }
        if (at(k) == u'/' && isDigit(at(k + 1))) {
            k += 2;
            while (isDigit(at(k))) {
                ++k;
            }
        }
        return k;
    }

    // "12:30", "8:00-16:00", "01:42:29", "3:2", "16:9", "1.2.3", "192.168.1.10/24", "12,50",
    // "2^5", "2:-0", "6:00–9:00": digits, and separators each with a digit after it. "10:)" is "10"
    // and a face; "7800X3D" and "eth0" are words.
    std::size_t number(std::size_t i) const {
        if (!isDigit(at(i))) {
            return i;
        }
        std::size_t k = i;
        while (k - i < kPartLength) {
            while (isDigit(at(k))) {
                ++k;
            }
            const char16_t u = at(k);
            if (std::u16string_view(u":.,-/^\u2013").find(u) == std::u16string_view::npos) {
                break;
            }
            const std::size_t digitAt =
                (u == u':' || u == u'^') && at(k + 1) == u'-' ? k + 2 : k + 1;
            if (!isDigit(at(digitAt))) {
                break;
            }
            k = digitAt;
        }
        return isWordUnit(at(k)) ? i : k;
    }

    // Letters and digits, with ' or - inside between letters: "korzystać", "x-D", "don't".
    std::size_t word(std::size_t i) const {
        std::size_t k = i;
        while (true) {
            while (isWordUnit(at(k))) {
                ++k;
            }
            const char16_t u = at(k);
            if ((u == u'\'' || u == u'-' || u == 0x2019) && isAsciiLetter(at(k - 1)) &&
                isAsciiLetter(at(k + 1))) {
                ++k;
                continue;
            }
            return k;
        }
    }

    // Small letters each with its dot, two or more, standing alone: an abbreviation read as one
    // word ("sp. z o.o.", "p.n.e.", "i.e."), so that "o.o" inside it is no face. Without its last
    // dot ("serio? o.o") or with capitals ("O.o.") it is not one.
    std::size_t dottedAbbreviation(std::size_t i) const {
        std::size_t k = i;
        std::size_t letters = 0;
        while (at(k) >= u'a' && at(k) <= u'z' && at(k + 1) == u'.' && k - i < kPartLength) {
            k += 2;
            ++letters;
        }
        return letters >= 2 && !isWordUnit(at(k)) ? k : i;
    }

    // A pictograph or a flag, with the skin tones, selectors, keycap marks, tags and joined
    // pictographs that belong to it: "👍🏽", "🤦🏻‍♀️", "🇵🇱", "©".
    std::size_t emoji(std::size_t i) const {
        const char32_t c = text::utf16::codePointAt(text_, i);
        if (c < 0xA9 || !(text::hasEmojiProperty(c, text::kExtendedPictographic) ||
                          text::isRegionalIndicator(c))) {
            return i;
        }
        std::size_t k = text::utf16::next(text_, i);
        while (k < size_) {
            const char32_t d = text::utf16::codePointAt(text_, k);
            const bool part = text::isAppearanceMark(d) || d == 0x20E3 ||
                              (d >= 0xE0020 && d <= 0xE007F) || text::isRegionalIndicator(d);
            if (part) {
                k = text::utf16::next(text_, k);
            } else if (d == 0x200D && k + 1 < size_) {
                k = text::utf16::next(text_, text::utf16::next(text_, k));
            } else {
                break;
            }
        }
        return k;
    }

    // A run of other characters up to a space, a letter, a digit or an emoji: ":)", ":):)",
    // "<>/?:|", "(". Brackets and quotes in it are paired here.
    std::size_t symbols(std::size_t i, std::size_t chunk) {
        std::size_t k = i;
        while (k < chunk && !isWordUnit(at(k)) && (k == i || emoji(k) == k) &&
               !(k > i && at(k) == u'%' && formatSpecifier(k) != k) &&
               !(k > i && opensAddress(at(k - 1)) && path(k, chunk) != k)) {
            pair(k);
            k = text::utf16::next(text_, k);
        }
        return k;
    }

    // A bracket after eyes (and a nose) is a face's mouth, not the text's bracket: ":)",
    // ":-(", ";'(", "=]", ":)))". "[:klasa:]" is a pair of brackets, each beside a colon.
    bool isMouth(std::size_t k) const {
        const char16_t u = at(k);
        if (!isOpener(u) && !isCloser(u)) {
            return false;
        }
        std::size_t j = k;
        while (j > 0 && k - j < kPartLength && at(j - 1) == u) {
            --j;
        }
        const auto kind = static_cast<std::size_t>(std::u16string_view(u")]}").find(u));
        if (isCloser(u) && j < k && at(k + 1) != u && !open_[kind].empty()) {
            return false;  // "(super :))": the last bracket closes the remark
        }
        if (j > 0 && std::u16string_view(u"-'^o,").find(at(j - 1)) != std::u16string_view::npos) {
            --j;
        }
        if (j == 0 || std::u16string_view(u":;=").find(at(j - 1)) == std::u16string_view::npos) {
            return false;
        }
        // No eyes: an operator, "(==)", "(!=)"; a quoted character, "('=')", "(':')"; a
        // bracket's colon, "[[szyna]:]".
        const char16_t beforeEyes = j >= 2 ? at(j - 2) : u'\0';
        if ((at(j - 1) == u'=' && u"=!<>"sv.find(beforeEyes) != npos) || beforeEyes == u'\'' ||
            beforeEyes == u'"' || beforeEyes == u']' || beforeEyes == u'[') {
            return false;
        }
        // An opener glued to what follows opens a group: "):(.*[^-a-z])".
        if (isOpener(u) && k + 1 < size_ && !isSpace(at(k + 1)) && at(k + 1) != u &&
            (isWordUnit(at(k + 1)) || u".*[^\\?"sv.find(at(k + 1)) != npos)) {
            return false;
        }
        if (isCloser(u) && !open_[kind].empty() &&
            ((j >= 2 && isWordUnit(at(j - 2))) || at(j - 1) == u'=')) {
            // "(oprócz X-Loop:)": eyes glued to a word end the remark's bracket; so does "=",
            // a sign more often than eyes: "(when using =)", "(=)"
            return false;
        }
        if (isCloser(u) && at(j - 1) == u':') {
            // closes "[:" or "(:" opened before
            return open_[kind].empty() || at(open_[kind].back() + 1) != u':';
        }
        return true;
    }

    // Pairs the bracket or quote at `k` with its other half, one stack for each kind of bracket:
    // "(tak :)" pairs "(" with the face's ")", and a face's bracket left over stays unpaired.
    void pair(std::size_t k) {
        const char16_t u = at(k);
        if (isMouth(k)) {
            return;
        }
        static constexpr std::array<char16_t, 3> kOpen = {u'(', u'[', u'{'};
        static constexpr std::array<char16_t, 3> kClose = {u')', u']', u'}'};
        for (std::size_t kind = 0; kind < kOpen.size(); ++kind) {
            if (u == kOpen[kind]) {
                open_[kind].push_back(k);
                return;
            }
            if (u == kClose[kind]) {
                if (!open_[kind].empty()) {
                    out_.pairs_.push_back({open_[kind].back(), k});
                    out_.pairs_.push_back({k, open_[kind].back()});
                    open_[kind].pop_back();
                }
                return;
            }
        }
        if (u == u'"' || u == 0x201E || u == 0x201D || u == 0x201C) {
            if (quoteOpen_ == kNone) {
                quoteOpen_ = k;
            } else {
                out_.pairs_.push_back({quoteOpen_, k});
                out_.pairs_.push_back({k, quoteOpen_});
                quoteOpen_ = kNone;
            }
        }
    }

    static constexpr std::size_t kNone = LexedText::kNone;

    LexedText& out_;
    std::u16string_view text_;
    std::size_t size_;
    std::array<std::vector<std::size_t>, 3> open_;
    std::size_t quoteOpen_ = kNone;
    bool quotedBlock_ = false;  // the line before had explicit quoting marks
    std::size_t chunkBegin_ = 0;
    std::size_t chunkEnd_ = 0;
};

LexedText::LexedText(std::u16string_view text) : text_(text) {
    Lexer(*this).run();
}

std::size_t LexedText::tokenFrom(std::size_t position) const {
    return static_cast<std::size_t>(
        std::partition_point(tokens_.begin(), tokens_.end(),
                             [&](const Token& t) { return t.end <= position; }) -
        tokens_.begin());
}

std::size_t LexedText::tokenAt(std::size_t position) const {
    const std::size_t i = tokenFrom(position);
    return i < tokens_.size() && tokens_[i].begin <= position ? i : kNone;
}

std::size_t LexedText::lineBegin(std::size_t position) const {
    const auto line = std::partition_point(lines_.begin(), lines_.end(),
                                           [&](const Line& l) { return l.begin <= position; });
    return line == lines_.begin() ? 0 : std::prev(line)->begin;
}

std::size_t LexedText::lineEnd(std::size_t position) const {
    const auto line = std::partition_point(lines_.begin(), lines_.end(),
                                           [&](const Line& l) { return l.begin <= position; });
    return line == lines_.begin() ? text_.size() : std::prev(line)->end;
}

std::size_t LexedText::partnerOf(std::size_t position) const {
    const auto pair = std::partition_point(pairs_.begin(), pairs_.end(),
                                           [&](const Pair& p) { return p.at < position; });
    return pair != pairs_.end() && pair->at == position ? pair->partner : kNone;
}

}  // namespace grymka
