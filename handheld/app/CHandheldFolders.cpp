#include "handheld/app/CHandheldFolders.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "handheld/app/AppDatabases.h"
#include "handheld/app/CAppResult.h"
#include "palm/CPalmFileError.h"

namespace {
constexpr std::uint32_t kLargestFolderId = 0x7FFF; // the desktop's ids stay below this too
}

CHandheldFolders::CHandheldFolders(const IRamDatabases& ram) : m_ram(ram) {
    m_db = AppDatabases::LoadOrCreate(ram, OrvaneApp::kFolderDb, &m_bChanged);
    m_nodes = LiveNodes();
}

std::vector<CHandheldFolders::CNode> CHandheldFolders::LiveNodes() const {
    std::vector<CNode> nodes;
    for (const CPalmRecord& record : m_db.m_records) {
        if (record.IsDeleted()) {
            continue;
        }
        try {
            nodes.push_back(CNode{record.m_dwUniqueId,
                                  CFolderRecord::Unpack(record.m_data, OrvaneApp::kFolderDb)});
        } catch (const CPalmFileError&) {
        }
    }
    return nodes;
}

void CHandheldFolders::Save() {
    if (m_bChanged) {
        m_ram.Save(m_db);
        m_bChanged = false;
    }
}

std::vector<CFolderRecord> CHandheldFolders::Folders() const {
    std::map<std::uint32_t, const CFolderRecord*> byId;
    const CFolderRecord* first = nullptr;
    for (const CNode& node : m_nodes) {
        byId[node.m_folder.m_dwFolderId] = &node.m_folder;
        if (node.m_folder.m_dwPrevId == 0 && first == nullptr) {
            first = &node.m_folder;
        }
    }
    std::vector<CFolderRecord> chain;
    std::set<std::uint32_t> seen;
    for (const CFolderRecord* at = first; at != nullptr && seen.insert(at->m_dwFolderId).second;) {
        chain.push_back(*at);
        const auto next = byId.find(at->m_dwNextId);
        at = at->m_dwNextId == 0 || next == byId.end() ? nullptr : next->second;
    }
    for (const CNode& node : m_nodes) { // folders the chain does not reach still count
        if (!seen.contains(node.m_folder.m_dwFolderId)) {
            chain.push_back(node.m_folder);
        }
    }
    return chain;
}

bool CHandheldFolders::Exists(std::uint32_t folderId) const {
    return std::any_of(m_nodes.begin(), m_nodes.end(),
                       [&](const CNode& n) { return n.m_folder.m_dwFolderId == folderId; });
}

CHandheldFolders::CNode* CHandheldFolders::FindNode(std::uint32_t folderId) {
    auto it = std::find_if(m_nodes.begin(), m_nodes.end(),
                           [&](const CNode& n) { return n.m_folder.m_dwFolderId == folderId; });
    return it == m_nodes.end() ? nullptr : &*it;
}

void CHandheldFolders::CheckName(const std::string& name, std::uint32_t parentId,
                                 std::uint32_t selfId) const {
    if (name.empty() || name.find('\0') != std::string::npos) {
        throw CAppRefusal(AppResultCode::kFailed, "a folder needs a name");
    }
    for (const CNode& node : m_nodes) {
        if (node.m_folder.m_dwParentId == parentId && node.m_folder.m_strName == name &&
            node.m_folder.m_dwFolderId != selfId) {
            throw CAppRefusal(AppResultCode::kFailed,
                              "a folder named " + name + " is already there");
        }
    }
}

std::uint32_t CHandheldFolders::NewFolderId() const {
    std::set<std::uint32_t> taken;
    for (const CNode& node : m_nodes) {
        taken.insert(node.m_folder.m_dwFolderId);
    }
    const std::uint32_t above = taken.empty() ? 1 : *taken.rbegin() + 1;
    if (above <= kLargestFolderId) {
        return above;
    }
    for (std::uint32_t id = 1;; ++id) {
        if (!taken.contains(id)) {
            return id;
        }
    }
}

