/*
 * Builds the Polish, user-facing text of a LoadError. The constructor composes the message once,
 * from the file's path in the system's form and the problem's description, and keeps the problem,
 * path and code for callers that act on them.
 */
#include "core/dictionary/load_error.h"

namespace grymka {

namespace {

std::string messageFor(LoadProblem problem, const std::filesystem::path& file, int systemCode) {
    return "Nie można wczytać słownika „" + pathForMessage(file) +
           "”: " + describe(problem, systemCode) + ".";
}

}  // namespace

LoadError::LoadError(LoadProblem problem, const std::filesystem::path& file, int systemCode)
    : std::runtime_error(messageFor(problem, file, systemCode)),
      problem_(problem),
      file_(file),
      systemCode_(systemCode) {}

std::string pathForMessage(const std::filesystem::path& file) {
    // The path is copied because make_preferred changes it in place; on Windows this turns slashes
    // into backslashes.
    const auto name = std::filesystem::path(file).make_preferred().u8string();
    return std::string(name.begin(), name.end());
}

std::string describe(LoadProblem problem, int systemCode) {
    switch (problem) {
        case LoadProblem::Missing:
            return "plik nie istnieje";
        case LoadProblem::IsFolder:
            return "to jest folder, a nie plik";
        case LoadProblem::NotRegular:
            return "to nie jest zwykły plik";
        case LoadProblem::AccessDenied:
            return "brak uprawnień do odczytu pliku";
        case LoadProblem::OpenFailed:
            // Only the open and read failures show the system's code.
            return "nie można otworzyć pliku (kod błędu " + std::to_string(systemCode) + ")";
        case LoadProblem::ReadFailed:
            return "błąd odczytu pliku (kod błędu " + std::to_string(systemCode) + ")";
        case LoadProblem::TooManyLines:
            return "plik ma więcej wierszy, niż program potrafi wczytać";
        case LoadProblem::GrewWhileLoading:
            return "plik zmienił się w trakcie wczytywania (przybyło w nim wpisów)";
        case LoadProblem::OutOfMemory:
            return "za mało pamięci, by go wczytać";
    }
    // Reached only for a value that matches no enumerator, since every case returns.
    return "nieznany błąd";
}

}  // namespace grymka
