#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "catalog/COVDeskConfigFields.h"

// The byte layout of ovdskc.dat, little-endian, with no tag before it:
//    1  version 4 (written as 2)
//    2  RAM total 4, RAM free 4, card 1 total 4, card 1 free 4, card 2 total 4, card 2 free 4
//    8  card 1 kind 2, card 2 kind 2
//   10  card 1 name, card 2 name (archive strings)
//   12  device block 1 (20 bytes), device block 2 (20 bytes)
//   14  view mode 4, storage filter 4, selected node id 4, selected node kind 4, show hidden 4
// Items 14 on are present from version 2; a file of an earlier version leaves them as they were.
// A written file is 92 bytes plus the two names' archive forms.
inline constexpr std::uint32_t kOvdskcDatVersion = 2;
inline constexpr std::uint32_t kOvdskcDatFirstViewVersion = 2;

// Reads the record from the file's bytes and returns the version read. Throws CArchiveException
// naming the file when the data runs out; the record is then left as it was. An empty file is
// the caller's case: it holds no record at all.
std::uint32_t ReadOvdskcDat(std::span<const std::uint8_t> bytes, const std::string& fileName,
                            COVDeskConfigFields& record);

// The whole file for the record, at the current version.
std::vector<std::uint8_t> WriteOvdskcDat(const COVDeskConfigFields& record);
