#pragma once

#include <cstdint>
#include <vector>

#include "core/dictionary/dictionary.h"

// Keeps the rows the loader appends to the list, in order.
struct RecordingRows final : grymka::RowSink {
    std::vector<std::int32_t> rows;
    void appendRow(std::int32_t slot) override { rows.push_back(slot); }
};
