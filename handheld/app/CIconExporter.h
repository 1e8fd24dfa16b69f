#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "handheld/pdb/CPalmDatabase.h"
#include "handheld/stores/HandheldStores.h"

// Writes an application's icons into OVIconTemp (request 60008): one record for the large
// icon ('tAIB' 1000, size 1) and one for the small one ('tAIB' 1001, size 0). The icon name is
// the creator code when its four characters are letters or digits, else the code in 8 hex
// digits: unique per application and safe in a file name.
class CIconExporter {
public:
    static constexpr std::uint16_t kLargeIconId = 1000;
    static constexpr std::uint16_t kSmallIconId = 1001;

    explicit CIconExporter(const IHandheldStores& device) : m_device(device) {}

    // Adds the icons' records to `temp` (OVIconTemp as the caller holds it, saving it when it
    // sees fit). Throws CAppRefusal when no application of that creator (in RAM or in a card's
    // .prc files) has an icon; `temp` is then as it was.
    void Export(std::uint32_t creator, CPalmDatabase& temp) const;

    static std::string IconNameFor(std::uint32_t creator);

private:
    std::optional<CPalmDatabase> FindApplication(std::uint32_t creator) const;

    const IHandheldStores& m_device;
};
