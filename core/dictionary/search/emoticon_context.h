#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace grymka {

// Whether an emoticon that EmoticonFinder matched in a text stands there as an emoticon: what
// stands around it decides. The kinds of context, each with texts where the emoticon is not read
// and texts where it still is ([marked]):
//
// kind                not read                                     still read
// ------------------  -------------------------------------------  ------------------------------
// numbers and times   12:30  8:00-16:00  01:42:29  3:2  1:0  16:9   o 12 [:3]  10[:)]  kot[:3]
//                     E-52:0  2^5  GG:MM:SS  mask:0 flags:1
//                     330  216  D8  (a table)
// links and paths     https://x.pl/a:/b  www.x.pl/:P  ala@x.pl     https://x.pl [:)]  [\o/]
//                     C:\Dane  D:/Kopie  ~/.config  /usr/bin  ./a
// words               korzystać  kod:  USD:PLN  (Linux)  xdigit     [xDDD]  [xD][xD]  hehe[;P]
//                     -D:  file.c:  --suffix=PLIK  x=3  Windows XP  "[xD]"  [xD]!  Serio [XD]
// code and notation   !!:s^a  ${a[*]}  <host>:<dir>  <>/?:|  $=;   dzięki[:)]  [:)][<3]  [:)].
//                     :e [plik]  (n) {  =+, =-, =*  ^^ i ,,  :0 #  [:)] -> tak  [:)] -- jasne
//                     -display :0  (np. :-)
// brackets, quotes    (:P) as :P  passwd(8)  (Bobby, 8)  (C-x *)   (tak [:)]  (super [:)])
//                     (patrz wyżej):  napisał(a):  sygnał(y)  X(7)  [(y)] dzięki  ok [(y)]
//                     [:klasa:]  "To:"  to {}, a  rozmiar (L),      przytulam [{}]
// lists and labels    7) ... 8) ...  *) przypis  :o    stare       [8)] fajnie  spoko [8)]
//                     D: sizeof lub L: sizeof  również: C:         [D:] serio?  [c:] dzięki
//                     polecenia :n i :p  na dysku C:  w standardzie C:
// quoting, speakers   > >:) as :)  >:) in a quoted block            [>:(] nie
//                     [21:04] <orz> hej  (a nickname)              [21:04] <ola> [:)]
//
// The rules, kind by kind:
//   - numbers and times: a colon, semicolon, caret or "=" with a digit before it and a digit
//     after it (a minus sign may come between); a colon or semicolon after a word that follows
//     another such separator (fields); a colon between a word and a number where the line holds
//     another such field; letters and digits after two numbers (a table);
//   - links and paths, up to the next space or emoji: scheme://..., www...., an e-mail address,
//     host.domain:/..., C:\ or D:/..., \\server\..., and at the start of a word or after "="
//     ~/..., ./..., ../..., /usr...;
//   - words: an emoticon beginning with a letter or digit glued to a word or a number before it
//     (unless that is its own repetition), or to an option's dash ("-D:"), or one letter after
//     "word." ("file.c:"); ending with one glued to a word after it; beginning with "=" glued to
//     a word (an assignment); capital letters only after a capitalised word that does not begin
//     the sentence (a name);
//   - code and notation: glued after a code symbol (^ $ = / \ { } < > @ # % & * + | ~ `) or after
//     a symbol that follows one; glued to something before it and followed by a letter, digit,
//     ":" or code symbol that starts no emoticon; next to a token that is notation (a
//     placeholder [flags] or brace {, symbols that are neither an emoticon, sentence punctuation,
//     a dash nor an arrow), also past "i", "lub", "or", one letter or one comma; with a letter or
//     digit after a command-line option (its value); after "np." (a cited example);
//   - brackets and quotes: an opening bracket right after a word ("sygnał(y)"); between ` and '
//     (quoted notation); an opening bracket it leaves open that the text closes later ("(:P)",
//     "X(7)"); a closing bracket at its start closing one opened before ("(patrz wyżej):"); a
//     closing bracket or quote at its end closing one opened before, unless it is a smiley of
//     ":" or ";" (nose or tear between) set apart from the word before it ("(tak :)"); and then
//     "))" gives the last bracket back to the remark ("(super :))" reads ":)"); empty brackets
//     ({} []) and a letter in brackets ((y) (L)) only at the start or end of a line or sentence
//     or beside another emoticon;
//   - lists and labels: "8)" after "7)" within reach; "*)" at a line's start before text; a
//     term at a line's start followed by two spaces and text; one letter and a colon near
//     another of that shape that is no emoticon, after a label's colon, at a sentence's start
//     before a capital, or after dysk, partycja, napęd, stacja, wolumin, standard or język;
//     ":" and a letter near another such command that is no emoticon;
//   - quoting and speakers: ">" marks at a line's start followed by a space or ">", or in a
//     block of quoted lines, and a nickname "<nick>" at a line's start, after a time stamp.
// Lines of a pasted text are read together: a bracket may close on the next line of a
// paragraph, a quoted block is one block. Emoji are read anywhere, glued or not: only a link or
// a path hides them.
class EmoticonContext {
public:
    // Whether a dictionary emoticon is written at a position, whatever stands around it.
    using EmoticonTest = std::function<bool(std::size_t position)>;

