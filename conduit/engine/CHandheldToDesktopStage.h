#pragma once

#include <cstdint>

#include "conduit/engine/CSyncStage.h"

// The base of the stages whose data flows from the handheld to the desktop only (preferences,
// icons): they keep no desktop objects and write no record, and every sync action reads the
// handheld (HandheldOverwrites). The handheld's single changes are not looked at.
template <class TObject>
class CHandheldToDesktopStage : public CSyncStage<TObject> {
protected:
    using CSyncStage<TObject>::CSyncStage;

    SyncResult ChangeFromHandheld(TObject&) override { return kSyncOk; }
    SyncResult DeleteFromHandheld(TObject&) override { return kSyncOk; }
    SyncResult Pack(TObject&, SyncRecordBlock&) override { return kSyncOk; }
    TObject* First() override { return nullptr; }
    TObject* Next() override { return nullptr; }
    SyncResult SetRecordId(TObject&, std::uint32_t) override { return kSyncOk; }
    std::uint32_t GetRecordId(const TObject&) override { return 0; }
    std::uint32_t& FlagWord(TObject&) override { return m_dwNoFlags; }
    SyncResult FastSync() override { return this->HandheldOverwrites(); }
    SyncResult SlowSync() override { return this->HandheldOverwrites(); }
    SyncResult DesktopOverwrites() override { return this->HandheldOverwrites(); }

private:
    std::uint32_t m_dwNoFlags = 0; // no desktop object carries changes
};
