#include "conduit/engine/CRemoteCaller.h"

#include "handheld-interface/OrvaneApp.h"

CRemoteCaller::CRemoteCaller(ISyncManager& manager) : m_manager(manager) {
    m_block.creator = OrvaneApp::kCreator;
    m_block.type = OrvaneApp::kType;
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
