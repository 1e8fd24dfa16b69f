/*
 * Builds a simulated handheld on disk, opens a Sync Manager session on it and wraps the session's
 * calls for tests. The constructor fills a device folder, reopens it inside the simulated handheld
 * and starts the session on that handheld's transport, so the wrappers work only between
 * construction and destruction. Record calls share one buffer, so each write replaces bytes an
 * earlier block still points to.
 */
#include "tests/syncmgr/SyncSessionFixture.h"

#include <gtest/gtest.h>

#include "handheld-interface/OrvaneApp.h"
#include "handheld/device/CStockContent.h"
#include "hotsync/syncmgr/SyncSession.h"

CSyncSessionFixture::CSyncSessionFixture() : m_buffer(10240) {
    CDeviceSettings settings;
    settings.m_strUserName = "Ann Example";
    settings.m_cards[0] = CCardSlot{CardKind::kSd, 8192, ""};
    const CHandheldDevice device = CHandheldDevice::Create(m_dir.File("device"), settings);
    CStockContent(3'300'000'000u).Fill(device);
    // The simulated handheld gets its own device object, opened from the folder just filled.
    m_handheld.emplace(CHandheldDevice::Open(device.Folder()));
    BeginSyncSession(m_handheld->DesktopTransport(), LogPath());
}

CSyncSessionFixture::~CSyncSessionFixture() {
    // Runs before the members are destroyed, so the handheld and its transport still exist while
    // the session closes.
    EndSyncSession();
}

std::string CSyncSessionFixture::LogText() const {
    const auto bytes = ReadBytes(LogPath());
    return {bytes.begin(), bytes.end()};
}

CPalmDatabase CSyncSessionFixture::OnDevice(const std::string& name) const {
    const std::optional<CPalmDatabase> db = m_handheld->Device().Ram().Load(name);
    // A missing database comes back as a default-constructed one, not as a failure.
    return db ? *db : CPalmDatabase{};
}

std::uint8_t CSyncSessionFixture::Open(const char* name) {
    std::uint8_t handle = 0;
    // A failed open is recorded but doesn't stop the test; the handle starts at 0.
    EXPECT_EQ(SmOpenDatabase(name, 0, &handle, 0xE0), kSyncOk) << name;
    return handle;
}

SyncRecordBlock CSyncSessionFixture::Block(std::uint8_t handle) {
    SyncRecordBlock block;
    block.dbHandle = handle;
    block.buffer = m_buffer.data();
    block.bufferCapacity = static_cast<std::uint16_t>(m_buffer.size());
    return block;
}

SyncResult CSyncSessionFixture::Write(std::uint8_t handle, std::uint32_t& id,
                                      const std::string& text) {
    SyncRecordBlock block = Block(handle);
    std::copy(text.begin(), text.end(), m_buffer.begin());
    block.recordId = id;
    block.dataSize = static_cast<std::uint32_t>(text.size());
    const SyncResult result = SmWriteRecord(&block);
    // The id goes both ways: the caller's value selects the record, and whatever the call leaves
    // in the block is handed back.
    id = block.recordId;
    return result;
}

std::string CSyncSessionFixture::BufferText(const SyncRecordBlock& block) const {
    // Reads the shared buffer, not the block's own pointer, so call it before another write reuses
    // the buffer.
    return {m_buffer.begin(), m_buffer.begin() + block.dataSize};
}

SyncResult CSyncSessionFixture::Remote(std::uint16_t action,
                                       const std::vector<std::uint8_t>& params) {
    SyncRemoteCallBlock block;
    block.creator = OrvaneApp::kCreator;
    block.type = OrvaneApp::kType;
    block.actionCode = action;
    block.paramSize = static_cast<std::uint32_t>(params.size());
    block.params = params.empty() ? nullptr : params.data();
    return SyncCallRemoteModule(&block);
}
