#pragma once

#include <vector>

#include "handheld-interface/COrvaneRecord.h"
#include "handheld/device/CCardStore.h"
#include "handheld/device/CHandheldDevice.h"
#include "handheld/device/CRamStore.h"

// Describes the handheld's files as OrvaneDB records (folder and entry id left 0): every
// database in RAM except the application's own four, and every file on the inserted cards.
// A Palm database file (.pdb, .prc, .pqa) on a card reports the type, creator, attributes,
// version and entry count of its header; any other card file reports type ".ext" (its
// extension's first four characters, padded with spaces) and creator 0.
class CFileScanner {
public:
    explicit CFileScanner(const CHandheldDevice& device) : m_device(device) {}

    // RAM databases that cannot be read are left out and, when problems is given, described
    // there (one message naming the file each).
    std::vector<COrvaneRecord> Scan(std::vector<std::string>* problems = nullptr) const;

    static COrvaneRecord Describe(const CRamDatabaseInfo& info);
    static COrvaneRecord Describe(const CCardFile& file, std::uint16_t slot);
    static bool IsPalmDatabaseName(const std::string& fileName);

private:
    const CHandheldDevice& m_device;
};
