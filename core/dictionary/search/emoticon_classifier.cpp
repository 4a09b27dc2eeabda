#include "core/dictionary/search/emoticon_classifier.h"

#include <algorithm>

#include "core/dictionary/search/char_classes.h"
#include "core/dictionary/search/plain_form.h"
#include "core/dictionary/search/reading_words.h"

namespace grymka {

using namespace chars;

namespace {

// How many tokens the rules look back or ahead for a neighbouring chunk, and how many units
// around an emoticon for a token of its shape or a list's previous marker: a remark, a list
// item or a command line is short, and a text without spaces must not cost more.
constexpr std::size_t kTokenReach = 48;
constexpr std::size_t kShapeReach = 40;
constexpr std::size_t kMarkerReach = 200;

constexpr std::array<std::string_view, EmoticonClassifier::kRuleCount> kRuleNames = {
    "inside_token", "cuts_word",     "product_name",     "language_word", "code_symbols",
    "brackets",     "notation_like", "next_to_notation", "same_shape",    "list_marker"};

}  // namespace

std::string_view EmoticonClassifier::ruleName(Rule rule) {
    return kRuleNames[rule];
}

// One candidate and what stands around it: each rule is one method, true when it rejects.
class EmoticonClassifier::Judgement {
public:
    Judgement(const EmoticonClassifier& classifier, std::size_t begin, std::size_t end)
        : c_(classifier),
          lexed_(classifier.lexed_),
          text_(lexed_.text()),
          tokens_(lexed_.tokens()),
          begin_(begin),
          end_(end),
          lineBegin_(lexed_.lineBegin(begin)),
          lineEnd_(lexed_.lineEnd(begin)),
          first_(lexed_.tokenFrom(begin)),
          last_(lexed_.tokenFrom(end)) {}

    bool rejectedBy(Rule rule) const {
        switch (rule) {
            case kInsideToken:
                return insideToken(false);
            case kCutsWord:
                return cutsWord();
            case kProductName:
                return productName();
            case kLanguageWord:
                return languageWord();
            case kCodeSymbols:
                return codeSymbols();
            case kBrackets:
                return brackets();
            case kNotationLike:
                return notationLike();
            case kNextToNotation:
                return nextToNotation();
            case kSameShape:
                return sameShape();
            case kListMarker:
                return listMarker();
            case kRuleCount:
                break;
        }
        return false;
    }

    // Links, paths, numbers' insides, notation and a chat line's marks: "12:30", "C:\Dane".
    // Emoji are hidden only by links and paths.
    bool insideToken(bool emoji) const {
        for (std::size_t t = first_; t < tokens_.size() && tokens_[t].begin < end_; ++t) {
            const TokenKind kind = tokens_[t].kind;
            if (emoji ? (kind == TokenKind::Link || kind == TokenKind::Path) : hidesText(kind)) {
                return true;
            }
        }
        return false;
    }

private:
    char16_t at(std::size_t i) const { return i < text_.size() ? plainForm(text_[i]) : u'\0'; }
    char16_t before() const { return begin_ > lineBegin_ ? at(begin_ - 1) : u'\0'; }
    char16_t after() const { return end_ < lineEnd_ ? at(end_) : u'\0'; }
    std::size_t length() const { return end_ - begin_; }

    bool shapeStartsAt(std::size_t at) const {
        const auto& shapes = c_.shapes_;
        const auto s = std::partition_point(shapes.begin(), shapes.end(),
                                            [&](const Span& span) { return span.begin < at; });
        return s != shapes.end() && s->begin == at;
    }
    bool shapeEndsAt(std::size_t at) const {
        return std::binary_search(c_.shapeEnds_.begin(), c_.shapeEnds_.end(), at);
    }

    // Whether the text at `at` repeats the candidate: "xDxD".
    bool repeatsAt(std::size_t at) const {
        return at + length() <= text_.size() &&
               text_.substr(at, length()) == text_.substr(begin_, length());
    }

