#pragma once

#include "core/files/file_reason.h"

// The maps from codes to reasons, for file_reason.cpp and the platform's file.
namespace grymka {

// An errno value by the names every platform has (std::errc).
FileReason errnoReason(int value);
// A code of the platform's std::system_category(); in the platform's file.
FileReason systemCodeReason(int value);
// An errno value of the platform's std::generic_category(); in the platform's file, for the
// values only some platforms have (EDQUOT).
FileReason genericCodeReason(int value);

}  // namespace grymka
