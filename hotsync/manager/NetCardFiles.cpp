#include "hotsync/manager/NetCardFiles.h"

#include "handheld/device/CCardStore.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"
#include "palm/EscapedText.h"

namespace {

// Folders deeper than this are not walked: a handheld whose folders loop cannot hold us.
constexpr int kMaxDepth = 16;

void Walk(CDlpSession& session, std::uint16_t volRefNum, const std::string& folder, int depth,
          std::vector<SNetCardFile>& files, std::vector<std::string>& skipped) {
    const std::uint32_t dirRef = session.OpenFile(volRefNum, folder, VfsOpenMode::kRead);
    const auto entries = session.ListDirectory(dirRef);
    session.CloseFile(dirRef);
    for (const auto& [attributes, name] : entries) {
        const std::string path = (folder == "/" ? folder : folder + "/") + name;
        if (!CCardStore::IsSafeFileName(name)) {
            skipped.push_back(TerminalName(path) + ": not a plain name, left out");
        } else if ((attributes & kVfsDirectoryAttribute) == 0) {
            const std::uint32_t fileRef = session.OpenFile(volRefNum, path, VfsOpenMode::kRead);
            files.push_back({path, session.FileSize(fileRef)});
            session.CloseFile(fileRef);
        } else if (depth < kMaxDepth) {
            Walk(session, volRefNum, path, depth + 1, files, skipped);
        } else {
            skipped.push_back(TerminalName(path) + ": folders nested too deep, left out");
        }
    }
}

} // namespace

std::vector<SNetVolume> ListVolumes(CDlpSession& session) {
    std::vector<std::uint16_t> refs;
    try {
        refs = session.EnumerateVolumes();
    } catch (const CDlpCallError&) {
        return {}; // no expansion support
    }
    std::vector<SNetVolume> volumes;
    for (const std::uint16_t ref : refs) {
        SNetVolume volume;
        volume.m_wRefNum = ref;
        volume.m_card = static_cast<int>(volumes.size()) + 1;
        volume.m_strLabel = session.VolumeLabel(ref);
        const CDlpFields size = session.VolumeSize(ref);
        volume.m_dwUsedBytes = size.Number("usedBytes");
        volume.m_dwTotalBytes = size.Number("totalBytes");
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

std::vector<SNetCardFile> ListCardFiles(CDlpSession& session, std::uint16_t volRefNum,
                                        std::vector<std::string>& skipped) {
    std::vector<SNetCardFile> files;
    Walk(session, volRefNum, "/", 0, files, skipped);
    return files;
}

std::vector<std::uint8_t> ReadCardFile(CDlpSession& session, std::uint16_t volRefNum,
                                       const std::string& path) {
    const std::uint32_t fileRef = session.OpenFile(volRefNum, path, VfsOpenMode::kRead);
    const std::uint32_t size = session.FileSize(fileRef);
    if (size > kMaxCardFileBytes) {
        session.CloseFile(fileRef);
        throw CDlpLimitError("VFSFileSize: " + std::to_string(size) + " bytes, more than the " +
                             std::to_string(kMaxCardFileBytes) + " a card file is read for");
    }
    const std::vector<std::uint8_t> bytes = session.ReadFile(fileRef, size);
    session.CloseFile(fileRef);
    return bytes;
}
