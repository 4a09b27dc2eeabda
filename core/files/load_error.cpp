/*
 * Builds LoadError's user message and maps system errors and LoadProblems to Polish texts. The
 * constructor formats the whole message once, from the path (through pathForMessage) and the
 * problem's text. openProblem turns an open failure's error into a problem via reasonFor.
 */
#include "core/files/load_error.h"

#include "core/files/file_reason.h"

namespace grymka {

namespace {

std::string messageFor(LoadProblem problem, const std::filesystem::path& file,
                       const std::error_code& systemError) {
    // Gives one sentence: the fixed lead, the quoted path, a colon, the problem's text and a full
    // stop.
    return "Nie można wczytać słownika „" + pathForMessage(file) +
           "”: " + describe(problem, systemError) + ".";
}

}  // namespace

LoadError::LoadError(LoadProblem problem, const std::filesystem::path& file,
                     std::error_code systemError)
    : std::runtime_error(messageFor(problem, file, systemError)),
      problem_(problem),
      file_(file),
      systemError_(systemError) {}

std::string pathForMessage(const std::filesystem::path& file) {
    // make_preferred works on a copy, turning '/' into '\' on Windows. u8string gives char8_t
    // text, which is copied byte by byte into a std::string.
    const auto name = std::filesystem::path(file).make_preferred().u8string();
    return std::string(name.begin(), name.end());
}

std::string describe(LoadProblem problem, const std::error_code& systemError) {
    switch (problem) {
        case LoadProblem::Missing:
            return describe(FileReason::NotFound, FileAccess::Read);
        case LoadProblem::IsFolder:
            return describe(FileReason::IsFolder, FileAccess::Read);
        case LoadProblem::NotRegular:
            return describe(FileReason::NotRegular, FileAccess::Read);
        case LoadProblem::AccessDenied:
            return describe(FileReason::NoPermission, FileAccess::Read);
        case LoadProblem::OpenFailed:
            // Only these two problems show the system's error, inside parentheses; a reason of
            // Other becomes, for example, "nie można otworzyć pliku (kod błędu 1234)".
            return "nie można otworzyć pliku (" + describe(systemError, FileAccess::Read) + ")";
        case LoadProblem::ReadFailed:
            return "błąd odczytu pliku (" + describe(systemError, FileAccess::Read) + ")";
        case LoadProblem::TooManyLines:
            return "plik ma więcej wierszy, niż program potrafi wczytać";
        case LoadProblem::GrewWhileLoading:
            return "plik zmienił się w trakcie wczytywania (przybyło w nim wpisów)";
        case LoadProblem::OutOfMemory:
            return "za mało pamięci, by go wczytać";
    }
    // Reached only for a value outside the enumerators.
    return "nieznany błąd";
}

LoadProblem openProblem(const std::error_code& systemError) {
    switch (reasonFor(systemError)) {
        case FileReason::NotFound:
        case FileReason::FolderMissing:
        case FileReason::FileInPath:
            return LoadProblem::Missing;
        case FileReason::NoPermission:
            return LoadProblem::AccessDenied;
        case FileReason::IsFolder:
            return LoadProblem::IsFolder;
        case FileReason::NotRegular:
            return LoadProblem::NotRegular;
        // A reason with no problem of its own, such as ReadOnlyDisk or InputOutput, is OpenFailed,
        // whose text then names the system's error.
        default:
            return LoadProblem::OpenFailed;
    }
}

}  // namespace grymka