    EmoticonContext(std::u16string_view text, EmoticonTest emoticonAt);

    // The end of the stretch at `position` that is no prose (a link, an address, a path,
    // quoting marks, a time stamp and a nickname), or `position` when none is there. Positions
    // asked about never go back.
    std::size_t skip(std::size_t position) {
        // Inline: the search asks at every character, and most are far from any such stretch.
        if (nextSpan_ == notProse_.size() || position < notProse_[nextSpan_].begin) {
            return position;
        }
        return skipSpan(position);
    }

    // The search passed over text[position] without finding an emoticon there.
    void passOver(std::size_t position) {
        // Inline: only line breaks, brackets and quotes change anything.
        switch (text_[position]) {
            case u'\n':
            case u'\r':
            case u'"':
            case u'(':
            case u')':
            case u'[':
            case u']':
            case u'{':
            case u'}':
                passOverMark(position);
                break;
            default:
                break;
        }
    }

    // Whether the text [begin, end) stands as an emoticon where it is; `emoji` when the entry it
    // reads as is an emoji. Asked for positions at or after the last passed over.
    bool standsAsEmoticon(std::size_t begin, std::size_t end, bool emoji) const;

private:
    struct Span {
        std::size_t begin;
        std::size_t end;
    };
    std::size_t skipSpan(std::size_t position);
    void passOverMark(std::size_t position);
    void findNotProse();
    std::size_t markLineStart(std::size_t i, bool& previousLineQuoted);
    std::size_t markLink(std::size_t i);
    char16_t plainAt(std::size_t i) const;
    bool blankLineAfter(std::size_t at) const;
    bool repeats(std::size_t begin, std::size_t end, std::size_t at) const;
    bool inNumber(std::size_t begin, std::size_t end) const;
    bool joinsWord(std::size_t begin, std::size_t end) const;
    bool gluedIntoToken(std::size_t begin, std::size_t end) const;
    bool nextToNotation(std::size_t begin, std::size_t end) const;
    bool bracketsSayText(std::size_t begin, std::size_t end) const;
    bool isListMarker(std::size_t begin, std::size_t end) const;
    bool isName(std::size_t begin, std::size_t end) const;
    bool isDrive(std::size_t begin) const;
    bool hasOtherField(std::size_t colon) const;
    bool hasSameShape(std::size_t begin, std::size_t end) const;
    std::u16string_view wordBefore(std::size_t end) const;
    std::size_t pastSpacesBack(std::size_t at) const;

    std::u16string_view text_;
    EmoticonTest emoticonAt_;
    std::vector<Span> notProse_;  // what is no prose, in order
    std::size_t nextSpan_ = 0;
    // What the search passed over on this line: where it starts, the round, square and curly
    // brackets opened and not closed yet, and whether a quote is open.
    std::size_t lineStart_ = 0;
    std::array<int, 3> open_{};
    bool quoteOpen_ = false;
};

}  // namespace grymka
