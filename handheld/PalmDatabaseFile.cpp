#include "handheld/PalmDatabaseFile.h"

#include "handheld/CPalmDatabaseReader.h"
#include "handheld/CPalmDatabaseWriter.h"
#include "handheld/FileIo.h"

CPalmDatabase LoadPalmDatabaseFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return CPalmDatabaseReader(bytes, path).Read();
}

void SavePalmDatabaseFile(const std::string& path, const CPalmDatabase& db) {
    WriteFileIfChanged(path, CPalmDatabaseWriter(db).Write());
}