    // A chunk is a stretch between spaces. The one before the candidate's chunk and the one
    // after it, within the line: [begin, end) of their tokens, empty when there is none.
    Span chunkBefore() const {
        if (first_ >= tokens_.size()) {
            return {0, 0};
        }
        std::size_t t = first_;
        for (std::size_t steps = 0; t > 0 && !tokens_[t].spaceBefore && steps < kTokenReach;
             ++steps) {
            --t;  // back to the start of the candidate's own chunk
        }
        if (t == 0 || !tokens_[t].spaceBefore) {
            return {0, 0};
        }
        const std::size_t lastOf = t - 1;
        if (isChatMark(tokens_[lastOf].kind)) {
            return {0, 0};  // the line's text begins here
        }
        std::size_t firstOf = lastOf;
        while (firstOf > 0 && !tokens_[firstOf].spaceBefore && lastOf - firstOf < kTokenReach) {
            --firstOf;
        }
        if (tokens_[firstOf].begin < lineBegin_) {
            return {0, 0};
        }
        return {tokens_[firstOf].begin, tokens_[lastOf].end};
    }
    Span chunkAfter() const {
        std::size_t t = last_;
        std::size_t steps = 0;
        while (t < tokens_.size() && (!tokens_[t].spaceBefore || tokens_[t].begin < end_) &&
               steps++ < kTokenReach) {
            ++t;
        }
        if (t >= tokens_.size() || !tokens_[t].spaceBefore || tokens_[t].begin >= lineEnd_) {
            return {0, 0};
        }
        std::size_t u = t + 1;
        while (u < tokens_.size() && !tokens_[u].spaceBefore && u - t < kTokenReach) {
            ++u;
        }
        return {tokens_[t].begin, tokens_[u - 1].end};
    }
    std::u16string_view view(Span span) const {
        return text_.substr(span.begin, span.end - span.begin);
    }

    // The candidate begins or ends with a letter or digit inside a word or number: "korzystać",
    // "kod:", "USD:PLN", "(Linux)", "3:0", "eth0:0"; its own repetition aside, "xDxD". One letter
    // after a dot inside a word is an extension, "file.c:"; "=" glued to a word assigns, "x=3".
    bool cutsWord() const {
        const auto wordLike = [](const Token& token) {
            return token.kind == TokenKind::Word || token.kind == TokenKind::Number;
        };
        // Only a word repeats an emoticon; a number's parts are the number's: "04:00:00".
        const auto repeated = [&](const Token& token, std::size_t at) {
            return token.kind == TokenKind::Word && repeatsAt(at);
        };
        if (first_ < tokens_.size() && wordLike(tokens_[first_]) &&
            tokens_[first_].begin < begin_ &&
            !(begin_ >= length() && repeated(tokens_[first_], begin_ - length()))) {
            return true;
        }
        if (last_ < tokens_.size() && wordLike(tokens_[last_]) && tokens_[last_].begin < end_ &&
            !repeated(tokens_[last_], end_)) {
            return true;
        }
        const char16_t first = at(begin_);
        if ((first == u':' || first == u';') && isDigit(before()) && isDigit(at(begin_ + 1))) {
            return true;  // a digit on either side of a colon: "eth0:0", "kworker/u16:0"
        }
        if (isAsciiAlnum(first) && !isAsciiAlnum(at(begin_ + 1)) && before() == u'.' &&
            begin_ >= 2 && isWordUnit(at(begin_ - 2))) {
            return true;
        }
        return first == u'=' && isWordUnit(before());
    }

    // Letters that spell a word of the language are that word among other words: "to owo o+x"
    // (reading_words.h); "owo" alone on its line and "OwO" are faces.
    bool languageWord() const {
        const auto& words = reading_words::kWordsNotFaces;  // as written: "OwO" is a face
        const bool alone = chunkBefore().end == 0 && chunkAfter().end == 0;
        return !alone &&
               std::find(words.begin(), words.end(), text_.substr(begin_, length())) != words.end();
    }

