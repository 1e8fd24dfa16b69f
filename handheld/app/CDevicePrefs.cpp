#include "handheld/app/CDevicePrefs.h"

#include <algorithm>
#include <cstring>

#include "handheld/app/AppDatabases.h"
#include "handheld/stores/CardKind.h"

namespace {

std::uint32_t Kb(std::uint64_t bytes) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes / 1024, 0xFFFFFFFFu));
}

} // namespace

CPrefsRecord CDevicePrefs::Measure() const {
    CPrefsRecord prefs;
    prefs.m_dwRamTotalKb = Kb(m_device.RamSizeBytes());
    prefs.m_dwRamFreeKb = Kb(m_device.RamFreeBytes());
    const auto card = [&](std::uint16_t slot, std::uint32_t& total, std::uint32_t& free,
                          std::uint16_t& kind, std::array<std::uint8_t, 20>& block) {
        kind = m_device.CardKindIn(slot);
        if (const ICardFiles* store = m_device.Card(slot)) {
            total = Kb(store->SizeBytes());
            free = Kb(store->FreeBytes());
        }
        const char* name = CardKindName(kind);
        std::memcpy(block.data(), name, std::strlen(name));
    };
    card(1, prefs.m_dwCard1TotalKb, prefs.m_dwCard1FreeKb, prefs.m_wCard1Kind, prefs.m_block1);
    card(2, prefs.m_dwCard2TotalKb, prefs.m_dwCard2FreeKb, prefs.m_wCard2Kind, prefs.m_block2);
    return prefs;
}

void CDevicePrefs::Update() const {
    CPalmDatabase db = AppDatabases::LoadOrCreate(m_device.Ram(), OrvaneApp::kPrefsDb);
    const std::vector<std::uint8_t> data = Measure().Pack();
    bool changed = false; // a new PrefsDB has no record yet, so it is saved below
    CPalmRecord* kept = nullptr;
    for (CPalmRecord& record : db.m_records) {
        if (record.IsDeleted()) {
            continue;
        }
        if (kept == nullptr) {
            kept = &record;
        } else {
            record.m_bAttributes = PalmRecAttr::kDeleted | PalmRecAttr::kDirty; // one record only
            changed = true;
        }
    }
    if (kept == nullptr) {
        db.AddRecord(data, PalmRecAttr::kDirty);
        changed = true;
    } else if (kept->m_data != data) {
        kept->m_data = data;
        kept->m_bAttributes = PalmRecAttr::kDirty;
        changed = true;
    }
    if (changed) {
        m_device.Ram().Save(db);
    }
}
