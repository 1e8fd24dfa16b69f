#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "handheld/pdb/FileIo.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/VfsFiles.h"

// A card volume of a handheld, numbered from 1 in the order the handheld lists its volumes.
struct SNetVolume {
    std::uint16_t m_wRefNum = 0;
    int m_card = 0;
    std::string m_strLabel;
    std::uint32_t m_dwUsedBytes = 0;
    std::uint32_t m_dwTotalBytes = 0;
};

struct SNetCardFile {
    std::string m_strPath; // "/PALM/Launcher/Chess.prc"
    std::uint32_t m_dwSize = 0;
};

// The handheld's card volumes; none on a handheld without expansion support.
std::vector<SNetVolume> ListVolumes(CDlpSession& session);
// Every file of the volume, walking its folders. An entry whose name is not a plain file name
// is not followed, and described in skipped (as the terminal shows it).
std::vector<SNetCardFile> ListCardFiles(CDlpSession& session, std::uint16_t volRefNum,
                                        std::vector<std::string>& skipped);
// A card file is read whole into memory before it is saved, so one larger than this is
// refused (CDlpLimitError), as the simulated handheld's own files are.
constexpr std::uint64_t kMaxCardFileBytes = kMaxFileBytes;

std::vector<std::uint8_t> ReadCardFile(CDlpSession& session, std::uint16_t volRefNum,
                                       const std::string& path);