    // Capital letters are a name or an abbreviation, not a face, after a capitalised word that
    // does not begin the sentence ("Windows XP", "Street Fighter DX") or where the sentence goes
    // on after them ("Po co ci XP w 2024?", "pod XP (SP3)"); "haha XP" ends a remark. "XD" is
    // the laugh written after anything.
    bool productName() const {
        if (length() < 2 || !std::all_of(text_.begin() + static_cast<std::ptrdiff_t>(begin_),
                                         text_.begin() + static_cast<std::ptrdiff_t>(end_),
                                         [](char16_t u) { return isAsciiUpper(plainForm(u)); })) {
            return false;
        }
        if (at(begin_) == u'X' &&
            std::all_of(text_.begin() + static_cast<std::ptrdiff_t>(begin_ + 1),
                        text_.begin() + static_cast<std::ptrdiff_t>(end_),
                        [](char16_t u) { return plainForm(u) == u'D'; })) {
            return false;
        }
        std::size_t next = end_;
        while (next < lineEnd_ && isSpace(at(next))) {
            ++next;
        }
        if (next < lineEnd_ && !isSentenceEnd(at(next)) && !shapeStartsAt(next)) {
            return true;
        }
        const Span word = chunkBefore();
        if (word.end == word.begin || word.end - word.begin < 2 || !isAsciiUpper(at(word.begin)) ||
            !(at(word.begin + 1) >= u'a' && at(word.begin + 1) <= u'z') ||
            word.begin <= lineBegin_) {
            return false;
        }
        std::size_t k = word.begin;
        while (k > lineBegin_ && isSpace(at(k - 1))) {
            --k;
        }
        return k > lineBegin_ && !isSentenceEnd(at(k - 1)) && at(k - 1) != u':' &&
               at(k - 1) != u'>';
    }

    // Glued into a run of code symbols, "$=;", "<>/?:|", or glued on both sides to what is no
    // emoticon, "!!:s^a", "<host>:<dir>". An emoticon beside it is no code: ":)<3", ":P:P".
    bool codeSymbols() const {
        const std::size_t t = first_;
        const bool afterMarks = t > 0 && t - 1 < tokens_.size() && tokens_[t - 1].end == begin_ &&
                                hidesText(tokens_[t - 1].kind);
        const char16_t b = afterMarks ? u'\0' : before();
        const char16_t bb = afterMarks || begin_ < lineBegin_ + 2 ? u'\0' : at(begin_ - 2);
        const bool emoticonBefore = shapeEndsAt(begin_);
        if (!emoticonBefore && (isCodeSymbol(b) || (b != u'\0' && !isSpace(b) && !isWordUnit(b) &&
                                                    isCodeSymbol(bb)))) {
            return true;
        }
        const char16_t a = after();
        const bool gluedBefore = b != u'\0' && !isSpace(b);
        if (!(isWordUnit(a) || a == u':' || (gluedBefore && isCodeSymbol(a)))) {
            return false;
        }
        return !shapeStartsAt(end_);
    }

    // Brackets and quotes the text pairs (text_lexer.h): one opened right after a word,
    // "sygnał(y)"; one the candidate opens or closes that belongs to the text, "(:P)" read as
    // ":P", "(patrz wyżej):", "X(7)", "(super :))" read as ":)"; a closing one at its end is a
    // remark's end only for a face of eyes apart from the word before it and the bracket's
    // start: "(tak :)" is read, "(Bobby, 8)", "passwd(8)", "(:)" and "\"Hasło:\"" are not.
    bool brackets() const {
        const char16_t first = at(begin_);
        if (isOpener(first) && isWordUnit(before())) {
            return true;
        }
        if (before() == u'`' && after() == u'\'') {
            return true;
        }
        for (std::size_t k = begin_; k < end_; ++k) {
            const std::size_t partner = lexed_.partnerOf(k);
            if (partner == LexedText::kNone || (partner >= begin_ && partner < end_)) {
                continue;
            }
            if (partner > k) {  // opened here, closed later
                if (k == begin_ || k + 1 < end_) {
                    return true;
                }
                const auto between = text_.substr(end_, partner - end_);
                if (std::none_of(between.begin(), between.end(),
                                 [](char16_t u) { return isSpace(plainForm(u)); })) {
                    return true;  // one word in brackets: X(7), =[]
                }
                continue;
            }
            if (k + 1 < end_ || !closesRemark(partner)) {
                return true;
            }
        }
        return false;
    }

