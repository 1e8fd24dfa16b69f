#include <cstddef>
#include <cstdint>
#include <span>

#include "handheld/pdb/CPalmDatabaseReader.h"
#include "handheld/pdb/CPalmDatabaseWriter.h"
#include "palm/CPalmFileError.h"

// Any bytes either read as a database that writes back and reads again the same, or fail with
// the reader's error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const CPalmDatabase db = CPalmDatabaseReader({data, size}, "fuzz.pdb").Read();
        std::vector<std::uint8_t> again;
        try {
            again = CPalmDatabaseWriter(db).Write();
        } catch (const CPalmFileError&) {
            return 0; // e.g. an empty or 32-byte name, which the writer refuses
        }
        const CPalmDatabase reread = CPalmDatabaseReader(again, "again.pdb").Read();
        if (reread.EntryCount() != db.EntryCount() || reread.m_strName != db.m_strName ||
            reread.m_appInfo != db.m_appInfo) {
            __builtin_trap();
        }
    } catch (const CPalmFileError&) {
    }
    return 0;
}
