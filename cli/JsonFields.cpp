/*
 * Turns catalog entries, settings, icon items and folders into ordered JSON objects. Numbers go in
 * as stored, while texts pass through DisplayText and a creator code through PalmCodeText before
 * it. The entry form takes its fields from the shared ForEachEntryField, and the others list
 * theirs in place.
 */
#include "cli/JsonFields.h"

#include "catalog/CFileEntry.h"
#include "catalog/CFolderNode.h"
#include "catalog/COVDeskConfigFields.h"
#include "palm/DisplayText.h"
#include "palm/FourCharCode.h"

Json EntryJson(const CFileEntry& entry) {
    Json json = Json::object();
    // The generic lambda accepts numbers and texts alike. Assigning to a key not yet present
    // appends it, so the order of the put calls becomes the key order.
    ForEachEntryField(entry, [&](const char* key, const auto& value) { json[key] = value; });
    return json;
}

Json SettingsJson(std::uint32_t version, const COVDeskConfigFields& settings) {
    // The braces become an object because each item is a pair that starts with a string; one item
    // of another shape would turn the whole into an array.
    return {
        {"version", version},
        {"ramTotal", settings.m_dwRamTotal},
        {"ramFree", settings.m_dwRamFree},
        {"card1Total", settings.m_dwCard1Total},
        {"card1Free", settings.m_dwCard1Free},
        {"card2Total", settings.m_dwCard2Total},
        {"card2Free", settings.m_dwCard2Free},
        {"card1Kind", settings.m_wCard1Kind},
        {"card2Kind", settings.m_wCard2Kind},
        {"card1Name", DisplayText(settings.m_strCard1Name)},
        {"card2Name", DisplayText(settings.m_strCard2Name)},
        {"viewMode", settings.m_nViewMode},
        {"storageFilter", settings.m_nStorageFilter},
        {"selectedNodeId", settings.m_dwSelectedNodeId},
        {"selectedNodeKind", settings.m_nSelectedNodeKind},
        {"showHidden", settings.m_nShowHidden},
    };
}

Json IconItemJson(std::uint32_t creator, const std::string& name) {
    return {{"creator", DisplayText(PalmCodeText(creator))}, {"name", DisplayText(name)}};
}

Json FolderJson(const CFolderNode& node) {
    return {
        {"folderId", node.m_dwFolderId},
        {"parentId", node.m_dwParentId},
        {"nextId", node.m_dwNextId},
        {"prevId", node.m_dwPrevId},
        {"depth", node.m_wDepth},
        {"aux", node.m_bAux},
        {"hasChildren", node.m_bHasChildren},
        {"state", node.m_dwState},
        {"deviceId", node.m_dwDeviceId},
        {"name", DisplayText(node.m_strName)},
    };
}
