#include "handheld/app/CCardInstall.h"

#include "handheld/app/CAppResult.h"
#include "handheld/pdb/CDeviceWriteError.h"
#include "handheld/pdb/FileIo.h"
#include "palm/CPalmFileError.h"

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

void CCardInstall::Append(const CCardChunkBlock& chunk) {
    // The last chunk finishes the file, so it is complete before it is put in place.
    if (!m_partial->m_file->Append(chunk.m_data) ||
        (chunk.m_bLastChunk && !m_partial->m_file->Finish())) {
        const std::string where = m_partial->m_file->Where();
        Drop(chunk);
        throw CDeviceWriteError(where, "the card install cannot be written");
    }
    m_partial->m_qwBytes += chunk.m_data.size();
}

std::optional<std::string> CCardInstall::AddChunk(const CCardChunkBlock& chunk) {
    const CFileKey key{chunk.m_wStorage, chunk.m_strName};
    if (m_refused == key) {
        Refuse(chunk, AppResultCode::kFailed,
               "an earlier chunk of " + chunk.m_strName + " was refused; chunk ignored");
    }
    m_refused.reset();
    const ICardFiles* card = m_device.Card(chunk.m_wStorage);
    if (card == nullptr) {
        Refuse(chunk, AppResultCode::kNotFound,
               "no card in slot " + std::to_string(chunk.m_wStorage));
    }
    if (!ICardFiles::IsSafeFileName(chunk.m_strName)) {
        Refuse(chunk, AppResultCode::kFailed, "\"" + chunk.m_strName + "\" is not a file name");
    }
    const std::string cardPath = std::string(ICardFiles::kLauncherFolder) + chunk.m_strName;
    if (m_partial && m_partial->m_key != key) {
        Discard();
    }
    if (!m_partial) {
        const std::uint64_t room = card->FreeBytesReplacing(cardPath);
        m_partial = CPartial{key, 0, room, card->StartPartialFile()};
    }
    const std::uint64_t total = m_partial->m_qwBytes + chunk.m_data.size();
    if (total > m_partial->m_qwRoom || total > kMaxFileBytes) {
        Refuse(chunk, AppResultCode::kFailed,
               "not enough room on card " + std::to_string(chunk.m_wStorage) + " for " +
                   chunk.m_strName);
    }
    Append(chunk);
    if (!chunk.m_bLastChunk) {
        return std::nullopt;
    }
    bool placed = false;
    try {
        placed = m_partial->m_file->Place(cardPath);
    } catch (const CPalmFileError&) {
        Drop(chunk);
        throw;
    }
    if (placed) {
        m_partial.reset();
    } else {
        Refuse(chunk, AppResultCode::kFailed, "cannot place " + cardPath + " on the card");
    }
    return cardPath;
}
