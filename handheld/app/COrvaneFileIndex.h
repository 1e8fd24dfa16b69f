#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The live OrvaneDB records by the file they stand for (storage, and database name or card
// path), so that a change to one record finds the others of its file without reading them all.
class COrvaneFileIndex {
public:
    using CFileKey = std::pair<std::uint16_t, std::string>;

    // The record now stands for the file; it no longer stands for the one it did.
    void Set(std::uint32_t recordId, CFileKey file);
    void Remove(std::uint32_t recordId);
    // The records of the file, in the order they were set.
    const std::vector<std::uint32_t>& RecordsOf(const CFileKey& file) const;

private:
    std::map<CFileKey, std::vector<std::uint32_t>> m_records;
    std::unordered_map<std::uint32_t, CFileKey> m_fileOf;
};
