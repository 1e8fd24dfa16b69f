#pragma once

#include <cstdint>

// What the catalog's walks and indexes have done, counted for the tests that check how that
// work grows with the catalog (CFileCatalog::CountWork); nothing is counted without one.
struct SCatalogWork {
    // Entries FindByDeviceId looked at, making its index or walking the groups.
    std::uint64_t deviceIdVisits = 0;
    // Entry ids AddInstalledEntry gathered.
    std::uint64_t entryIdVisits = 0;
    // Entries handed out by GetFirst and GetNext, and looked at by IsFileInCatalog.
    std::uint64_t entriesWalked = 0;
    // Names compared to find the places of entries inserted into their groups.
    std::uint64_t insertComparisons = 0;
    // Entries of the groups looked at (or moved up) to take entries out of them.
    std::uint64_t takeVisits = 0;
    // Entries of the groups moved along to make room for those inserted.
    std::uint64_t insertMoves = 0;
};
