#pragma once

#include <vector>

#include "handheld-interface/COrvaneRecord.h"
#include "handheld/stores/HandheldStores.h"

// Describes the handheld's files as OrvaneDB records (folder and entry id left 0): every
// database in RAM except the application's own four, and every file on the inserted cards.
// A Palm database file (.pdb, .prc, .pqa) on a card reports the type, creator, attributes,
// version and entry count of its header; any other card file reports type ".ext" (its
// extension's first four characters, padded with spaces) and creator 0.
class CFileScanner {
public:
    explicit CFileScanner(const IHandheldStores& device) : m_device(device) {}

    // RAM databases that cannot be read are left out and, when problems is given, described
    // there (one message naming the file each).
    std::vector<COrvaneRecord> Scan(std::vector<std::string>* problems = nullptr) const;

    static COrvaneRecord Describe(const CRamDatabaseInfo& info);
    // Reads the header of a Palm database file on the card.
    static COrvaneRecord Describe(const CCardFile& file, const ICardFiles& card);
    static bool IsPalmDatabaseName(const std::string& fileName);

private:
    const IHandheldStores& m_device;
};
