#include "handheld/pdb/PalmDatabaseFile.h"

#include "handheld/pdb/CPalmDatabaseReader.h"
#include "handheld/pdb/CPalmDatabaseWriter.h"
#include "handheld/pdb/FileIo.h"

CPalmDatabase LoadPalmDatabaseFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return CPalmDatabaseReader(bytes, path).Read();
}

void SavePalmDatabaseFile(const std::string& path, const CPalmDatabase& db,
                          CDeferredFlush* deferred) {
    WriteFileIfChanged(path, CPalmDatabaseWriter(db).Write(), deferred);
}