    bool closesRemark(std::size_t opener) const {
        if (!isCloser(at(end_ - 1)) || isWordUnit(before()) || length() < 2) {
            return false;
        }
        const char16_t face = at(end_ - 2);
        if (std::u16string_view(u":;-'^").find(face) == std::u16string_view::npos) {
            return false;
        }
        const auto inside = text_.substr(opener + 1, begin_ - opener - 1);
        return std::any_of(inside.begin(), inside.end(),
                           [](char16_t u) { return isSpace(plainForm(u)); });
    }

    // Emoticons that look like notation: brackets only ("{}", "[]"), one character in brackets
    // ("(y)", "[*]", "(L)"), a letter and a colon ("C:", "D:", "c:"), ":s".
    bool looksLikeNotation() const {
        const auto v = text_.substr(begin_, length());
        const bool bracketsOnly = std::all_of(v.begin(), v.end(), [](char16_t u) {
            return isOpener(plainForm(u)) || isCloser(plainForm(u));
        });
        const bool oneInBrackets = length() == 3 && isOpener(at(begin_)) &&
                                   isCloser(at(end_ - 1)) && !isSpace(at(begin_ + 1));
        const bool letterColon =
            length() == 2 && isAsciiLetter(at(begin_)) && at(begin_ + 1) == u':';
        const bool colonS = length() == 2 && at(begin_) == u':' && (at(begin_ + 1) | 0x20) == u's';
        return bracketsOnly || oneInBrackets || letterColon || colonS;
    }

    // Those count only standing apart as a remark: apart from words (another emoticon may be
    // glued), and at a line's or sentence's start or end or beside another emoticon; not as a
    // label's value ("również: C:"), after a drive word ("Format C:") or a word that names
    // brackets ("nawiasy klamrowe {}"), as a marker at a line's start ("[*] opcja"), or as a
    // label opening a sentence before a capital ("Steele. C: A Reference Manual").
    bool notationLike() const {
        if (isAsciiUpper(at(begin_)) && at(begin_ + 1) == u':' &&
            wordsBeforeBegin(reading_words::kDriveStems)) {
            return true;  // "stacją dyskietek B:)" is the drive B: and a bracket
        }
        if (!looksLikeNotation()) {
            return false;
        }
        const char16_t b = before();
        const char16_t a = after();
        const bool apartBefore = b == u'\0' || isSpace(b) || shapeEndsAt(begin_);
        const bool apartAfter = a == u'\0' || isSpace(a) || isSentenceEnd(a) || shapeStartsAt(end_);
        if (!apartBefore || !apartAfter) {
            return true;
        }
        const bool letterColon = isAsciiLetter(at(begin_)) && at(begin_ + 1) == u':';
        std::size_t next = end_;
        while (next < lineEnd_ && isSpace(at(next))) {
            ++next;
        }
        std::size_t previous = begin_;
        while (previous > lineBegin_ && isSpace(at(previous - 1))) {
            --previous;
        }
        const bool startsLine = previous == lineBegin_ || isHiddenBefore(previous);
        const bool endsLine = next == lineEnd_ || (next == end_ && isSentenceEnd(a));
        const bool startsSentence = previous > lineBegin_ && isSentenceEnd(at(previous - 1));
        const bool besideEmoticon = shapeStartsAt(next) || shapeEndsAt(previous);
        const bool bracketForm = isOpener(at(begin_)) || isCloser(at(begin_));
        if (bracketForm && !startsLine && !endsLine && !startsSentence && !besideEmoticon) {
            return true;
        }
        const Span chunk = chunkBefore();
        const auto word = view(chunk);
        if (!word.empty() && word.back() == u':' && !shapeStartsAt(chunk.begin)) {
            return true;
        }
        if (!isAsciiAlnum(at(begin_ + 1)) && wordsBeforeBegin(reading_words::kBracketStems)) {
            return true;
        }
        const bool hasLetter = std::any_of(text_.begin() + static_cast<std::ptrdiff_t>(begin_),
                                           text_.begin() + static_cast<std::ptrdiff_t>(end_),
                                           [](char16_t u) { return isAsciiLetter(plainForm(u)); });
        if (startsLine && !hasLetter && next < lineEnd_ && !shapeStartsAt(next)) {
            return true;  // a marker: "[*] opcja", "[] zadanie"
        }
        if (letterColon && startsSentence && next == end_ + 1 && isAsciiUpper(at(next))) {
            return true;
        }
        return false;
    }

