/*
 * Finds the handheld's cards and memory figures through the session when they are first asked for,
 * and keeps them. Slots assigns volumes to slots once, and Card and CardKindIn answer from that
 * table. The memory figures are read again only when the generation of the RAM databases has moved
 * on, as it does after a Save or Remove there.
 */
#include "hotsync/stock/CDlpHandheldStores.h"

#include <algorithm>

#include "handheld/stores/CardKind.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/stock/DlpStoreErrors.h"

const std::array<CDlpHandheldStores::CSlot, IHandheldStores::kSlotCount>&
CDlpHandheldStores::Slots() const {
    if (m_slots) {
        return *m_slots;
    }
    std::array<CSlot, kSlotCount> slots;
    std::vector<std::uint16_t> volumes;
    try {
        volumes = m_session.EnumerateVolumes();
    } catch (const CDlpCallError&) {
        // a handheld without expansion support has no cards
    }
    std::size_t next = 0;
    for (const std::uint16_t volume : volumes) {
        std::uint16_t slot = 0;
        std::uint32_t media = 0;
        DlpStoreErrors::Reading("card volume " + std::to_string(volume), [&] {
            const CDlpFields info = m_session.VolumeInfo(volume);
            slot = static_cast<std::uint16_t>(info.Number("slotRefNum"));
            media = info.Number("mediaType");
        });
        // A volume that names no valid slot, or one already taken, gets the lowest free slot: if
        // two volumes both name slot 1, the second goes to the next free one. The search never has
        // to move back, because no slot is emptied in this loop.
        if (slot < 1 || slot > kSlotCount || slots[slot - 1].m_card) {
            while (next < kSlotCount && slots[next].m_card) {
                ++next;
            }
            if (next == kSlotCount) {
                break; // more volumes than slots: the first ones are the cards
            }
            slot = static_cast<std::uint16_t>(next + 1);
        }
        slots[slot - 1].m_card.emplace(m_session, volume, slot);
        slots[slot - 1].m_wKind = CardKindOfMedia(media);
    }
    return m_slots.emplace(std::move(slots));
}

const CDlpCardFiles* CDlpHandheldStores::Card(std::uint16_t slot) const {
    if (slot < 1 || slot > kSlotCount) {
        return nullptr;
    }
    const CSlot& held = Slots()[slot - 1];
    // Points into m_slots, which is filled once and not replaced, so the pointer holds as long as
    // this object lives.
    return held.m_card ? &*held.m_card : nullptr;
}

std::uint16_t CDlpHandheldStores::CardKindIn(std::uint16_t slot) const {
    return slot < 1 || slot > kSlotCount ? CardKind::kNone : Slots()[slot - 1].m_wKind;
}

const CDlpHandheldStores::CMemory& CDlpHandheldStores::Memory() const {
    if (!m_memory || m_memory->m_qwGeneration != m_ram.Generation()) {
        CMemory memory;
        memory.m_qwGeneration = m_ram.Generation();
        DlpStoreErrors::Reading("the handheld's memory", [&] {
            const SDlpResult storage = m_session.ReadStorageInfo(0);
            const CDlpFields& card = storage.Arg(DlpArg::kFirst).Entries("cards").at(0);
            memory.m_qwSize = card.Number("ramSize");
            memory.m_qwFree = card.Number("freeRam");
        });
        m_memory = memory;
    }
    return *m_memory;
}

std::uint64_t CDlpHandheldStores::RamSizeBytes() const {
    return Memory().m_qwSize;
}

std::uint64_t CDlpHandheldStores::RamFreeBytes(std::uint64_t replacedBytes) const {
    const CMemory& memory = Memory();
    // Capped at the memory's size: with 1000 bytes in all, 900 free and 200 replaced, the answer
    // is 1000 and not 1100.
    return std::min(memory.m_qwSize, memory.m_qwFree + replacedBytes);
}
