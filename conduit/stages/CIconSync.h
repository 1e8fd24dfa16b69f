#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catalog/CIconList.h"
#include "conduit/engine/CHandheldToDesktopStage.h"
#include "conduit/engine/CRemoteCaller.h"
#include "handheld-interface/CIconTempRecord.h"
#include "platform/files/CDeferredFlush.h"

// The fourth sync stage: fetches the icons of the handheld's applications that have none on the
// PC yet. It asks the handheld application to export them into the temporary database
// OVIconTemp (one request 60008 per creator), converts each exported bitmap family into
// "<name>_S.bmp" or "<name>_L.bmp" in the user data folder and records the application in the
// icon list, whose iconList.dat is saved when the stage has run (a failed save fails it), after
// the icon files were flushed to disk in one go.
// OVIconTemp is deleted before and after. Every sync action does the same; under action 2 a missing
// OVIconTemp (nothing was exported) answers kSyncErrNotFound.
//
// A record whose icon cannot be used ends the pass with kIconUnusable, and the icons after it
// wait for a later HotSync; its creator is recorded all the same, so it is not asked for again.
// The OVIconTemp record is handheld-interface/CIconTempRecord.h; the scratch holds its icon name
// as the desktop keeps text (CR LF line ends).
class CIconSync : public CHandheldToDesktopStage<CIconTempRecord> {
public:
    static constexpr SyncResult kIconUnusable = static_cast<SyncResult>(-1);

    // Opens the icon list of the user data folder; a damaged iconList.dat throws
    // CArchiveException and the stage is not made.
    CIconSync(ISyncManager& manager, const CSyncProperties& properties);
    ~CIconSync() override;

protected:
    SyncResult Prepare() override;
    SyncResult WriteBack() override;
    bool RequestWriteFailed() const override { return m_app.WriteFailed(); }
    SyncResult AddFromHandheld(CIconTempRecord& scratch) override;
    bool Unpack(const SyncRecordBlock& record, CIconTempRecord& scratch) override;
    std::unique_ptr<CIconTempRecord> NewScratch() override;
    SyncResult HandheldOverwrites() override;

private:
    // The creators of the handheld's applications, in the order the search finds them, that
    // have no icon yet.
    std::vector<std::uint32_t> CreatorsWithoutIcon();
    void RequestIcons(const std::vector<std::uint32_t>& creators);
    void DeleteTempDatabase();

    CIconList* m_iconList = nullptr;
    CRemoteCaller m_app;
    CDeferredFlush m_iconFiles; // flushed once, before iconList.dat names them
};