    static bool isChatMark(TokenKind kind) {
        return kind == TokenKind::Nickname || kind == TokenKind::QuoteMarks ||
               kind == TokenKind::TimeStamp;
    }

    // Whether a chat line's time stamp, nickname or quoting marks end at `at`: its text begins.
    bool isHiddenBefore(std::size_t at) const {
        const std::size_t t = lexed_.tokenAt(at - 1);
        return t != LexedText::kNone && tokens_[t].end == at && isChatMark(tokens_[t].kind);
    }

    // One of the two words before the candidate begins with one of `stems`.
    template <std::size_t N>
    bool wordsBeforeBegin(const std::array<std::u16string_view, N>& stems) const {
        std::size_t t = first_;
        for (int words = 0; words < 2 && t > 0;) {
            --t;
            const Token& token = tokens_[t];
            if (token.end <= lineBegin_) {
                return false;
            }
            if (token.kind != TokenKind::Word) {
                continue;
            }
            if (reading_words::beginsWithStem(text_.substr(token.begin, token.end - token.begin),
                                              stems)) {
                return true;
            }
            ++words;
        }
        return false;
    }

    // The chunk beside it is notation: a placeholder or brace ("[plik]", "{"), or symbols that
    // are no emoticon and no sentence punctuation ("=+", "=-,"), also past a conjunction ("^^ i
    // ,,"); or it is an option's value with a letter or digit ("-display :0", "-t c:"), or an
    // example cited in brackets ("(np. :-)"; "czyli np. ;) tak" is a remark).
    bool nextToNotation() const {
        Span chunk = chunkAfter();
        for (int step = 0; step < 2 && chunk.end > chunk.begin; ++step) {
            if (isNotation(chunk)) {
                return true;
            }
            if (!isConjunction(chunk)) {
                break;
            }
            chunk = chunkAfterSpan(chunk);
        }
        chunk = chunkBefore();
        const auto word = view(chunk);
        if (word.starts_with(u"(") &&
            std::any_of(reading_words::kExampleAbbreviations.begin(),
                        reading_words::kExampleAbbreviations.end(),
                        [&](std::u16string_view example) { return word.ends_with(example); })) {
            return true;  // an example cited in brackets: "(np. :-) bash sprawdza"
        }
        if (word.size() >= 2 && word[0] == u'-' && isAsciiLetter(at(chunk.end - 1)) &&
            std::any_of(text_.begin() + static_cast<std::ptrdiff_t>(begin_),
                        text_.begin() + static_cast<std::ptrdiff_t>(end_),
                        [](char16_t u) { return isAsciiAlnum(plainForm(u)); })) {
            return true;
        }
        for (int step = 0; step < 2 && chunk.end > chunk.begin; ++step) {
            if (isNotation(chunk)) {
                return true;
            }
            if (!isConjunction(chunk)) {
                break;
            }
            chunk = chunkBeforeSpan(chunk);
        }
        return false;
    }

    Span chunkAfterSpan(Span span) const {
        std::size_t k = span.end;
        while (k < lineEnd_ && isSpace(at(k))) {
            ++k;
        }
        std::size_t e = k;
        while (e < lineEnd_ && !isSpace(at(e)) && e - k < kMarkerReach) {
            ++e;
        }
        return {k, e};
    }
    Span chunkBeforeSpan(Span span) const {
        std::size_t k = span.begin;
        while (k > lineBegin_ && isSpace(at(k - 1))) {
            --k;
        }
        std::size_t b = k;
        while (b > lineBegin_ && !isSpace(at(b - 1)) && k - b < kMarkerReach) {
            --b;
        }
        return {b, k};
    }

