#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "handheld/stores/HandheldStores.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/stock/CDlpCardFiles.h"
#include "hotsync/stock/CDlpRamDatabases.h"

// A handheld's databases and cards reached from the PC over the DLP session of a HotSync,
// which holds the handheld: nothing else changes it until the HotSync ends, so what was read
// is kept. Card volumes are matched to slots by the slot their volume information names (in
// the order listed when it names none), their kinds by their media type.
class CDlpHandheldStores : public IHandheldStores {
public:
    explicit CDlpHandheldStores(CDlpSession& session) : m_session(session), m_ram(session) {}

    const CDlpRamDatabases& Ram() const override { return m_ram; }
    const CDlpCardFiles* Card(std::uint16_t slot) const override;
    std::uint16_t CardKindIn(std::uint16_t slot) const override;
    std::uint64_t RamSizeBytes() const override;
    std::uint64_t RamFreeBytes(std::uint64_t replacedBytes = 0) const override;
    bool IsHeld() const override { return true; }
    // Every write went to the handheld as it was made.
    void FlushWrites() const override {}
    bool ReadsRecordByRecord() const override { return true; }
    // At the end of a run of requests: the Sync Manager may change the databases next.
    void ForgetContents() const { m_ram.ForgetContents(); }

private:
    struct CSlot {
        std::optional<CDlpCardFiles> m_card;
        std::uint16_t m_wKind = 0xFFFF;
    };
    struct CMemory {
        std::uint64_t m_qwSize = 0;
        std::uint64_t m_qwFree = 0;
        std::uint64_t m_qwGeneration = 0; // of the RAM databases when read
    };

    const std::array<CSlot, kSlotCount>& Slots() const;
    const CMemory& Memory() const;

    CDlpSession& m_session;
    CDlpRamDatabases m_ram;
    mutable std::optional<std::array<CSlot, kSlotCount>> m_slots;
    mutable std::optional<CMemory> m_memory;
};
