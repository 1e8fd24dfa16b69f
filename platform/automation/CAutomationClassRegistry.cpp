/*
 * Maps prog ids to class ids, and class ids to server command lines, through default values of
 * registry keys. Register writes the links in both directions, while ClassIdOf and ServerCommandOf
 * follow them from prog id to class id to command. Ids are checked with IsValidClassName before
 * they become part of a key path. The one piece of state is the error text of a failed Register or
 * Unregister; the lookups report failure by returning nullopt alone.
 */
#include "platform/automation/CAutomationClassRegistry.h"

#include "platform/automation/CRunningObjectTable.h"
#include "platform/processes/CommandLineWords.h"
#include "platform/registry/CRegistryKey.h"

namespace {

const std::string kClassesKey = "Software\\Classes\\";
const std::string kClassIdsKey = "Software\\Classes\\CLSID\\";
constexpr std::size_t kMaxCommandLineLength = 32767;

// A key that cannot be opened and a value that cannot be read both give nullopt, so callers cannot
// tell them apart.
std::optional<std::string> ReadDefaultValue(const std::string& key, std::size_t maxLength) {
    CRegistryKey registry;
    std::string value;
    if (registry.Open(key) != ERegResult::Success ||
        registry.ReadString("", value, maxLength) != ERegResult::Success) {
        return std::nullopt;
    }
    return value;
}

// The caller passes its own CRegistryKey so that it can ask the same object for LastErrorText()
// after a failure.
bool WriteDefaultValue(CRegistryKey& registry, const std::string& key, const std::string& value) {
    return registry.Create(key) == ERegResult::Success &&
           registry.WriteString("", value) == ERegResult::Success;
}

} // namespace

bool CAutomationClassRegistry::Register(const std::string& progId, const std::string& classId,
                                        const std::vector<std::string>& serverCommand) {
    if (!CRunningObjectTable::IsValidClassName(progId) ||
        !CRunningObjectTable::IsValidClassName(classId)) {
        return Fail("not a valid automation class name: " + progId + " / " + classId);
    }
    if (serverCommand.empty() || serverCommand.front().empty()) {
        return Fail("no server command for " + progId);
    }
    CRegistryKey registry;
    const std::string classKey = kClassIdsKey + classId;
    // The chain stops at the first failed write, so LastErrorText() below belongs to that write.
    if (!WriteDefaultValue(registry, kClassesKey + progId + "\\CLSID", classId) ||
        !WriteDefaultValue(registry, classKey + "\\ProgID", progId) ||
        !WriteDefaultValue(registry, classKey + "\\LocalServer32",
                           JoinCommandLine(serverCommand))) {
        return Fail("cannot register " + progId + ": " + registry.LastErrorText());
    }
    return true;
}

bool CAutomationClassRegistry::Unregister(const std::string& progId) {
    // Read before anything is deleted, because the class id is stored under the prog id key that
    // goes below.
    const auto classId = ClassIdOf(progId);
    if (!classId) {
        return Fail(progId + " is not registered");
    }
    CRegistryKey registry;
    registry.DeleteKey(kClassIdsKey + *classId);
    if (registry.DeleteKey(kClassesKey + progId) != ERegResult::Success) {
        return Fail("cannot unregister " + progId + ": " + registry.LastErrorText());
    }
    return true;
}

std::optional<std::string> CAutomationClassRegistry::ClassIdOf(const std::string& progId) {
    if (!CRunningObjectTable::IsValidClassName(progId)) {
        return std::nullopt;
    }
    auto classId =
        ReadDefaultValue(kClassesKey + progId + "\\CLSID", CRegistryKey::kMaxStringLength);
    // The stored text is checked as well, since callers build further key paths and a socket path
    // from it.
    if (!classId || !CRunningObjectTable::IsValidClassName(*classId)) {
        return std::nullopt;
    }
    return classId;
}

std::optional<std::vector<std::string>>
CAutomationClassRegistry::ServerCommandOf(const std::string& classId) {
    if (!CRunningObjectTable::IsValidClassName(classId)) {
        return std::nullopt;
    }
    const auto line =
        ReadDefaultValue(kClassIdsKey + classId + "\\LocalServer32", kMaxCommandLineLength);
    if (!line) {
        return std::nullopt;
    }
    auto words = SplitCommandLine(*line);
    // An empty vector is refused here, so a caller may use front() on any result.
    if (!words || words->empty()) {
        return std::nullopt;
    }
    return words;
}

bool CAutomationClassRegistry::Fail(std::string text) {
    m_strError = std::move(text);
    return false;
}
