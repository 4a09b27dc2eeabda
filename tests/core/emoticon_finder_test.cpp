/*
 * Tests EmoticonFinder::explain. It reads a UTF-16 text against a dictionary and returns
 * Occurrences, each with an offset and length in UTF-16 units, a 1-based slot in the order the
 * entries were listed, and whether the text matched that entry exactly or as a variant.
 * Dictionaries come from loadDictionary, given "emoticon##description" lines inline or the shipped
 * dictionary's bytes. The Explain suites cover emoji sequences and emoticon variants. The Context
 * and Rules suites check which pieces are read at all, given what surrounds them. The last tests
 * cover firstAppearances, and check that every emoticon of the shipped dictionary reads as its
 * first entry.
 */
#include "core/dictionary/search/emoticon_finder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/loaded_dictionary.h"

namespace grymka {

// Prints an occurrence as {offset, length, slot N, exact|variant}, so a failed ElementsAreArray
// shows which field differs.
void PrintTo(const Occurrence& o, std::ostream* os) {
    *os << "{" << o.offset << ", " << o.length << ", slot " << o.slot
        << (o.exact ? ", exact}" : ", variant}");
}

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// dictionary is the text handed to loadDictionary. expected lists the occurrences in text order,
// and an empty list means nothing may be found.
struct ExplainCase {
    const char* name;
    const char* dictionary;
    std::u16string_view text;
    std::vector<Occurrence> expected;
};

void PrintTo(const ExplainCase& c, std::ostream* os) {
    *os << c.name;
}

class Explain : public ::testing::TestWithParam<ExplainCase> {};

TEST_P(Explain, FindsTheEmoticonsInTheText) {
    const ExplainCase& c = GetParam();
    // Each case loads its own dictionary, so slots count from 1 in that case's entries.
    const auto dictionary = loadDictionary(c.dictionary);
    EmoticonFinder finder(*dictionary);
    EXPECT_THAT(finder.explain(c.text), ElementsAreArray(c.expected));
}

// The dictionary of the worked examples in emoticon_finder.h.
constexpr const char* kSmileys =
    ":-)##uśmiech\n:)##uśmiech bez nosa\n:-))##szeroki uśmiech\n>:-(##złość\n:-(##smutek\n"
    ";)##mrugnięcie\n:-)##drugi uśmiech\n";

// The emoji of the worked examples, in the forms dictionaries list them: fully qualified.
constexpr const char* kEmoji =
    "😂##śmiech\n❤️##serce\n👍##kciuk\n🤦‍♀️##kobieta z dłonią na twarzy\n"
    "👨‍👩‍👧##rodzina\n👨##mężczyzna\n🇵🇱##flaga: "
    "Polska\n1️⃣##jeden\n:)##uśmiech\n";

// Newer emoji whose parts are entries too: 🙂, ↔️ and 🙂‍↔️; 🏃, ♀️, ➡️ and
// 🏃‍♀️‍➡️.
constexpr const char* kJoinedEmoji =
    "🙂##uśmiech\n↔️##strzałka w lewo i w prawo\n🙂‍↔️##kręcenie głową\n"
    "🏃##biegacz\n♀️##kobieta\n➡️##w prawo\n🏃‍♀️‍➡️##biegaczka w prawo\n";

// HeadShakeWithoutItsSelector: U+1F642, a joiner and U+2194 take 2+1+1 = 4 units and read as slot
// 3, the head shake, as a variant. After the space at unit 4, U+1F642 at 5 is slot 1, exact.
// ToneAndDirection: 2+2+1+1+1+1+1+1 = 10 units read as slot 7, since the tone and the missing
// exact form make it a variant.
INSTANTIATE_TEST_SUITE_P(
    JoinedEmoji, Explain,
    ::testing::Values(ExplainCase{"HeadShakeIsOneEntry",
                                  kJoinedEmoji,
                                  u"\U0001F642\u200D\u2194\uFE0F",
                                  {{0, 5, 3, true}}},
                      ExplainCase{"HeadShakeWithoutItsSelector",
                                  kJoinedEmoji,
                                  u"\U0001F642\u200D\u2194 \U0001F642",
                                  {{0, 4, 3, false}, {5, 2, 1, true}}},
                      ExplainCase{"ToneAndDirection",
                                  kJoinedEmoji,
                                  u"\U0001F3C3\U0001F3FD\u200D\u2640\uFE0F\u200D\u27A1\uFE0F",
                                  {{0, 10, 7, false}}},
                      ExplainCase{"DirectionWithoutItsSelectors",
                                  kJoinedEmoji,
                                  u"\U0001F3C3\u200D\u2640\u200D\u27A1!",
                                  {{0, 6, 7, false}}}),
    [](const auto& info) { return info.param.name; });

// People holding hands and shaking hands, with their parts as entries too: 🤝, 🫱, 🫲, 👭,
// 👩.
constexpr const char* kPeople =
    "🤝##uścisk dłoni\n🫱##prawa dłoń\n🫲##lewa dłoń\n👭##dwie kobiety\n"
    "👩##kobieta\n";

// Two tones on a sequence that has no toneless form: Unicode lists it under one emoji.
INSTANTIATE_TEST_SUITE_P(
    TwoTones, Explain,
    ::testing::Values(ExplainCase{"HandshakeIsTheHandshake",
                                  kPeople,
                                  u"\U0001FAF1\U0001F3FB\u200D\U0001FAF2\U0001F3FC",
                                  {{0, 9, 1, false}}},
                      ExplainCase{
                          "WomenHoldingHandsAreTheWomen",
                          kPeople,
                          u"\U0001F469\U0001F3FB\u200D\U0001F91D\u200D\U0001F469\U0001F3FF!",
                          {{0, 12, 4, false}}},
                      // A woman, a handshake and a woman written apart stay three.
                      ExplainCase{"PartsApartStayParts",
                                  kPeople,
                                  u"\U0001F469 \U0001F91D \U0001F469",
                                  {{0, 2, 5, true}, {3, 2, 1, true}, {6, 2, 5, true}}},
                      ExplainCase{"NoBaseInTheDictionaryLeavesTheParts",
                                  "🫱##prawa dłoń\n🫲##lewa dłoń\n",
                                  u"\U0001FAF1\U0001F3FB\u200D\U0001FAF2\U0001F3FC",
                                  {{0, 4, 1, false}, {5, 4, 2, false}}}),
    [](const auto& info) { return info.param.name; });

// SelectorAdded: a bare U+2764 reads as slot 2, "❤️", as a variant. SkinToneReadAsTheBase: the
// thumb plus a tone, 4 units, reads as slot 3. In ChatMessage, "Hej " puts 😂 at 4, and " i " puts
// the bare heart at 9. RepeatedTonedEmojiKeepsItsLastTone: two toned thumbs are one 8-unit variant
// occurrence, like a repeated emoticon.
INSTANTIATE_TEST_SUITE_P(
    Emoji, Explain,
    ::testing::Values(
        ExplainCase{"SelectorAdded", kEmoji, u"\u2764", {{0, 1, 2, false}}},
        ExplainCase{"TextSelectorForEmojiSelector", kEmoji, u"\u2764\uFE0E", {{0, 2, 2, false}}},
        ExplainCase{
            "SelectorLeftOut", "\u2764##serce (tekst)\n", u"a \u2764\uFE0F b", {{2, 2, 1, false}}},
        ExplainCase{"FullyQualifiedIsExact", kEmoji, u"\u2764\uFE0F", {{0, 2, 2, true}}},
        ExplainCase{"SkinToneReadAsTheBase", kEmoji, u"\U0001F44D\U0001F3FD", {{0, 4, 3, false}}},
        ExplainCase{"SkinToneInsideASequence",
                    kEmoji,
                    u"\U0001F926\U0001F3FB\u200D\u2640\uFE0F",
                    {{0, 7, 4, false}}},
        ExplainCase{
            "SequenceWithoutItsSelector", kEmoji, u"\U0001F926\u200D\u2640", {{0, 4, 4, false}}},
        ExplainCase{"FamilyIsOneEntry",
                    kEmoji,
                    u"\U0001F468\u200D\U0001F469\u200D\U0001F467",
                    {{0, 8, 5, true}}},
        ExplainCase{"ManAloneIsTheMan", kEmoji, u"\U0001F468!", {{0, 2, 6, true}}},
        ExplainCase{"FlagsSideBySide",
                    kEmoji,
                    u"\U0001F1F5\U0001F1F1\U0001F1F5\U0001F1F1",
                    {{0, 4, 7, true}, {4, 4, 7, true}}},
        // Without pairing, "🇦🇵" + "🇱🇽" would be passed over one letter at a time and the
        // "🇵🇱" across the two flags read.
        ExplainCase{
            "UnknownFlagPassedOverWhole", kEmoji, u"\U0001F1E6\U0001F1F5\U0001F1F1\U0001F1FD", {}},
        ExplainCase{"KeycapWithAndWithoutSelector",
                    kEmoji,
                    u"1\uFE0F\u20E3 1\u20E3 1",
                    {{0, 3, 8, true}, {4, 2, 8, false}}},
        ExplainCase{"EmojiRightAfterAnEmoticon",
                    kEmoji,
                    u":)\U0001F602",
                    {{0, 2, 9, true}, {2, 2, 1, true}}},
        ExplainCase{"RunOfDifferentEmoji",
                    kEmoji,
                    u"\U0001F602\u2764\uFE0F\U0001F44D\U0001F3FF",
                    {{0, 2, 1, true}, {2, 2, 2, true}, {4, 4, 3, false}}},
        ExplainCase{"RepeatedTonedEmojiKeepsItsLastTone",
                    kEmoji,
                    u"\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD",
                    {{0, 8, 3, false}}},
        ExplainCase{"ToneOrSelectorAloneIsNothing", kEmoji, u"\U0001F3FD\uFE0F", {}},
        ExplainCase{"ChatMessage",
                    kEmoji,
                    u"Hej \U0001F602 i \u2764 oraz \u2764\uFE0F, \U0001F44D\U0001F3FD "
                    u"\U0001F926\U0001F3FB\u200D\u2640\uFE0F \U0001F1F5\U0001F1F1 :)",
                    {{4, 2, 1, true},
                     {9, 1, 2, false},
                     {16, 2, 2, true},
                     {20, 4, 3, false},
                     {25, 7, 4, false},
                     {33, 4, 7, true},
                     {38, 2, 9, true}}}),
    [](const auto& info) { return info.param.name; });

// With kSmileys: ":-)))" reads whole as slot 3, ":-))", as a variant of length 5. ">:-(:-(" reads
// slot 4 over units 0..3, then slot 5 at 4, because the longest match consumes its text. In
// MouthBetweenEyesStays, ";;" at 0 is nothing, ";-;" at 7 is exact, and ";-;;" at 15 is a 4-unit
// repeat. A duplicate emoticon always reads as its first slot, and the second is never reported.
INSTANTIATE_TEST_SUITE_P(
    Texts, Explain,
    ::testing::Values(
        // The worked examples.
        ExplainCase{"ExactInASentence", kSmileys, u"Hej :-) ok", {{4, 3, 1, true}}},
        ExplainCase{"BothFormsListedEachFindsItself", kSmileys, u"Hej :) ok", {{4, 2, 2, true}}},
        ExplainCase{"NoseAdded", kSmileys, u";-)", {{0, 3, 6, false}}},
        ExplainCase{"RepeatsGoToTheLongestListedForm", kSmileys, u":-)))", {{0, 5, 3, false}}},
        ExplainCase{"LongestWinsAndConsumesItsText",
                    kSmileys,
                    u">:-(:-(",
                    {{0, 4, 4, true}, {4, 3, 5, true}}},
        ExplainCase{
            "FullWidthPrefersTheFormWithTheSameNose", kSmileys, u"：－）", {{0, 3, 1, false}}},
        // Variants, where the dictionary holds one form only.
        ExplainCase{"NoseLeftOut", ":-(##smutek\n", u"ach :(", {{4, 2, 1, false}}},
        ExplainCase{"RepeatedLastCharacter", ":-)##uśmiech\n", u":-)))!", {{0, 5, 1, false}}},
        ExplainCase{"NoseAndRepeatsTogether", ":-)##uśmiech\n", u":)))", {{0, 4, 1, false}}},
        ExplainCase{"RepeatedEmojiIsOneCharacter",
                    "\xF0\x9F\x98\x80##radość\n",
                    u"\U0001F600\U0001F600\U0001F600",
                    {{0, 6, 1, false}}},
        ExplainCase{"ExactLongFormBeatsRepeatedShortOne",
                    ":-)##a\n:-)))##b\n",
                    u":-)))",
                    {{0, 5, 2, true}}},
        ExplainCase{"NoBreakSpaceAsSpace", "(^ ^)##radość\n", u"(^\u00A0^)", {{0, 5, 1, false}}},
        ExplainCase{
            "FullWidthShrug", "¯\\_(ツ)_/¯##nie wiem\n", u"￣\\＿(ツ)＿/￣", {{0, 9, 1, false}}},
        ExplainCase{"NoseMayEndTheEmoticon", ":-##dziwna mina\n", u"a :- b", {{2, 2, 1, true}}},
        ExplainCase{"LongerVariantBeatsShorterExactForm",
                    ":##dwukropek\n:-)##uśmiech\n",
                    u":)",
                    {{0, 2, 2, false}}},
        ExplainCase{"OnlyColonAndSemicolonHaveNoses", "8)##okulary\n", u"8-)", {}},
        // Between two eyes "-" is a mouth: ";;" is no ";-;".
        ExplainCase{"MouthBetweenEyesStays",
                    ";-;##płacz\n",
                    u";; raz ;-; dwa ;-;;",
                    {{7, 3, 1, true}, {15, 4, 1, false}}},
        // Duplicates, empty emoticons, case and odd texts.
        ExplainCase{"DuplicateReadsAsTheFirstEntry",
                    ":-)##pierwszy\n:-)##drugi\n",
                    u":-) :)",
                    {{0, 3, 1, true}, {4, 2, 1, false}}},
        ExplainCase{"EmptyEmoticonNeverMatches", "##pusta\n  ##\n", u"abc  ", {}},
        ExplainCase{"CaseCounts", "xD##śmiech\n", u"XD xD", {{3, 2, 1, true}}},
        ExplainCase{
            "PositionsCountUtf16Units", ":)##uśmiech\n", u"\U0001F600 :)", {{3, 2, 1, true}}},
        ExplainCase{
            "LoneSurrogateIsPassedOver", ":)##uśmiech\n", u"\xD83D:)\xDE00", {{1, 2, 1, true}}},
        ExplainCase{"EmptyText", kSmileys, u"", {}},
        ExplainCase{"EmptyDictionary", "", u":-)", {}}),
    [](const auto& info) { return info.param.name; });

// What stands around an emoticon decides whether it is read (emoticon_classifier.h), with the
// dictionary the program ships: the pieces of the text read, as written, in order.
struct ContextCase {
    // Names the case in test output.
    const char* name;
    std::u16string_view text;
    // The expected pieces of text, as written and in order. A piece read under a different slot
    // still matches, since slots are not compared here.
    std::vector<std::u16string_view> read;
};

void PrintTo(const ContextCase& c, std::ostream* os) {
    *os << c.name;
}

// Binary mode passes the file's bytes through with no newline translation.
std::string shippedDictionaryBytes() {
    std::ifstream file(GRYMKA_SHIPPED_DICTIONARY, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Loads the shipped dictionary once for the whole suite. gtest calls SetUpTestSuite before the
// suite's first test and TearDownTestSuite after its last, so every Context case shares one
// dictionary.
class Context : public ::testing::TestWithParam<ContextCase> {
protected:
    static void SetUpTestSuite() { dictionary_ = loadDictionary(shippedDictionaryBytes()); }
    static void TearDownTestSuite() { dictionary_.reset(); }
    static std::unique_ptr<Dictionary> dictionary_;
};
// Null outside the suite's setup and teardown.
std::unique_ptr<Dictionary> Context::dictionary_;

// Only the read text is compared, not slots or exactness, so these cases test where reading
// happens, not which entry is chosen.
TEST_P(Context, ReadsOnlyWhatStandsAsAnEmoticon) {
    const ContextCase& c = GetParam();
    EmoticonFinder finder(*dictionary_);
    std::vector<std::u16string_view> read;
    // substr of a u16string_view points into the case's own text, so the pieces compare by content
    // against the expected views.
    for (const Occurrence& o : finder.explain(c.text)) {
        read.push_back(c.text.substr(o.offset, o.length));
    }
    EXPECT_THAT(read, ElementsAreArray(c.read));
}

// These cases rely on the shipped dictionary listing the emoticons they expect, such as ":)",
// ":3", "xD", "(y)" and "<3".
INSTANTIATE_TEST_SUITE_P(
    Kinds, Context,
    ::testing::Values(
        // The sentence a new user tried: one emoticon of six was right.
        ContextCase{"NewUsersSentence",
                    u"Spotkanie o 12:30, link https://www.youtube.com/watch?v=x :) plik "
                    u"C:\\Dane\\notatki.txt, korzystaj z morza 8:00-16:00",
                    {u":)"}},
        ContextCase{"TimesScoresAndRatios", u"01:42:29 wynik 3:2, potem 1:0, 10:3 i 16:9", {}},
        ContextCase{"EmoticonsBesideNumbers",
                    u"o 12 :3 a o 10:) kot:3 i 3:0 :D",
                    {u":3", u":)", u":3", u":D"}},
        ContextCase{"FieldsOfNumbers", u"GG:MM:SS i mask:0 flags:1", {}},
        ContextCase{"AddressesAndPaths",
                    u"ala@x.pl, ~/.config/a:/b D:/Kopie ./x:P PATH=/usr/bin:D nas.pl:/dane",
                    {}},
        ContextCase{"AfterALinkPastASpace", u"www.x.pl/:P :P i ala@x.pl ;)", {u":P", u";)"}},
        ContextCase{"EmojiEndsALink", u"https://x.pl/a\U0001F602 ok", {u"\U0001F602"}},
        ContextCase{"WordsAndNumbersJoined",
                    u"korzystać, kod: USD:PLN (Linux) passwd(8) (Bobby, 8) xdigit 0x37",
                    {}},
        ContextCase{"OptionsExtensionsAssignments", u"-D: file.c: --suffix=PLIK x=3", {}},
        ContextCase{"OwnRepetitionAndPunctuation",
                    u"xDDD xDxD hehe;P :PPP \"xD\" xD!",
                    {u"xDDD", u"xD", u"xD", u";P", u":PPP", u"xD", u"xD"}},
        ContextCase{"CapitalsAfterAName", u"Mam Windows XP. Serio XD", {u"XD"}},
        ContextCase{"GluedIntoCode", u"${nazwa[*]} !!:s^a^b <host>:<dir> $=;", {}},
        ContextCase{"GluedToProse", u"dzięki:) :)<3 ok:).", {u":)", u":)", u"<3", u":)"}},
        ContextCase{"NextToNotation", u":e [plik] =+, =-, =*, =/, =%, =^ -display :0", {}},
        ContextCase{"NextToProse", u"tak :) -> jasne ;) -- no i :P", {u":)", u";)", u":P"}},
        ContextCase{"BracketsOfTheText", u"(patrz wyżej): napisał(a): sygnał(y) X(7) (C-x *)", {}},
        ContextCase{"InsideBrackets", u"(:P) (tak :) (super :))", {u":P", u":)", u":)"}},
        ContextCase{"BracketsAcrossALine", u"(to jest\ndalej):", {}},
        ContextCase{"MessengerCodesAndHugs",
                    u"(y) dzięki, rozmiar (L), to {}, a przytulam {}",
                    {u"(y)", u"{}"}},
        ContextCase{"ListMarkers", u"7) siódmy 8) ósmy", {}},
        ContextCase{"NoListBefore", u"spoko 8) jedziemy", {u"8)"}},
        ContextCase{"LabelsAndDrives", u"na dysku C: mam D: sizeof lub L: sizeof, również: C:", {}},
        ContextCase{"FacesOfALetter", u"no nie D: c: dzięki", {u"D:", u"c:"}},
        ContextCase{"QuotingMarks", u"> > >:) tak\n>> :P\n>:D", {u":)", u":P", u":D"}},
        ContextCase{"AngryAlone", u">:( nie", {u">:("}},
        ContextCase{"Nickname", u"[21:04] <orz> hej :)\n22:14 <uwu> ;)", {u":)", u";)"}},
        ContextCase{
            "EmojiGlued", u"12:30\U0001F602 kod:\u2764\uFE0F", {u"\U0001F602", u"\u2764\uFE0F"}}),
    [](const auto& info) { return info.param.name; });

// The rules of reading on a small dictionary of their own, so that a change of the shipped
// dictionary cannot change these: what a reader sees in chat, and software texts that hold no
// face. Variants count: ":)" is ":-)" without its nose, "XDD" is "XD" repeated.
constexpr const char* kRuleDictionary =
    ":-)##u\n:)##u\n;-)##m\n:-(##s\n>:-(##z\n>:-)##d\n:-))##w\nXD##h\nxD##h\nXP##j\n:-P##j\n"
    "(y)##t\n:-s##k\n:-x##n\nC:##u\nD:##p\nc:##u\n{}##p\n[]##p\n[*]##r\n:-e##l\n:-\"##c\n"
    ":-/##n\n8)##o\n:3##k\n<3##s\n:-D##r\no.o##z\n";

// Unlike Context, loads kRuleDictionary in every test, so only its few entries, and their
// variants, can be read.
class Rules : public ::testing::TestWithParam<ContextCase> {};

TEST_P(Rules, ReadWhatAReaderSees) {
    const ContextCase& c = GetParam();
    // A fresh dictionary for each case, and owned by it.
    const auto dictionary = loadDictionary(kRuleDictionary);
    EmoticonFinder finder(*dictionary);
    std::vector<std::u16string_view> read;
    for (const Occurrence& o : finder.explain(c.text)) {
        read.push_back(c.text.substr(o.offset, o.length));
    }
    EXPECT_THAT(read, ElementsAreArray(c.read));
}

// Each case expects what a chat reader would take as a face. Some are variants of
// kRuleDictionary's entries: ":)" is ":-)" without its nose, and "XDD" is "XD" repeated.
INSTANTIATE_TEST_SUITE_P(
    Chat, Rules,
    ::testing::Values(
        ContextCase{"LaughAfterAPlace", u"Jadę do Gdańska XD", {u"XD"}},
        ContextCase{"LaughAfterANameOrABrand",
                    u"Dzięki Kasia XD\nZamówiłem na Allegro XD\nNie no, Kuba XDD",
                    {u"XD", u"XD", u"XDD"}},
        ContextCase{"TwoTonguesInARow", u"haha :P:P", {u":P", u":P"}},
        ContextCase{"TwoThumbsInARow", u"(y)(y)", {u"(y)", u"(y)"}},
        ContextCase{"TwoSpacesAfter", u":)  dzięki", {u":)"}},
        ContextCase{"AfterAnAbbreviation", u"czyli np. ;) tak", {u";)"}},
        ContextCase{"QuotedBlockLf", u"> Ala pisze\n>:) tak", {u":)"}},
        ContextCase{"QuotedBlockCrLf", u"> Ala pisze\r\n>:) tak", {u":)"}},
        ContextCase{"QuotedBlockCr", u"> Ala pisze\r>:) tak", {u":)"}},
        ContextCase{"AngryLinesLf", u">:( nie\n>:( serio", {u">:(", u">:("}},
        ContextCase{"AngryLinesCrLf", u">:( nie\r\n>:( serio", {u">:(", u">:("}},
        ContextCase{"BracketNeverClosesInAnotherSpeakersLine",
                    u"<ola> (kuba mówił, że wpadnie ;)\n<ewa> no to super :))",
                    {u";)", u":))"}},
        ContextCase{"RemarkInBrackets", u"(tak :) i (super :))", {u":)", u":)"}},
        ContextCase{"RemarksThatLookLikeNotation",
                    u"przytulam {}\nto trudne :s\nno nie D: c: dzięki",
                    {u"{}", u":s", u"D:", u"c:"}},
        ContextCase{"FaceOfDots", u"serio? o.o\no.o co to było", {u"o.o", u"o.o"}},
        ContextCase{"NamesAndModels", u"Mam Windows XP. Po co ci XP w domu? haha XP", {u"XP"}}),
    [](const auto& info) { return info.param.name; });

// Every case expects nothing read, though each text holds a form that is, or varies, an entry of
// kRuleDictionary.
INSTANTIATE_TEST_SUITE_P(
    SoftwareTexts, Rules,
    ::testing::Values(ContextCase{"EditorSubstitution", u"wpisz :s/kot/pies/g i enter", {}},
                      ContextCase{"EditorOpensAFile", u":e plik", {}},
                      ContextCase{"Placeholder", u"podaj format:xxx albo pole:nnn", {}},
                      ContextCase{"Drive", u"Format C:", {}},
                      ContextCase{"DottedAbbreviation", u"XYZ sp. z o.o., 500 p.n.e.", {}},
                      ContextCase{"BracketsNamedInProse", u"nawiasy klamrowe {}", {}},
                      ContextCase{"Marker", u"[*] opcja włączona", {}},
                      ContextCase{"OneSlashLink", u"otwórz file:/)", {}},
                      ContextCase{"QuotedPrompt", u"Podaj \"Hasło:\" i enter", {}},
                      ContextCase{"AddressWithAPrefix", u"sieć beef:3::/64 i fe80::1", {}},
                      ContextCase{"FormatsAndPrompt", u"printf(\"%s:%d\")\n$ ls :D", {}},
                      ContextCase{"ManualPage", u"passwd(8), (Bobby, 8), [:klasa:]", {}}),
    [](const auto& info) { return info.param.name; });

// ";)" is slot 2, ":)" slot 1, and ":-)" a variant of slot 1, so the four occurrences give the
// distinct slots in first-seen order: 2, then 1. Slot 3 never appears, and an empty list gives an
// empty result.
TEST(FirstAppearances, ListsEachFoundEmoticonOnceInOrder) {
    const auto dictionary = loadDictionary(":)##uśmiech\n;)##mrugnięcie\n:(##smutek\n");
    EmoticonFinder finder(*dictionary);
    const auto found = finder.explain(u";) a :) b :-) c ;)");
    EXPECT_EQ(found.size(), 4u);
    EXPECT_THAT(firstAppearances(found), ElementsAre(2, 1));
    EXPECT_THAT(firstAppearances({}), IsEmpty());
}

// Every emoticon and emoji of the shipped dictionary, explained on its own, reads as itself: its
// first entry, exactly, the whole text.
TEST(ExplainShippedDictionary, EveryEmoticonFindsItsFirstEntry) {
    // Read in binary, as in shippedDictionaryBytes, so the loaded bytes equal the file's.
    std::ifstream file(GRYMKA_SHIPPED_DICTIONARY, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const auto dictionary = loadDictionary(bytes.str());
    // ASSERT, so a missing or truncated file cannot leave the loop below checking almost nothing.
    ASSERT_GT(dictionary->EntryCount(), 100);
    EmoticonFinder finder(*dictionary);
    // emplace keeps the first slot of a duplicate emoticon, the slot DuplicateReadsAsTheFirstEntry
    // shows explain returns.
    std::map<std::u16string, std::int32_t> firstSlot;
    for (std::int32_t slot = 1; slot <= dictionary->EntryCount(); ++slot) {
        firstSlot.emplace(dictionary->Emoticons(slot), slot);
    }
    for (const auto& [emoticon, slot] : firstSlot) {
        // An empty emoticon never matches (EmptyEmoticonNeverMatches), so it has no occurrence to
        // expect.
        if (emoticon.empty()) {
            continue;
        }
        // One occurrence covering the whole text at offset 0, exact, and at the first slot listing
        // that emoticon.
        EXPECT_THAT(finder.explain(emoticon),
                    ElementsAre(Occurrence{0, emoticon.size(), slot, true}))
            << dictionary->emoticonUtf8(slot);
    }
}

}  // namespace
}  // namespace grymka
