/*
 * Turns system error codes into FileReason values, and FileReason values into Polish texts.
 * reasonFor routes a code by its category to the platform's systemCodeReason or genericCodeReason,
 * which fall back on errnoReason's portable std::errc map. describe then picks the text, and for
 * FileReason::Other it shows the numeric code instead.
 */
#include "core/files/file_reason.h"

#include "core/files/file_reason_codes.h"

namespace grymka {

// Compares the raw value against std::errc names, so only errno values can give a reason here;
// every value not listed, for example EAGAIN, ends as Other.
FileReason errnoReason(int value) {
    switch (static_cast<std::errc>(value)) {
        case std::errc::no_such_file_or_directory:
            return FileReason::NotFound;
        case std::errc::not_a_directory:
            return FileReason::FileInPath;
        case std::errc::is_a_directory:
            return FileReason::IsFolder;
        case std::errc::no_such_device_or_address:  // a socket, a device with nothing behind it
        case std::errc::no_such_device:
            return FileReason::NotRegular;
        case std::errc::permission_denied:
        case std::errc::operation_not_permitted:
            return FileReason::NoPermission;
        case std::errc::read_only_file_system:
            return FileReason::ReadOnlyDisk;
        case std::errc::no_space_on_device:
            return FileReason::DiskFull;
        case std::errc::text_file_busy:
            return FileReason::OpenElsewhere;
        case std::errc::io_error:
            return FileReason::InputOutput;
        default:
            return FileReason::Other;
    }
}

FileReason reasonFor(const std::error_code& error) {
    // An empty error_code (value 0) has no reason to name, so it is Other rather than a lookup of
    // 0.
    if (!error) {
        return FileReason::Other;
    }
    if (error.category() == std::system_category()) {
        return systemCodeReason(error.value());
    }
    if (error.category() == std::generic_category()) {
        return genericCodeReason(error.value());
    }
    // A third category, such as one a library defines, is mapped through its generic equivalent
    // when it has one: a code whose default condition is {ENOENT, generic} becomes NotFound.
    // Without a generic equivalent it is Other.
    const std::error_condition condition = error.default_error_condition();
    return condition.category() == std::generic_category() ? genericCodeReason(condition.value())
                                                           : FileReason::Other;
}

std::string describe(FileReason reason, FileAccess access, const std::error_code& error) {
    // Only NoPermission and Other read differently for a write.
    const bool reading = access == FileAccess::Read;
    switch (reason) {
        case FileReason::NotFound:
            return "plik nie istnieje";
        case FileReason::FolderMissing:
            return "brak folderu na ścieżce do pliku";
        case FileReason::FileInPath:
            return "w ścieżce jest plik w miejscu folderu";
        case FileReason::IsFolder:
            return "to jest folder, a nie plik";
        case FileReason::NotRegular:
            return "to nie jest zwykły plik";
        case FileReason::NoPermission:
            return reading ? "brak uprawnień do odczytu pliku" : "brak uprawnień do zapisu";
        case FileReason::ReadOnlyDisk:
            return "dysk jest tylko do odczytu";
        case FileReason::DiskFull:
            return "brak miejsca na dysku";
        case FileReason::QuotaExceeded:
            return "przekroczony przydział miejsca na dysku";
        case FileReason::OpenElsewhere:
            return "plik jest otwarty w innym programie";
        case FileReason::SavingElsewhere:
            return "inny program właśnie zapisuje ten plik";
        case FileReason::InputOutput:
            return "błąd wejścia-wyjścia";
        case FileReason::Other:
            break;
    }
    // A read's text goes inside the loader's own words ("błąd odczytu pliku (kod błędu 5)");
    // a save's stands alone.
    const std::string code = "kod błędu " + std::to_string(error.value());
    // Example: an error of value 1234 with reason Other gives "kod błędu 1234" for a read and
    // "błąd zapisu (kod błędu 1234)" for a write.
    return reading ? code : "błąd zapisu (" + code + ")";
}

std::string describe(const std::error_code& error, FileAccess access) {
    return describe(reasonFor(error), access, error);
}

}  // namespace grymka
