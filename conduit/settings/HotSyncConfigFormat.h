#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The byte layout of ovhsc.dat, the conduit's options, little-endian, with no tag before it:
//    0  4  format version (written as 2)
//    4  4  folderPalmWins
//    8  4  filePalmWins
//   12  4  showSupportDialogs (from version 2 on; an earlier file leaves it as it was)
inline constexpr std::uint32_t kOvhscDatVersion = 2;
inline constexpr std::uint32_t kOvhscDatFirstSupportDialogsVersion = 2;

// The options ovhsc.dat stores, with their defaults.
struct HotSyncConfigFields {
    std::uint32_t m_dwShowSupportDialogs = 0; // 1: ask before each sync stage
    std::uint32_t m_dwFolderPalmWins = 0;     // 1: the handheld's folder tree wins
    std::uint32_t m_dwFilePalmWins = 0;       // 1: the handheld's file record wins

    bool operator==(const HotSyncConfigFields&) const = default;
};

// Reads the options from the file's bytes and returns the version read. Throws
// CArchiveException naming the file when the data runs out; the fields are then left as they
// were. An empty file holds no options at all: that is the caller's case.
std::uint32_t ReadOvhscDat(std::span<const std::uint8_t> bytes, const std::string& fileName,
                           HotSyncConfigFields& fields);

// The whole file for the options, at the current version (16 bytes).
std::vector<std::uint8_t> WriteOvhscDat(const HotSyncConfigFields& fields);
