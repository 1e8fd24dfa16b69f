#include "conduit/engine/CRemoteCaller.h"

#include "palm/FourCharCode.h"

CRemoteCaller::CRemoteCaller(ISyncManager& manager) : m_manager(manager) {
    m_block.creator = PalmCode("OVRQ");
    m_block.type = PalmCode("appl");
}

SyncResult CRemoteCaller::Call(std::uint16_t actionCode, std::span<const std::uint8_t> params) {
    m_block.actionCode = actionCode;
    m_block.paramSize = static_cast<std::uint32_t>(params.size());
    m_block.params = params.empty() ? nullptr : params.data();
    m_block.resultSize = 0;
    m_block.result = nullptr;
    const SyncResult result = m_manager.CallRemoteModule(&m_block);
    m_bWriteFailed = m_bWriteFailed || result == kSyncErrDevice;
    return result;
}
