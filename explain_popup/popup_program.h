#pragma once

#include <filesystem>
#include <memory>

#include "core/dictionary/dictionary_preload.h"
#include "explain_popup/popup_desktop.h"

namespace grymka::gui {

class Toolkit;

// The program as a popup: takes the dictionary `load` began, shows the popup for `source` at the
// mouse pointer and returns the program's exit code once it has closed, what it copied left on
// the clipboard. A program dictionary that cannot be loaded is reported as the main window
// reports it (code 1). `programFolder` holds grymka and grymka-copy.
int runExplainPopup(Toolkit& toolkit, std::unique_ptr<DictionaryPreload> load, TextSource source,
                    const std::filesystem::path& programFolder);

}  // namespace grymka::gui
