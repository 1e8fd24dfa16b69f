#include "desktop/views/CFolderNameRule.h"

#include <algorithm>
#include <unordered_set>

#include "catalog/CFolderTree.h"

namespace {

constexpr const char* kNewFolderName = "New Folder";

// The names of the parent's sub-folders, the folder itself left out.
std::unordered_set<std::string> SiblingNames(const CFolderTree& tree, std::uint32_t parentId,
                                             std::uint32_t folderId) {
    std::unordered_set<std::string> names;
    // A damaged chain could lead back to a sibling already seen; the walk ends there.
    std::unordered_set<std::uint32_t> seen;
    for (const CFolderNode* child = tree.FirstChild(parentId);
         child != nullptr && seen.insert(child->m_dwFolderId).second;
         child = tree.NextSibling(*child)) {
        if (child->m_dwFolderId != folderId) {
            names.insert(child->m_strName);
        }
    }
    return names;
}

bool IsControlCharacter(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value == 0x7F;
}

} // namespace

std::optional<std::string> CFolderNameRule::Refusal(const std::string& name,
                                                    const CFolderTree& tree, std::uint32_t parentId,
                                                    std::uint32_t folderId) {
    if (std::any_of(name.begin(), name.end(), IsControlCharacter)) {
        return "A folder name cannot contain control characters such as tabs or line breaks.";
    }
    if (name.size() > kMaxNameBytes) {
        return "A folder name can be at most " + std::to_string(kMaxNameBytes) +
               " bytes long; the handheld cannot keep a longer one.";
    }
    if (SiblingNames(tree, parentId, folderId).contains(name)) {
        return "There is already a folder named \"" + name + "\" here.";
    }
    return std::nullopt;
}

std::string CFolderNameRule::NewFolderName(const CFolderTree& tree, std::uint32_t parentId) {
    const std::unordered_set<std::string> taken = SiblingNames(tree, parentId, 0);
    std::string name = kNewFolderName;
    for (int number = 2; taken.contains(name); ++number) {
        name = std::string(kNewFolderName) + " " + std::to_string(number);
    }
    return name;
}