    bool isNotation(Span chunk) const {
        const char16_t first = at(chunk.begin);
        if (first == u'[' || first == u'{') {
            return !shapeStartsAt(chunk.begin);
        }
        bool symbols = true;
        bool sentenceMarks = true;
        for (std::size_t k = chunk.begin; k < chunk.end && symbols; ++k) {
            const char16_t u = at(k);
            symbols = !isWordUnit(u) && u < 0x2000 && !(u >= 0xD800 && u <= 0xDFFF);
            sentenceMarks = sentenceMarks && isSentenceEnd(u);
        }
        const auto token = view(chunk);
        const bool oneMark = token.size() == 1 && std::u16string_view(u",:;-\"'").find(first) !=
                                                      std::u16string_view::npos;
        const bool dash = token.find_first_not_of(u'-') == std::u16string_view::npos;
        const bool arrow = token.size() >= 2 &&
                           token.find_first_not_of(u"-=<>") == std::u16string_view::npos &&
                           token.find_first_of(u"<>") != std::u16string_view::npos;
        return symbols && !sentenceMarks && !oneMark && !dash && !arrow &&
               !shapeStartsAt(chunk.begin);
    }

    bool isConjunction(Span chunk) const {
        const auto word = view(chunk);
        return (word.size() == 1 &&
                (isAsciiLetter(word[0]) || word[0] == u',' || word[0] == u'-')) ||
               reading_words::isOneOf(word, reading_words::kConjunctions);
    }

    // Near it on the line stands apart a token of its shape (letters for any letter) that is no
    // emoticon: a list of commands or labels, "polecenia :n i :p", "D: sizeof lub L: sizeof",
    // "(W) lub (N)". Asked of ":" and a letter, a letter and ":", a letter in brackets.
    bool sameShape() const {
        const bool colonLetter =
            length() == 2 && at(begin_) == u':' && isAsciiLetter(at(begin_ + 1));
        const bool letterColon =
            length() == 2 && isAsciiLetter(at(begin_)) && at(begin_ + 1) == u':';
        const bool letterInBrackets = length() == 3 && at(begin_) == u'(' && at(end_ - 1) == u')' &&
                                      isAsciiLetter(at(begin_ + 1));
        if (!colonLetter && !letterColon && !letterInBrackets) {
            return false;
        }
        const auto sameShapeAt = [&](std::size_t k) {
            if (k + length() > lineEnd_ || (k > lineBegin_ && !isSpace(at(k - 1))) ||
                (k + length() < lineEnd_ && !isSpace(at(k + length())) &&
                 at(k + length()) != u'.' && at(k + length()) != u',')) {
                return false;
            }
            for (std::size_t i = 0; i < length(); ++i) {
                const char16_t mine = at(begin_ + i);
                const char16_t theirs = at(k + i);
                if (isAsciiLetter(mine) ? !isAsciiLetter(theirs) : mine != theirs) {
                    return false;
                }
            }
            return !shapeStartsAt(k);
        };
        const std::size_t from =
            begin_ > lineBegin_ + kShapeReach ? begin_ - kShapeReach : lineBegin_;
        const std::size_t to = std::min(lineEnd_, end_ + kShapeReach);
        for (std::size_t k = from; k < to; ++k) {
            if (k != begin_ && sameShapeAt(k)) {
                return true;
            }
        }
        return false;
    }

