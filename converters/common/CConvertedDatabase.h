#pragma once

#include <cstdint>
#include <string>

#include "handheld/pdb/CPalmDatabase.h"

// How a converter program keeps a PC file's content in its Palm database.
enum class EConvertedContent {
    Text, // records of text, each ending at a line end where one falls within the record size
    Bytes // the file's bytes, cut into records of the record size
};

// Makes the Palm database a converter program writes for a PC file: the given name (cut to the
// 31 bytes a database name holds), creator and type, backed up at HotSync, dated now, with the
// file's content in records of at most kMaxRecordBytes. Throws std::runtime_error naming the
// file when it cannot be read.
class CConvertedDatabase {
public:
    static constexpr std::size_t kMaxRecordBytes = 4096;

    static CPalmDatabase Make(const std::string& pcPath, const std::string& name,
                              std::uint32_t creator, std::uint32_t type, EConvertedContent content);
    // The database name cut to what the header holds, never inside a UTF-8 character.
    static std::string FittedName(const std::string& name);
};
