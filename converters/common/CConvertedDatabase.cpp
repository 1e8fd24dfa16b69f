/*
 * Turns a PC file into a Palm database in memory: Make reads the whole file, then cuts it into
 * consecutive records. Each record starts where the one before ended, so joined together they give
 * back the bytes read, and an empty file gives a database without records.
 */
#include "converters/common/CConvertedDatabase.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "palm/PalmDate.h"

namespace {

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    if (file.bad()) {
        throw std::runtime_error("cannot read " + path);
    }
    return bytes;
}

// Where the record starting at `from` ends: after the last line end within the record size,
// or at the size when there is none (a very long line).
std::size_t TextRecordEnd(const std::vector<std::uint8_t>& bytes, std::size_t from) {
    // In a 10000-byte file with from 0, limit is 4096; if the last line feed before it is at index
    // 4000, the record ends at 4001 and keeps that line feed.
    const std::size_t limit = std::min(bytes.size(), from + CConvertedDatabase::kMaxRecordBytes);
    if (limit == bytes.size()) {
        return limit;
    }
    for (std::size_t end = limit; end > from; --end) {
        if (bytes[end - 1] == '\n') {
            return end;
        }
    }
    return limit;
}

} // namespace

std::string CConvertedDatabase::FittedName(const std::string& name) {
    if (name.size() <= kPalmDbNameMax) {
        return name;
    }
    std::size_t end = kPalmDbNameMax;
    // name[end] is the first byte cut off; while it is a UTF-8 continuation byte, the cut moves
    // back. A two-byte character at indexes 30 and 31 moves it from 31 to 30.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

CPalmDatabase CConvertedDatabase::Make(const std::string& pcPath, const std::string& name,
                                       std::uint32_t creator, std::uint32_t type,
                                       EConvertedContent content) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(pcPath);
    CPalmDatabase db;
    db.m_strName = FittedName(name);
    db.m_wAttributes = PalmDbAttr::kBackup;
    db.m_dwCreationDate = db.m_dwModificationDate = PalmDateNow();
    db.m_dwCreator = creator;
    db.m_dwType = type;
    // Both ways of finding end give a value above from, so the loop always advances.
    for (std::size_t from = 0; from < bytes.size();) {
        const std::size_t end = content == EConvertedContent::Text
                                    ? TextRecordEnd(bytes, from)
                                    : std::min(bytes.size(), from + kMaxRecordBytes);
        db.AddRecord({bytes.begin() + static_cast<std::ptrdiff_t>(from),
                      bytes.begin() + static_cast<std::ptrdiff_t>(end)},
                     0);
        from = end;
    }
    return db;
}
