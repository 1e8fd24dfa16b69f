#pragma once

#include <cstdint>

struct COVDeskConfigFields;

// The settings record's free figures after queued moves of `bytes` in all: into RAM (toRam)
// from card 1 or 2, or out of RAM onto card 1 or 2; card 0 changes no card figure. The figures
// are kilobytes, the total is divided by 1024 once; a figure never goes below 0.
void AdjustFreeSpace(COVDeskConfigFields& record, std::uint32_t bytes, bool toRam, int card);

// The part of a memory in use, in whole percent of its total, rounded to the nearest: 0 for a
// total of 0, and for a free figure at or above the total (queued moves can raise the
// estimate past it).
int UsedPercent(std::uint32_t freeKb, std::uint32_t totalKb);
