#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/dictionary/search/text_lexer.h"

namespace grymka {

// Whether an emoticon that EmoticonFinder matched in a text stands there as one: a pure function
// of the tokens (text_lexer.h) it covers and those beside it, asked in any order.
//
// The boundary policy. An emoticon of symbols may be glued to a word, as Polish chats write
// "dzięki:)"; one that begins or ends with a letter or digit must be its own word on that side
// ("xD", "8)" and "orz" alone, not in "USD:PLN", "passwd(8)", "korzystać"), its own repetition
// aside ("xDxD"). Nothing inside a link, a path, a number, notation or a chat line's time stamp,
// nickname and quoting marks is read. An emoticon that looks like notation ({}, [], [*], (y),
// C:, D:, c:, :s) counts only where it stands apart as a remark: at a line's or a sentence's
// start or end, or beside another emoticon. Emoji are read anywhere but in links and paths.
//
// Then the rules, each a named predicate that a test may switch off; a candidate that any rule
// rejects is not read:
//
// rule             not read                                  still read
// ---------------  ----------------------------------------  --------------------------------
// inside_token     12:30  3:2  https://x.pl/a:/b  C:\Dane     o 12 :3   10:)  kot:3
//                  :s/kot/pies/g  format:xxx  --suffix=PLIK   www.x.pl :P   <ola> :)
//                  x=3  a:x:0:0  mask:0 flags:1  > > >:) as :)  > Ala pisze + >:) tak as :)
// cuts_word        korzystać  kod:  USD:PLN  (Linux)  file.c:  xDDD  xDxD  hehe;P  dzięki:)
//                  04:00:00  eth0:0
// product_name     Windows XP  Po co ci XP w domu?            Jadę do Gdańska XD  haha XP
// language_word    to owo o+x                                 OwO  uwu
// code_symbols     $=;  <>/?:|  !!:s^a  <host>:<dir>            :)<3  :):)  :P:P  ok:).
// brackets         sygnał(y)  (patrz wyżej):  X(7)  (:P) as :P  (tak :)  (super :)) as :)
//                  passwd(8)  (Bobby, 8)  "Hasło:"  `:s'       <ewa> no to super :))
// notation_like    Format C:  nawiasy klamrowe {}  to {}, a   przytulam {}  (y)(y)  D: c: ok
//                  również: C:  [*] opcja  rozmiar (L),       (y) dzięki  to trudne :s
// next_to_notation :e [plik]  =+, =-, =*  -display :0  -t c:   tak :) -> jasne  :) -- no
//                  (np. :-) bash sprawdza                     czyli np. ;) tak
// same_shape       polecenia :n i :p  D: sizeof lub L: sizeof  haha :p
// list_marker      7) siódmy 8) ósmy  *) przypis  :o  stare    spoko 8) jedziemy  :)  dzięki
//                  ^^     Zakotwicza  330  216  D8
class EmoticonClassifier {
public:
    enum Rule : std::uint8_t {
        kInsideToken,
        kCutsWord,
        kProductName,
        kLanguageWord,
        kCodeSymbols,
        kBrackets,
        kNotationLike,
        kNextToNotation,
        kSameShape,
        kListMarker,
        kRuleCount
    };
    // The rules switched on: all by default.
    using Rules = std::bitset<kRuleCount>;
    static Rules allRules() { return Rules().set(); }
    static std::string_view ruleName(Rule rule);

    // A stretch of the text: `end` is one past its last unit.
    struct Span {
        std::size_t begin;
        std::size_t end;
    };

    // `shapes`: where an emoticon of the dictionary is written, whatever stands around it (the
    // longest at each place it starts), in order of where they begin.
    EmoticonClassifier(const LexedText& lexed, std::vector<Span> shapes, Rules rules = allRules());

    // Whether [begin, end) stands as an emoticon; `emoji` when it reads as an emoji.
    bool standsAsEmoticon(std::size_t begin, std::size_t end, bool emoji) const;

    // Where the text hidden from reading at `position` ends (a link, a path, notation, a chat
    // line's time stamp, nickname or quoting marks), or `position` when it is not hidden.
    std::size_t hiddenUntil(std::size_t position) const;

private:
    class Judgement;

    const LexedText& lexed_;
    std::vector<Span> shapes_;            // by begin
    std::vector<std::size_t> shapeEnds_;  // their ends, in order
    Rules rules_;
};

}  // namespace grymka
