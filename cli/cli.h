#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace grymka::cli {

enum ExitCode : int {
    kFound = 0,
    kNothingFound = 1,
    kFailure = 2,  // a bad option, a dictionary that cannot be loaded
};

// grymka-cli: runs the command line `arguments` (UTF-8, the program's name left out) against
// the dictionary in `programFolder`, or the one named with -d. The answers go to `out`, one a
// line, fields separated by tabs; messages go to `err`. `in` is read only to explain standard
// input.
//   grymka-cli ':-)'                       ->  ":-)<TAB>uśmiech"          (looked up)
//   grymka-cli -f ':-'                     ->  every entry beginning with ":-"
//   grymka-cli -s usmiech szeroki          ->  entries whose meaning holds both words
//   echo 'hej :)))' | grymka-cli -w        ->  "5<TAB>:)))<TAB>:)<TAB>uśmiech"
//   grymka-cli -w '😀😀 :)'                 ->  "4<TAB>:)<TAB>:)<TAB>uśmiech"
// -w gives positions in code points, from 1: an emoji counts as one character.
int run(const std::vector<std::string>& arguments, const std::filesystem::path& programFolder,
        std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace grymka::cli
