#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace grymka::cli {

enum ExitCode : int {
    kFound = 0,         // found, or done
    kNothingFound = 1,  // nothing found, or nothing to remove
    kFailure = 2,       // a bad option, a dictionary that cannot be loaded, a failed save
};

// grymka-cli: runs the command line `arguments` (UTF-8, the program's name left out) against
// the dictionary in `programFolder` and the user's own file `ownFile` (ownDictionaryPath(); own
// entries first), or only the one named with -d. --add, --remove and --import change `ownFile`.
// The answers go to `out`, one a line, fields separated by tabs; messages go to `err`. `in` is
// read only to explain standard input.
//   grymka-cli ':-)'                       ->  ":-)<TAB>uśmiech"          (looked up)
//   grymka-cli -f ':-'                     ->  every entry beginning with ":-"
//   grymka-cli -s usmiech szeroki          ->  entries whose meaning holds both words
//   echo 'hej :)))' | grymka-cli -w        ->  "5<TAB>:)))<TAB>:)<TAB>uśmiech"
//   grymka-cli -w '😀😀 :)'                 ->  "4<TAB>:)<TAB>:)<TAB>uśmiech"
//   grymka-cli --add ':-P' język na wierzchu  ->  own entry ":-P ## język na wierzchu"
//   grymka-cli --own                       ->  ":-P<TAB>język na wierzchu"
// -w gives positions in code points, from 1: an emoji counts as one character.
int run(const std::vector<std::string>& arguments, const std::filesystem::path& programFolder,
        const std::filesystem::path& ownFile, std::istream& in, std::ostream& out,
        std::ostream& err);

}  // namespace grymka::cli
