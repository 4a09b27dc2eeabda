#include "core/dictionary/search/emoticon_context.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/dictionary/search/plain_form.h"
#include "core/text/emoji.h"
#include "core/text/emoji_properties.h"
#include "core/text/utf16.h"

namespace grymka {

namespace {

// How far the rules look for the other half of a bracket or the marker before a list marker:
// a remark or a list item is short, and a text without line breaks must not cost more.
constexpr std::size_t kReach = 200;

bool isDigit(char16_t u) {
    return u >= u'0' && u <= u'9';
}

bool isAsciiLetter(char16_t u) {
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isAsciiAlnum(char16_t u) {
    return isDigit(u) || isAsciiLetter(u);
}

// A letter or digit that a word or number is made of: Latin (Polish too), Greek, Cyrillic, and
// "_", which joins names in code and nicknames.
bool isWordUnit(char16_t u) {
    return isAsciiAlnum(u) || u == u'_' ||
           (u >= 0x00C0 && u <= 0x024F && u != 0x00D7 && u != 0x00F7) ||
           (u >= 0x0370 && u <= 0x052F);
}

bool isSpace(char16_t u) {
    switch (u) {
        case u' ':
        case u'\t':
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x00A0:
        case 0x2007:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x3000:
            return true;
        default:
            return false;
    }
}

bool isLineBreak(char16_t u) {
    return u == u'\n' || u == u'\r';
}

// Symbols that join code and markup into one token.
bool isCodeSymbol(char16_t u) {
    return std::u16string_view(u"^$=/\\{}<>@#%&*+|~`_").find(u) != std::u16string_view::npos;
}

// The brackets, each kind with its closing partner; quotes are handled apart.
struct BracketKind {
    char16_t open;
    char16_t close;
};
constexpr std::array<BracketKind, 3> kBrackets = {{{u'(', u')'}, {u'[', u']'}, {u'{', u'}'}}};

const BracketKind* openerKind(char16_t u) {
    for (const auto& kind : kBrackets) {
        if (kind.open == u) {
            return &kind;
        }
    }
    return nullptr;
}

const BracketKind* closerKind(char16_t u) {
    for (const auto& kind : kBrackets) {
        if (kind.close == u) {
            return &kind;
        }
    }
    return nullptr;
}

bool isSchemeUnit(char16_t u) {
    return isAsciiAlnum(u) || u == u'+' || u == u'.' || u == u'-';
}

bool isEmailLocalUnit(char16_t u) {
    return isAsciiAlnum(u) || std::u16string_view(u"._%+-~").find(u) != std::u16string_view::npos;
}

bool isDomainUnit(char16_t u) {
    return isAsciiAlnum(u) || u == u'.' || u == u'-';
}

bool isPathUnit(char16_t u) {
    return isWordUnit(u) || u == u'.' || u == u'-';
}

}  // namespace

EmoticonContext::EmoticonContext(std::u16string_view text, EmoticonTest emoticonAt)
    : text_(text), emoticonAt_(std::move(emoticonAt)) {
    findNotProse();
}

// --- what is no prose: found once, before the search ---

void EmoticonContext::findNotProse() {
    bool previousLineQuoted = false;
    for (std::size_t i = 0; i < text_.size();) {
        if (i == 0 || isLineBreak(text_[i - 1])) {
            const std::size_t after = markLineStart(i, previousLineQuoted);
            if (after != i) {
                i = after;
                continue;
            }
        }
        // Only these characters can be part of what starts a link or a path.
        switch (text_[i]) {
            case u':':
            case u'@':
            case u'w':
            case u'W':
            case u'\\':
            case u'~':
            case u'.':
            case u'/': {
                const std::size_t end = markLink(i);
                i = end != i ? end : i + 1;
                break;
            }
            default:
                ++i;
        }
    }
}

// Quoting marks, a time stamp and a speaker's nickname at the start of the line at `i`; returns
// where the line's text begins.
std::size_t EmoticonContext::markLineStart(std::size_t i, bool& previousLineQuoted) {
    const std::size_t size = text_.size();
    std::size_t j = i;
    while (j < size && (text_[j] == u' ' || text_[j] == u'\t')) {
        ++j;
    }
    const bool quoted = j < size && text_[j] == u'>';
    const bool wasQuoted = previousLineQuoted;
    previousLineQuoted = quoted;
    if (quoted) {
        // "> text", ">> text", or ">" glued to its text in a block of quoted lines.
        std::size_t end = j;
        bool marks = false;
        while (end < size && (text_[end] == u'>' || text_[end] == u' ' || text_[end] == u'\t')) {
            marks = marks || (text_[end] == u'>' && end + 1 < size &&
                              (text_[end + 1] == u'>' || text_[end + 1] == u' '));
            ++end;
        }
        marks = marks || wasQuoted;
        if (!marks) {
            std::size_t next = end;
            while (next < size && !isLineBreak(text_[next])) {
                ++next;
            }
            while (next < size && isSpace(text_[next])) {
                ++next;
            }
            marks = next < size && text_[next] == u'>';
        }
        if (marks) {
            notProse_.push_back({i, end});
            return end;
        }
        return i;
    }
    // An IRC line: "[21:04] <nick> ...", "21:04 <nick> ..." or "<nick> ...".
    std::size_t k = j;
    if (k < size && text_[k] == u'[') {
        ++k;
        while (k < size && k - j < 24 &&
               (isDigit(text_[k]) || text_[k] == u':' || text_[k] == u'.' || text_[k] == u'-' ||
                text_[k] == u' ' || text_[k] == u'/')) {
            ++k;
        }
        k = k < size && text_[k] == u']' ? k + 1 : j;
    } else {
        while (k < size && k - j < 12 && (isDigit(text_[k]) || text_[k] == u':')) {
            ++k;
        }
    }
    while (k < size && text_[k] == u' ') {
        ++k;
    }
    if (k < size && text_[k] == u'<') {
        std::size_t nick = k + 1;
        while (nick < size && nick - k <= 32 && !isSpace(text_[nick]) && text_[nick] != u'<' &&
               text_[nick] != u'>') {
            ++nick;
        }
        if (nick < size && text_[nick] == u'>' && nick > k + 1 &&
            (nick + 1 == size || isSpace(text_[nick + 1]))) {
            notProse_.push_back({i, nick + 1});
            return nick + 1;
        }
    }
    return i;
}

// A link, an e-mail address or a path at or around `i`: marks it and returns its end, or returns
// `i` when none is there.
std::size_t EmoticonContext::markLink(std::size_t i) {
    const std::size_t size = text_.size();
    const std::size_t floor = notProse_.empty() ? 0 : notProse_.back().end;
    // Up to the next space or emoji.
    const auto tokenEnd = [&](std::size_t k) {
        while (k < size && !isSpace(text_[k])) {
            const char32_t c = text::utf16::codePointAt(text_, k);
            if (c >= 0x2000 && (text::hasEmojiProperty(c, text::kExtendedPictographic) ||
                                text::isRegionalIndicator(c))) {
                break;
            }
            k = text::utf16::next(text_, k);
        }
        return k;
    };
    const auto mark = [&](std::size_t begin, std::size_t end) {
        notProse_.push_back({begin, end});
        return end;
    };
    const auto startsToken = [&](std::size_t k) {
        if (k == 0) {
            return true;
        }
        const char16_t before = text_[k - 1];
        return isSpace(before) || std::u16string_view(u"=(\"'[<,\u201E\u00AB").find(before) !=
                                      std::u16string_view::npos;
    };
    const auto at = [&](std::size_t k) { return k < size ? text_[k] : u'\0'; };

    switch (text_[i]) {
        case u':':
            if (at(i + 1) == u'/' && at(i + 2) == u'/') {  // scheme://
                std::size_t begin = i;
                while (begin > floor && i - begin < 32 && isSchemeUnit(text_[begin - 1])) {
                    --begin;
                }
                return mark(begin, tokenEnd(i + 3));
            }
            if (i > floor && isAsciiLetter(text_[i - 1]) && startsToken(i - 1) &&
                (at(i + 1) == u'\\' || at(i + 1) == u'/')) {  // C:\ or D:/
                return mark(i - 1, tokenEnd(i + 2));
            }
            if (at(i + 1) == u'/' && i > floor && isAsciiAlnum(text_[i - 1])) {
                // host.domain:/path, as NFS and scp write an address
                std::size_t begin = i;
                bool dot = false;
                while (begin > floor && i - begin < 64 && isDomainUnit(text_[begin - 1])) {
                    dot = dot || text_[begin - 1] == u'.';
                    --begin;
                }
                if (dot && startsToken(begin)) {
                    return mark(begin, tokenEnd(i + 1));
                }
            }
            return i;
        case u'@': {
            std::size_t begin = i;
            while (begin > floor && i - begin < 64 && isEmailLocalUnit(text_[begin - 1])) {
                --begin;
            }
            std::size_t end = i + 1;
            bool dot = false;
            while (end < size && isDomainUnit(text_[end])) {
                dot = dot || text_[end] == u'.';
                ++end;
            }
            while (end > i + 1 && !isAsciiAlnum(text_[end - 1])) {
                --end;  // a full stop after the address ends the sentence
            }
            if (begin < i && end > i + 1 && dot) {
                return mark(begin, end);
            }
            return i;
        }
        case u'w':
        case u'W':
            if ((at(i + 1) | 0x20) == u'w' && (at(i + 2) | 0x20) == u'w' && at(i + 3) == u'.' &&
                (i == 0 || (!isWordUnit(text_[i - 1]) && text_[i - 1] != u'.'))) {
                return mark(i, tokenEnd(i + 4));
            }
            return i;
        case u'\\':
            if (at(i + 1) == u'\\' && isWordUnit(at(i + 2)) && startsToken(i)) {  // \\serwer\...
                return mark(i, tokenEnd(i + 2));
            }
            return i;
        case u'~':
            if (at(i + 1) == u'/' && startsToken(i)) {
                return mark(i, tokenEnd(i + 2));
            }
            return i;
        case u'.':
            if (startsToken(i) && (at(i + 1) == u'/' || (at(i + 1) == u'.' && at(i + 2) == u'/'))) {
                return mark(i, tokenEnd(i + 2));
            }
            return i;
        case u'/':
            if (startsToken(i) && isWordUnit(at(i + 1)) && isPathUnit(at(i + 2))) {
                return mark(i, tokenEnd(i + 1));
            }
            return i;
        default:
            return i;
    }
}

// --- the search's progress ---

std::size_t EmoticonContext::skipSpan(std::size_t position) {
    while (nextSpan_ < notProse_.size() && notProse_[nextSpan_].end <= position) {
        ++nextSpan_;
    }
    if (nextSpan_ < notProse_.size() && notProse_[nextSpan_].begin <= position) {
        return notProse_[nextSpan_].end;
    }
    return position;
}

void EmoticonContext::passOverMark(std::size_t position) {
    const char16_t u = text_[position];
    if (isLineBreak(u)) {
        // A bracket may close on the next line of a wrapped paragraph, not after a blank line.
        const bool crlf = u == u'\n' && position > 0 && text_[position - 1] == u'\r';
        bool blank = !crlf;
        for (std::size_t k = lineStart_; k < position && blank; ++k) {
            blank = isSpace(text_[k]);
        }
        if (blank) {
            open_ = {};
            quoteOpen_ = false;
        }
        lineStart_ = position + 1;
    } else if (u == u'"') {
        quoteOpen_ = !quoteOpen_;
    } else if (const BracketKind* kind = openerKind(u)) {
        ++open_[static_cast<std::size_t>(kind - kBrackets.data())];
    } else if (const BracketKind* closing = closerKind(u)) {
        int& count = open_[static_cast<std::size_t>(closing - kBrackets.data())];
        count = count > 0 ? count - 1 : 0;
    }
}

// --- the rules ---

// Whether the line after the line break at `at` is blank.
bool EmoticonContext::blankLineAfter(std::size_t at) const {
    for (std::size_t k = at + 1; k < text_.size() && k - at < kReach; ++k) {
        if (text_[k] == u'\n') {
            return true;
        }
        if (!isSpace(text_[k])) {
            return false;
        }
    }
    return false;
}

bool EmoticonContext::standsAsEmoticon(std::size_t begin, std::size_t end, bool emoji) const {
    if (nextSpan_ < notProse_.size() && notProse_[nextSpan_].begin < end) {
        return false;  // it runs into a link, a path or quoting marks
    }
    if (emoji) {
        return true;
    }
    return !inNumber(begin, end) && !joinsWord(begin, end) && !gluedIntoToken(begin, end) &&
           !nextToNotation(begin, end) && !bracketsSayText(begin, end) &&
           !isListMarker(begin, end) && !isName(begin, end);
}

char16_t EmoticonContext::plainAt(std::size_t i) const {
    return i < text_.size() ? plainForm(text_[i]) : u'\0';
}

// The word (letters and digits) that ends right before `end`, within the line.
std::u16string_view EmoticonContext::wordBefore(std::size_t end) const {
    std::size_t start = end;
    while (start > lineStart_ && end - start < 40 && isWordUnit(plainAt(start - 1))) {
        --start;
    }
    return text_.substr(start, end - start);
}

// Where the text before `at` goes on past spaces (not past a line break): the position right
// after the last character that is not a space.
std::size_t EmoticonContext::pastSpacesBack(std::size_t at) const {
    while (at > lineStart_ && isSpace(text_[at - 1])) {
        --at;
    }
    return at;
}

bool EmoticonContext::inNumber(std::size_t begin, std::size_t end) const {
    for (std::size_t k = std::max(begin, std::size_t{1}); k < end; ++k) {
        const char16_t u = plainAt(k);
        if (u != u':' && u != u';' && u != u'^' && u != u'=') {
            continue;
        }
        const char16_t before = plainAt(k - 1);
        const std::size_t after = plainAt(k + 1) == u'-' ? k + 2 : k + 1;
        if (isDigit(before) && isDigit(plainAt(after))) {
            return true;  // 12:30, 3:2, 2^5, 2:-0
        }
        if ((u == u':' || u == u';') && isWordUnit(before)) {
            // A field after another field: GG:MM:SS, a:x:0:0, ms=01;31:mc=01.
            const std::u16string_view word = wordBefore(k);
            const std::size_t start = k - word.size();
            if (start < begin && start > lineStart_ &&
                std::u16string_view(u":;=").find(plainAt(start - 1)) != std::u16string_view::npos) {
                return true;
            }
            // A key and its number among others on the line: "mask:0 flags:1".
            if (u == u':' && isDigit(plainAt(after)) && hasOtherField(k)) {
                return true;
            }
        }
    }
    // In a table of numbers: letters and digits after two numbers ("330  216  D8").
    bool alphanumeric = true;
    for (std::size_t k = begin; k < end && alphanumeric; ++k) {
        alphanumeric = isAsciiAlnum(plainAt(k));
    }
    if (alphanumeric) {
        std::size_t at = begin;
        for (int numbers = 0; numbers < 2; ++numbers) {
            const std::size_t wordEnd = pastSpacesBack(at);
            if (wordEnd == at) {
                return false;
            }
            const std::u16string_view word = wordBefore(wordEnd);
            if (word.empty() || !std::all_of(word.begin(), word.end(), isDigit)) {
                return false;
            }
            at = wordEnd - word.size();
        }
        return true;
    }
    return false;
}

// Whether the line around the colon at `colon` holds another "word:number" field.
bool EmoticonContext::hasOtherField(std::size_t colon) const {
    const std::size_t from = colon > lineStart_ + kReach ? colon - kReach : lineStart_;
    for (std::size_t k = from + 1; k + 1 < text_.size() && k < colon + kReach; ++k) {
        if (isLineBreak(text_[k])) {
            if (k > colon) {
                break;
            }
            continue;
        }
        if (k != colon && text_[k] == u':' && isWordUnit(plainAt(k - 1)) &&
            !isDigit(plainAt(k - 1)) && isDigit(plainAt(k + 1))) {
            return true;
        }
    }
    return false;
}

bool EmoticonContext::repeats(std::size_t begin, std::size_t end, std::size_t at) const {
    const std::size_t length = end - begin;
    return at + length <= text_.size() && text_.substr(at, length) == text_.substr(begin, length);
}

bool EmoticonContext::joinsWord(std::size_t begin, std::size_t end) const {
    const char16_t first = plainAt(begin);
    const char16_t last = plainAt(end - 1);
    const std::size_t length = end - begin;
    if (begin > 0) {
        const char16_t before = plainAt(begin - 1);
        if (isAsciiAlnum(first) && isWordUnit(before) &&
            !(begin >= length && repeats(begin, end, begin - length))) {
            return true;  // korzystać, kod:, regex(3)
        }
        if (isAsciiAlnum(first) && before == u'-' &&
            (begin == 1 || isSpace(text_[begin - 2]) || text_[begin - 2] == u'-')) {
            return true;  // a command-line option: -D:, --Dx
        }
        if (isAsciiAlnum(first) && !isAsciiAlnum(plainAt(begin + 1)) && before == u'.' &&
            begin >= 2 && isWordUnit(plainAt(begin - 2))) {
            return true;  // one letter after a dot inside a word: file.c:
        }
        if (first == u'=' && isWordUnit(before)) {
            return true;  // an assignment: --delimiter=X, name=(...)
        }
    }
    return isAsciiAlnum(last) && end < text_.size() && isWordUnit(plainAt(end)) &&
           !repeats(begin, end, end);  // USD:PLN, xdigit, but xDxD
}

bool EmoticonContext::gluedIntoToken(std::size_t begin, std::size_t end) const {
    const bool afterNotProse = nextSpan_ > 0 && notProse_[nextSpan_ - 1].end == begin;
    const char16_t before = begin > 0 && !afterNotProse ? plainAt(begin - 1) : u'\0';
    const char16_t beforeThat = begin > 1 && !afterNotProse ? plainAt(begin - 2) : u'\0';
    if ((isCodeSymbol(before) && before != u'_') ||
        (before != u'\0' && !isSpace(before) && !isWordUnit(before) && isCodeSymbol(beforeThat) &&
         beforeThat != u'_')) {
        return true;  // in a run of symbols: <newline>;*?, $=;, <>/?:|
    }
    if (end >= text_.size()) {
        return false;
    }
    const char16_t after = plainAt(end);
    const bool gluedBefore = before != u'\0' && !isSpace(before);
    if (!(isWordUnit(after) || after == u':' || (gluedBefore && isCodeSymbol(after)))) {
        return false;  // a space, punctuation or a bracket after it
    }
    return !emoticonAt_(end);
}

// The token next to the emoticon on either side, past what is glued to it and past spaces, is
// notation rather than prose: a placeholder or a brace ([flags], {), or symbols that are no
// emoticon and no sentence punctuation (=+, ,, #); or it is "i", "lub", "or"... and the token
// after it is ("^^ i ,,"). A cited example after "np." is notation too.
bool EmoticonContext::nextToNotation(std::size_t begin, std::size_t end) const {
    const std::size_t floor = nextSpan_ > 0 ? notProse_[nextSpan_ - 1].end : 0;
    const auto isNotation = [&](std::size_t from, std::size_t to) {
        if (from >= to) {
            return false;
        }
        const char16_t first = plainAt(from);
        if (first == u'[' || first == u'{') {
            return !emoticonAt_(from);
        }
        bool symbols = true;
        bool sentenceMarks = true;  // "...", "?!", as prose ends a sentence
        for (std::size_t k = from; k < to && symbols; ++k) {
            const char16_t u = plainAt(k);
            symbols = !isWordUnit(u) && u < 0x2000 && !text::utf16::isSurrogate(u);
            sentenceMarks = sentenceMarks && (u == u'.' || u == u'!' || u == u'?');
        }
        const bool oneMark =
            to - from == 1 &&
            std::u16string_view(u",:;-\"'").find(plainAt(from)) != std::u16string_view::npos;
        // A dash, "--", or an arrow, "->", "<=>", is prose.
        const std::u16string_view token = text_.substr(from, to - from);
        const bool dash = token.find_first_not_of(u'-') == std::u16string_view::npos;
        const bool arrow = token.size() >= 2 &&
                           token.find_first_not_of(u"-=<>") == std::u16string_view::npos &&
                           token.find_first_of(u"<>") != std::u16string_view::npos;
        // Asked last: whether an emoticon stands there costs a search.
        return symbols && !sentenceMarks && !oneMark && !dash && !arrow && !emoticonAt_(from);
    };
    const auto isConjunction = [&](std::size_t from, std::size_t to) {
        const std::u16string_view word = text_.substr(from, to - from);
        if (word.size() == 1 && (isAsciiLetter(word[0]) || word[0] == u',' || word[0] == u'-')) {
            return true;  // "i", "a", "w", a comma or a dash between: ":0 w # ...", "C: , <"
        }
        for (const std::u16string_view conjunction :
             {u"i", u"a", u"lub", u"albo", u"oraz", u"or", u"and"}) {
            if (word == conjunction) {
                return true;
            }
        }
        return false;
    };
    // The token after `at` and the one before it: past what is glued to `at`, then past spaces,
    // within reach.
    const auto tokenAfter = [&](std::size_t at) -> Span {
        const std::size_t stop = std::min(text_.size(), at + kReach);
        while (at < stop && !isSpace(text_[at])) {
            ++at;
        }
        while (at < stop && (text_[at] == u' ' || text_[at] == u'\t')) {
            ++at;
        }
        std::size_t to = at;
        while (to < stop && !isSpace(text_[to])) {
            ++to;
        }
        return {at, to};
    };
    const auto tokenBefore = [&](std::size_t at) -> Span {
        const std::size_t stop = at > floor + kReach ? at - kReach : floor;
        while (at > stop && !isSpace(text_[at - 1])) {
            --at;
        }
        while (at > stop && (text_[at - 1] == u' ' || text_[at - 1] == u'\t')) {
            --at;
        }
        std::size_t from = at;
        while (from > stop && !isSpace(text_[from - 1])) {
            --from;
        }
        return {from, at};
    };
    Span token = tokenAfter(end);
    for (int step = 0; step < 2; ++step) {
        if (isNotation(token.begin, token.end)) {
            return true;
        }
        if (!isConjunction(token.begin, token.end)) {
            break;
        }
        token = tokenAfter(token.end);
    }
    // An emoticon with a letter or digit right after a command-line option is its value:
    // "-display :0", "-t c:".
    token = tokenBefore(begin);
    if (token.end - token.begin >= 2 && text_[token.begin] == u'-' &&
        isAsciiLetter(plainAt(token.end - 1)) &&
        std::any_of(text_.begin() + static_cast<std::ptrdiff_t>(begin),
                    text_.begin() + static_cast<std::ptrdiff_t>(end),
                    [](char16_t u) { return isAsciiAlnum(plainForm(u)); })) {
        return true;
    }
    for (int step = 0; step < 2; ++step) {
        if (isNotation(token.begin, token.end)) {
            return true;
        }
        const std::u16string_view word = text_.substr(token.begin, token.end - token.begin);
        if (step == 0 && word.ends_with(u"np.") &&
            (word.size() == 3 || !isWordUnit(plainAt(token.end - 4)))) {
            return true;
        }
        if (!isConjunction(token.begin, token.end)) {
            break;
        }
        token = tokenBefore(token.begin);
    }
    return false;
}

bool EmoticonContext::bracketsSayText(std::size_t begin, std::size_t end) const {
    const char16_t first = text_[begin];
    const char16_t last = text_[end - 1];
    const char16_t before = begin > 0 ? plainAt(begin - 1) : u'\0';
    const char16_t after = plainAt(end);
    // An opening bracket right after a word: a plural or an index, sygnał(y), -I{}.
    if (openerKind(first) != nullptr && isWordUnit(before)) {
        return true;
    }
    // Quoted between a backquote and an apostrophe, as technical texts quote: `:s'.
    if (before == u'`' && after == u'\'') {
        return true;
    }
    // Brackets that hold nothing ([] {}), a hug, and one letter in brackets, a code of the old
    // messengers ((y) (L)), are read at the start or end of a line or a sentence, or beside
    // another emoticon; elsewhere they are values and labels: "to {}, a", "rozmiar (L),",
    // "unread (U) Zaznacza", "(W) lub (N)".
    bool onlyBrackets = true;
    for (std::size_t k = begin; k < end && onlyBrackets; ++k) {
        onlyBrackets = openerKind(text_[k]) != nullptr || closerKind(text_[k]) != nullptr;
    }
    const bool messengerCode =
        end - begin == 3 && first == u'(' && last == u')' && isAsciiLetter(plainAt(begin + 1));
    if (onlyBrackets || messengerCode) {
        if (messengerCode && hasSameShape(begin, end)) {
            return true;
        }
        std::size_t next = end;
        while (next < text_.size() && (text_[next] == u' ' || text_[next] == u'\t')) {
            ++next;
        }
        const bool endsLine =
            next == text_.size() || isLineBreak(text_[next]) ||
            (next == end && std::u16string_view(u".!?").find(after) != std::u16string_view::npos) ||
            emoticonAt_(next);
        const std::size_t previous = pastSpacesBack(begin);
        const bool startsLine =
            previous == lineStart_ ||
            std::u16string_view(u".!?").find(plainAt(previous - 1)) != std::u16string_view::npos;
        if ((!endsLine && !startsLine) || (previous == begin && begin > lineStart_)) {
            return true;
        }
    }
    // The balance of a kind of bracket inside the emoticon.
    const auto balance = [&](const BracketKind& kind) {
        int net = 0;
        for (std::size_t k = begin; k < end; ++k) {
            net += text_[k] == kind.open ? 1 : (text_[k] == kind.close ? -1 : 0);
        }
        return net;
    };
    // An opening bracket the emoticon leaves open and the text closes later: at its start the
    // bracket opens a remark, "(:P)"; at its end it holds one word, X(7), =[].
    const auto closesLater = [&](const BracketKind& kind, bool oneWord) {
        int unclosed = balance(kind);
        for (std::size_t k = end; k < text_.size() && k - end < kReach; ++k) {
            const char16_t u = text_[k];
            if ((oneWord && isSpace(u)) || (u == u'\n' && blankLineAfter(k))) {
                return false;  // a space in one word; a blank line ends the paragraph
            }
            unclosed += u == kind.open ? 1 : (u == kind.close ? -1 : 0);
            if (unclosed == 0) {
                return true;
            }
        }
        return false;
    };
    if (const BracketKind* kind = openerKind(first);
        kind != nullptr && balance(*kind) > 0 && closesLater(*kind, false)) {
        return true;
    }
    if (const BracketKind* kind = openerKind(last);
        kind != nullptr && balance(*kind) > 0 && closesLater(*kind, true)) {
        return true;
    }
    const auto opened = [&](const BracketKind* kind) {
        return open_[static_cast<std::size_t>(kind - kBrackets.data())] > 0;
    };
    if (const BracketKind* kind = closerKind(first); kind != nullptr && opened(kind)) {
        return true;  // "(patrz wyżej):"
    }
    const BracketKind* closing = closerKind(last);
    const bool closesOpened = closing != nullptr && opened(closing) && balance(*closing) < 0;
    const bool closesQuote = last == u'"' && quoteOpen_;
    if (!closesOpened && !closesQuote) {
        return false;
    }
    // Closing a bracket or quote opened before, an emoticon is read only as a smiley that ends
    // a remark: eyes of ":" or ";" (a nose or tear between), apart from the word before it,
    // "(tak :)". Not "(Bobby, 8)", "(C-x *)", "(oprócz X-Loop:)", "(when using =)", "To:".
    if (isWordUnit(before) || end - begin < 2) {
        return true;
    }
    const char16_t face = plainAt(end - 2);
    if (closesQuote || (face != u':' && face != u';' && face != u'-' && face != u'\'' &&
                        face != u'^' && face != u')')) {
        return true;
    }
    if (face == u')' && after != u')') {
        return true;  // "(super :))": the last bracket closes the remark, ":)" is read
    }
    // The bracket holds one word: (:), (;-).
    const char16_t opener = closing->open;
    for (std::size_t k = begin; k > 0 && begin - k < kReach; --k) {
        const char16_t u = text_[k - 1];
        if (u == opener) {
            return true;
        }
        if (isSpace(u)) {
            return false;
        }
    }
    return false;
}

// Words a capital letter names something after, in Polish: a drive ("na dysku C:", "dyskiem
// twardym D:", "stacją dyskietek B:") or a programming language ("w standardzie C:").
constexpr std::array<std::u16string_view, 7> kDriveWords = {
    u"dysk", u"partycj", u"napęd", u"wolumin", u"stacj", u"standard", u"język"};

// A capital letter and a colon at `begin` after one of those words, one or two words back.
bool EmoticonContext::isDrive(std::size_t begin) const {
    if (!(text_[begin] >= u'A' && text_[begin] <= u'Z')) {
        return false;
    }
    std::size_t at = begin;
    for (int words = 0; words < 2; ++words) {
        const std::u16string_view word = wordBefore(pastSpacesBack(at));
        if (word.empty()) {
            return false;
        }
        for (const std::u16string_view drive : kDriveWords) {
            if (word.size() >= drive.size() &&
                std::equal(drive.begin(), drive.end(), word.begin(), [](char16_t d, char16_t w) {
                    return d == (w >= u'A' && w <= u'Z' ? static_cast<char16_t>(w + 0x20) : w);
                })) {
                return true;
            }
        }
        at = pastSpacesBack(at) - word.size();
    }
    return false;
}

// Whether a token of the same shape as the emoticon at [begin, end) (":" and a letter, a letter
// and ":", a letter in brackets: letters stand for any letter) stands apart near it on the line
// and is no emoticon: a list of commands or labels, "polecenia :n i :p", ":q lub :Q",
// "D: sizeof(double) lub L: sizeof", "(W) lub (N)".
bool EmoticonContext::hasSameShape(std::size_t begin, std::size_t end) const {
    const std::size_t length = end - begin;
    const auto sameShape = [&](std::size_t k) {
        if (k + length > text_.size() || (k > 0 && !isSpace(text_[k - 1])) ||
            (k + length < text_.size() && !isSpace(text_[k + length]) &&
             std::u16string_view(u".,").find(text_[k + length]) == std::u16string_view::npos)) {
            return false;
        }
        for (std::size_t i = 0; i < length; ++i) {
            const char16_t mine = text_[begin + i];
            const char16_t theirs = text_[k + i];
            if (isAsciiLetter(plainForm(mine)) ? !isAsciiLetter(plainForm(theirs))
                                               : mine != theirs) {
                return false;
            }
        }
        return !emoticonAt_(k);
    };
    const std::size_t from = begin > lineStart_ + 40 ? begin - 40 : lineStart_;
    for (std::size_t k = from; k < text_.size() && k < end + 40; ++k) {
        if (isLineBreak(text_[k]) && k > begin) {
            break;
        }
        if (k != begin && sameShape(k)) {
            return true;
        }
    }
    return false;
}

// Capital letters after a capitalised word that does not begin a sentence belong to a name:
// "Windows XP", "Street Fighter DX".
bool EmoticonContext::isName(std::size_t begin, std::size_t end) const {
    if (end - begin < 2) {
        return false;
    }
    for (std::size_t k = begin; k < end; ++k) {
        const char16_t u = plainAt(k);
        if (!(u >= u'A' && u <= u'Z')) {
            return false;
        }
    }
    const std::size_t wordEnd = pastSpacesBack(begin);
    if (wordEnd == begin) {
        return false;
    }
    const std::u16string_view word = wordBefore(wordEnd);
    if (word.size() < 2 || !(word[0] >= u'A' && word[0] <= u'Z') ||
        !(word[1] >= u'a' && word[1] <= u'z')) {
        return false;
    }
    const std::size_t sentence = pastSpacesBack(wordEnd - word.size());
    return sentence > lineStart_ &&
           std::u16string_view(u".!?:>").find(text_[sentence - 1]) == std::u16string_view::npos;
}

bool EmoticonContext::isListMarker(std::size_t begin, std::size_t end) const {
    bool lineStart = true;
    for (std::size_t k = lineStart_; k < begin && lineStart; ++k) {
        lineStart = text_[k] == u' ' || text_[k] == u'\t';
    }
    const bool letterAndColon =
        end - begin == 2 && isAsciiLetter(plainAt(begin)) && text_[begin + 1] == u':';
    if (letterAndColon && end + 1 < text_.size() && text_[end] == u' ' && text_[end + 1] >= u'A' &&
        text_[end + 1] <= u'Z') {
        // A label at the start of a sentence before a capital: "Steele. C: A Reference Manual".
        const std::size_t previous = pastSpacesBack(begin);
        if (previous > lineStart_ && previous < begin &&
            std::u16string_view(u".!?").find(text_[previous - 1]) != std::u16string_view::npos) {
            return true;
        }
    }
    if (letterAndColon && hasSameShape(begin, end)) {
        return true;  // labels: "D: sizeof(double) lub L: sizeof(long double)"
    }
    if (const std::size_t previous = pastSpacesBack(begin); letterAndColon && previous < begin &&
                                                            previous > lineStart_ &&
                                                            text_[previous - 1] == u':') {
        std::size_t label = previous;
        while (label > lineStart_ && previous - label < kReach && !isSpace(text_[label - 1])) {
            --label;
        }
        if (!emoticonAt_(label)) {
            return true;  // the value of a label: "również: C:"
        }
    }
    if (text_[begin + 1 < end ? begin + 1 : begin] == u':' && isDrive(begin)) {
        return true;
    }
    if (end - begin == 2 && text_[begin] == u':' && isAsciiLetter(plainAt(begin + 1)) &&
        hasSameShape(begin, end)) {
        return true;  // commands: "polecenia :n i :p", ":q lub :Q"
    }
    if (lineStart && end + 1 < text_.size() && isSpace(text_[end]) && isSpace(text_[end + 1]) &&
        !isLineBreak(text_[end]) && !isLineBreak(text_[end + 1])) {
        // A term of a definition list: ":o      stare wiadomości".
        std::size_t k = end;
        while (k < text_.size() && isSpace(text_[k]) && !isLineBreak(text_[k])) {
            ++k;
        }
        if (k < text_.size() && !isLineBreak(text_[k])) {
            return true;
        }
    }
    const char16_t marker = plainAt(begin);
    if (lineStart && end - begin == 2 && marker == u'*' && text_[begin + 1] == u')' &&
        end + 1 < text_.size() && text_[end] == u' ' && !isSpace(text_[end + 1])) {
        return true;  // a footnote: "*) dotyczy"
    }
    if (end - begin != 2 || text_[begin + 1] != u')' || !isAsciiAlnum(marker) || marker == u'0' ||
        marker == u'a' || marker == u'A' || (begin > 0 && !isSpace(text_[begin - 1])) ||
        (end < text_.size() && !isSpace(text_[end]))) {
        return false;
    }
    // The marker before it, "7)" before "8)", standing apart within reach.
    const char16_t previous = static_cast<char16_t>(marker - 1);
    for (std::size_t k = begin; k >= 2 && begin - k < kReach; --k) {
        if (plainAt(k - 2) == previous && text_[k - 1] == u')' &&
            (k == 2 || isSpace(text_[k - 3])) && isSpace(text_[k])) {
            return true;
        }
    }
    return false;
}

}  // namespace grymka
