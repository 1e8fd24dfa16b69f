#include "handheld/app/CCardInstall.h"

#include <cstdio>
#include <filesystem>

#include "handheld/app/CAppResult.h"
#include "handheld/pdb/CDeviceWriteError.h"
#include "handheld/pdb/FileIo.h"

namespace fs = std::filesystem;

CCardInstall::~CCardInstall() {
    Discard();
}

void CCardInstall::Discard() {
    if (m_partial) {
        m_partial->m_file.Abandon();
        std::error_code ec;
        fs::remove(m_partial->m_strHostPath, ec);
        m_partial.reset();
    }
}

void CCardInstall::Drop(const CCardChunkBlock& chunk) {
    Discard();
    if (chunk.m_bLastChunk) {
        m_refused.reset();
    } else {
        m_refused = CFileKey{chunk.m_wStorage, chunk.m_strName};
    }
}

void CCardInstall::Refuse(const CCardChunkBlock& chunk, std::uint32_t code,
                          const std::string& message) {
    Drop(chunk);
    throw CAppRefusal(code, message);
}

void CCardInstall::Append(const CCardChunkBlock& chunk, bool last) {
    CBlockFileWriter& file = m_partial->m_file;
    bool written =
        (file.IsOpen() || file.Open(m_partial->m_strHostPath)) && file.Append(chunk.m_data);
    if (written && last) {
        // Closed, and so complete, before it is put in place.
        written = file.Close();
    }
    if (!written) {
        const std::string path = m_partial->m_strHostPath;
        Drop(chunk);
        throw CDeviceWriteError(path, "the card install cannot be written");
    }
    m_partial->m_qwBytes += chunk.m_data.size();
}

bool CCardInstall::Place(const CCardStore& card, const std::string& cardPath) {
    const std::optional<std::string> host = card.HostPath(cardPath);
    std::error_code ec;
    if (host) {
        fs::create_directories(fs::path(*host).parent_path(), ec);
    }
    if (!host || ec || std::rename(m_partial->m_strHostPath.c_str(), host->c_str()) != 0) {
        return false;
    }
    m_partial.reset();
    return true;
}

std::optional<std::string> CCardInstall::AddChunk(const CCardChunkBlock& chunk) {
    const CFileKey key{chunk.m_wStorage, chunk.m_strName};
    if (m_refused == key) {
        Refuse(chunk, AppResultCode::kFailed,
               "an earlier chunk of " + chunk.m_strName + " was refused; chunk ignored");
    }
    m_refused.reset();
    const CCardStore* card = m_device.Card(chunk.m_wStorage);
    if (card == nullptr) {
        Refuse(chunk, AppResultCode::kNotFound,
               "no card in slot " + std::to_string(chunk.m_wStorage));
    }
    if (!CCardStore::IsSafeFileName(chunk.m_strName)) {
        Refuse(chunk, AppResultCode::kFailed, "\"" + chunk.m_strName + "\" is not a file name");
    }
    const std::string cardPath = std::string(CCardStore::kLauncherFolder) + chunk.m_strName;
    if (m_partial && m_partial->m_key != key) {
        Discard();
    }
    if (!m_partial) {
        m_partial =
            CPartial{key,
                     (fs::path(card->RootFolder()) / CCardStore::kPartialInstallName).string(),
                     0,
                     card->FreeBytesReplacing(cardPath),
                     {}};
    }
    const std::uint64_t total = m_partial->m_qwBytes + chunk.m_data.size();
    if (total > m_partial->m_qwRoom || total > kMaxFileBytes) {
        Refuse(chunk, AppResultCode::kFailed,
               "not enough room on card " + std::to_string(chunk.m_wStorage) + " for " +
                   chunk.m_strName);
    }
    Append(chunk, chunk.m_bLastChunk);
    if (!chunk.m_bLastChunk) {
        return std::nullopt;
    }
    if (!Place(*card, cardPath)) {
        Refuse(chunk, AppResultCode::kFailed, "cannot place " + cardPath + " on the card");
    }
    return cardPath;
}
