#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// Ids made on the PC for new catalog entries and folders: 0 to 32767, drawn from the C library's
// pseudo-random generator seeded with the current time in seconds. A drawn id that the caller
// cannot use (already taken, or 0 where 0 has a meaning) is drawn again; when every id is taken
// there is none.
using PcIdTaken = std::function<bool(std::uint32_t id)>;
std::optional<std::uint32_t> DrawPcId(const PcIdTaken& taken);

// Tests replace the generator to make ids predictable; an empty function restores it.
void SetPcIdGeneratorForTesting(std::function<std::uint32_t()> generator);
