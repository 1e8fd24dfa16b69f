#pragma once

#include <cstdint>

struct COVDeskConfigFields;

// The settings record's free figures after queued moves of `bytes` in all: into RAM (toRam)
// from card 1 or 2, or out of RAM onto card 1 or 2; card 0 changes no card figure. The figures
// are kilobytes, the total is divided by 1024 once; a figure never goes below 0.
void AdjustFreeSpace(COVDeskConfigFields& record, std::uint32_t bytes, bool toRam, int card);