    // Markers of a list or a table: "8)" after "7)", "*) przypis" at a line's start, a term of a
    // definition list before a gap (":o  stare", "^^      Zakotwicza": two spaces after letters
    // or digits, three or a tab after symbols), letters and digits after two numbers
    // ("330  216  D8").
    bool listMarker() const {
        std::size_t previous = begin_;
        while (previous > lineBegin_ && isSpace(at(previous - 1))) {
            --previous;
        }
        const bool lineStart = previous == lineBegin_;
        const auto v = text_.substr(begin_, length());
        const bool alnum =
            std::any_of(v.begin(), v.end(), [](char16_t u) { return isAsciiAlnum(plainForm(u)); });
        std::size_t spaces = 0;
        bool tab = false;
        while (end_ + spaces < lineEnd_ && isSpace(at(end_ + spaces))) {
            tab = tab || at(end_ + spaces) == u'\t';
            ++spaces;
        }
        const bool textAfter = end_ + spaces < lineEnd_;
        if (lineStart && textAfter && ((alnum && spaces >= 2) || spaces >= 3 || tab)) {
            return true;  // ":o      stare wiadomości", "^^        Zakotwicza"; ":)  dzięki" is
                          // read
        }
        if (lineStart && length() == 2 && at(begin_) == u'*' && at(begin_ + 1) == u')' &&
            end_ + 1 < lineEnd_ && at(end_) == u' ' && !isSpace(at(end_ + 1))) {
            return true;
        }
        if (std::all_of(v.begin(), v.end(),
                        [](char16_t u) { return isAsciiAlnum(plainForm(u)); }) &&
            first_ >= 2) {
            const Token& one = tokens_[first_ - 1];
            const Token& two = tokens_[first_ - 2];
            if (one.kind == TokenKind::Number && two.kind == TokenKind::Number &&
                one.begin >= lineBegin_ && two.begin >= lineBegin_ && tokens_[first_].spaceBefore &&
                one.spaceBefore) {
                return true;
            }
        }
        const char16_t marker = at(begin_);
        if (length() != 2 || at(begin_ + 1) != u')' || !isAsciiAlnum(marker) || marker == u'0' ||
            marker == u'a' || marker == u'A' || (begin_ > 0 && !isSpace(at(begin_ - 1))) ||
            (end_ < text_.size() && !isSpace(at(end_)))) {
            return false;
        }
        const char16_t previousMarker = static_cast<char16_t>(marker - 1);
        for (std::size_t k = begin_; k >= 2 && begin_ - k < kMarkerReach; --k) {
            if (at(k - 2) == previousMarker && at(k - 1) == u')' &&
                (k == 2 || isSpace(at(k - 3))) && isSpace(at(k))) {
                return true;
            }
        }
        return false;
    }

    const EmoticonClassifier& c_;
    const LexedText& lexed_;
    std::u16string_view text_;
    const std::vector<Token>& tokens_;
    std::size_t begin_;
    std::size_t end_;
    std::size_t lineBegin_;
    std::size_t lineEnd_;
    std::size_t first_;  // the first token that ends after begin
    std::size_t last_;   // the first token that ends after end
};

EmoticonClassifier::EmoticonClassifier(const LexedText& lexed, std::vector<Span> shapes,
                                       Rules rules)
    : lexed_(lexed), shapes_(std::move(shapes)), rules_(rules) {
    shapeEnds_.reserve(shapes_.size());
    for (const Span& shape : shapes_) {
        shapeEnds_.push_back(shape.end);
    }
    std::sort(shapeEnds_.begin(), shapeEnds_.end());
}

bool EmoticonClassifier::standsAsEmoticon(std::size_t begin, std::size_t end, bool emoji) const {
    const Judgement judgement(*this, begin, end);
    if (emoji) {
        return !(rules_[kInsideToken] && judgement.insideToken(true));
    }
    for (std::size_t rule = 0; rule < kRuleCount; ++rule) {
        if (rules_[rule] && judgement.rejectedBy(static_cast<Rule>(rule))) {
            return false;
        }
    }
    return true;
}

std::size_t EmoticonClassifier::hiddenUntil(std::size_t position) const {
    const std::size_t t = lexed_.tokenAt(position);
    if (t == LexedText::kNone || !hidesText(lexed_.tokens()[t].kind) || !rules_[kInsideToken]) {
        return position;
    }
    return lexed_.tokens()[t].end;
}

}  // namespace grymka