std::uint32_t CHandheldFolders::Create(const std::string& name, std::uint32_t parentId) {
    if (parentId != 0 && !Exists(parentId)) {
        throw CAppRefusal(AppResultCode::kNotFound, "no folder " + std::to_string(parentId));
    }
    CheckName(name, parentId, 0);
    CNode node;
    node.m_folder.m_dwFolderId = NewFolderId();
    node.m_folder.m_dwParentId = parentId;
    node.m_folder.m_strName = name;
    m_nodes.push_back(node);
    Relink();
    return node.m_folder.m_dwFolderId;
}

void CHandheldFolders::Rename(std::uint32_t folderId, const std::string& name) {
    CNode* node = FindNode(folderId);
    if (node == nullptr) {
        throw CAppRefusal(AppResultCode::kNotFound, "no folder " + std::to_string(folderId));
    }
    CheckName(name, node->m_folder.m_dwParentId, folderId);
    node->m_folder.m_strName = name;
    Relink();
}

std::vector<std::uint32_t> CHandheldFolders::Remove(std::uint32_t folderId) {
    if (!Exists(folderId)) {
        throw CAppRefusal(AppResultCode::kNotFound, "no folder " + std::to_string(folderId));
    }
    std::set<std::uint32_t> doomed{folderId};
    for (bool grew = true; grew;) {
        grew = false;
        for (const CNode& node : m_nodes) {
            if (doomed.contains(node.m_folder.m_dwParentId) &&
                doomed.insert(node.m_folder.m_dwFolderId).second) {
                grew = true;
            }
        }
    }
    for (const CNode& node : m_nodes) {
        if (doomed.contains(node.m_folder.m_dwFolderId) && node.m_dwRecordId != 0) {
            if (CPalmRecord* record = m_db.FindRecord(node.m_dwRecordId)) {
                record->m_bAttributes = PalmRecAttr::kDeleted | PalmRecAttr::kDirty;
            }
        }
    }
    std::erase_if(m_nodes,
                  [&](const CNode& n) { return doomed.contains(n.m_folder.m_dwFolderId); });
    Relink();
    return {doomed.begin(), doomed.end()};
}

void CHandheldFolders::Relink() {
    std::map<std::uint32_t, std::vector<CNode*>> children;
    std::set<std::uint32_t> ids;
    for (CNode& node : m_nodes) {
        ids.insert(node.m_folder.m_dwFolderId);
    }
    for (CNode& node : m_nodes) {
        const bool orphan = !ids.contains(node.m_folder.m_dwParentId);
        if (orphan) {
            node.m_folder.m_dwParentId = 0;
        }
        children[node.m_folder.m_dwParentId].push_back(&node);
    }
    for (auto& [parent, list] : children) {
        std::sort(list.begin(), list.end(), [](const CNode* a, const CNode* b) {
            return a->m_folder.m_strName < b->m_folder.m_strName;
        });
    }
    std::vector<CNode*> order;
    std::set<std::uint32_t> placed;
    std::function<void(std::uint32_t, std::uint16_t)> visit = [&](std::uint32_t parent,
                                                                  std::uint16_t depth) {
        for (CNode* node : children[parent]) {
            if (!placed.insert(node->m_folder.m_dwFolderId).second) {
                continue;
            }
            node->m_folder.m_wDepth = depth;
            node->m_folder.m_bHasChildren = children[node->m_folder.m_dwFolderId].empty() ? 0 : 1;
            order.push_back(node);
            visit(node->m_folder.m_dwFolderId, static_cast<std::uint16_t>(depth + 1));
        }
    };
    visit(0, 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i]->m_folder.m_dwPrevId = i == 0 ? 0 : order[i - 1]->m_folder.m_dwFolderId;
        order[i]->m_folder.m_dwNextId =
            i + 1 == order.size() ? 0 : order[i + 1]->m_folder.m_dwFolderId;
        std::vector<std::uint8_t> data = order[i]->m_folder.Pack();
        CPalmRecord* record = m_db.FindRecord(order[i]->m_dwRecordId);
        if (record == nullptr) {
            order[i]->m_dwRecordId =
                m_db.AddRecord(std::move(data), PalmRecAttr::kDirty).m_dwUniqueId;
        } else if (record->m_data != data) {
            record->m_data = std::move(data);
            record->m_bAttributes = PalmRecAttr::kDirty;
        }
    }
    m_bChanged = true;
}
