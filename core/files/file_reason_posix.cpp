#include <cerrno>

#include "core/files/file_reason_codes.h"

namespace grymka {

// POSIX's system codes are errno values, as its generic ones are.
FileReason genericCodeReason(int value) {
    return value == EDQUOT ? FileReason::QuotaExceeded : errnoReason(value);
}

FileReason systemCodeReason(int value) {
    return genericCodeReason(value);
}

}  // namespace grymka
