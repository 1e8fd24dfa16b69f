#pragma once

#include <functional>
#include <optional>
#include <string>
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

    // How the catalog last described a file (storage, and database name or card path).
    using CKnownFile =
        std::function<std::optional<COrvaneRecord>(std::uint16_t, const std::string&)>;

    // RAM databases that cannot be read are left out and, when problems is given, described
    // there (one message naming the file each). A database listed without its size takes it
    // from known when the catalog describes it unchanged (same date, kind, attributes and
    // version), else from the store, one database at a time.
    std::vector<COrvaneRecord> Scan(std::vector<std::string>* problems = nullptr,
                                    const CKnownFile& known = {}) const;

    // A digest of the files as the stores list them (the RAM databases but the application's,
    // by their listing; the card files by path, size and date): it changes when a file does.
    // Listing problems go into problems as Scan tells them.
    std::uint64_t Fingerprint(std::vector<std::string>* problems = nullptr) const;

    static COrvaneRecord Describe(const CRamDatabaseInfo& info);
    // Reads the header of a Palm database file on the card.
    static COrvaneRecord Describe(const CCardFile& file, const ICardFiles& card);
    static bool IsPalmDatabaseName(const std::string& fileName);

private:
    // The database's description with its size and entry count.
    COrvaneRecord DescribeSized(const CRamDatabaseInfo& info, const CKnownFile& known) const;

    const IHandheldStores& m_device;
};
