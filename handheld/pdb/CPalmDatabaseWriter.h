#pragma once

#include <cstdint>
#include <vector>

#include "handheld/pdb/CPalmDatabase.h"

// Writes a database in the standard Palm database file format: the 78-byte header, the record
// or resource list, the two pad bytes, the app info and sort info blocks, then the data in list
// order. Throws CPalmFileError (naming the database) for what the format cannot hold: a name
// longer than 31 bytes, more than 65535 entries, a unique id above 24 bits, records in a
// resource database or the other way round, a file beyond 4 GB.
class CPalmDatabaseWriter {
public:
    explicit CPalmDatabaseWriter(const CPalmDatabase& db) : m_db(db) {}

    std::vector<std::uint8_t> Write() const;

private:
    void Validate() const;
    std::size_t DataStart() const;

    const CPalmDatabase& m_db;
};
