#include "tests/plugins/PluginFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/conversion/CPluginCheckCache.h"
#include "platform/hotsync/HotSyncUserData.h"
#include "platform/registry/CRegistryKey.h"

namespace {

std::string PluginKey(const std::string& plugin) {
    return std::string(CConverterRegistry::kConvertersKey) + "\\" + plugin;
}

} // namespace

CPluginFixture::CPluginFixture() {
    EXPECT_EQ(AddHotSyncUser(kUser, 1234), 0);
}

CommandResult CPluginFixture::RunPluginCommand(const std::string& action,
                                               const std::string& module) {
    return RunCommand(ORVANE_ORVANE_PATH, {"plugin", action, module});
}

void CPluginFixture::Register(const std::string& module) {
    const CommandResult result = RunPluginCommand("register", module);
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
}

void CPluginFixture::SetText(const std::string& plugin, const std::string& name,
                             const std::string& value) {
    CRegistryKey key;
    ASSERT_EQ(key.Create(PluginKey(plugin)), ERegResult::Success);
    ASSERT_EQ(key.WriteString(name, value), ERegResult::Success);
}

void CPluginFixture::SetNumber(const std::string& plugin, const std::string& name,
                               std::uint32_t value) {
    CRegistryKey key;
    ASSERT_EQ(key.Create(PluginKey(plugin)), ERegResult::Success);
    ASSERT_EQ(key.WriteDword(name, value), ERegResult::Success);
}

std::string CPluginFixture::Text(const std::string& plugin, const std::string& name) {
    CRegistryKey key;
    std::string value;
    if (key.Open(PluginKey(plugin)) != ERegResult::Success ||
        key.ReadString(name, value, 4095) != ERegResult::Success) {
        return "(none)";
    }
    return value;
}

std::unique_ptr<CConverterRegistry> CPluginFixture::Load() const {
    return std::make_unique<CConverterRegistry>(nullptr, EAssocPersistence::ReadOnly);
}

void CPluginFixture::ForgetKeptChecks() {
    std::filesystem::remove(CPluginCheckCache::DefaultPath());
}

CConverterPlugin& CPluginFixture::Plugin(CConverterRegistry& registry, const std::string& name) {
    for (std::size_t i = 0; i < registry.InstalledCount(); ++i) {
        if (registry.InstalledAt(i)->RegistryName() == name) {
            return *registry.InstalledAt(i);
        }
    }
    for (std::size_t i = 0; i < registry.NotInstalledCount(); ++i) {
        if (registry.NotInstalledAt(i)->RegistryName() == name) {
            return *registry.NotInstalledAt(i);
        }
    }
    ADD_FAILURE() << "no plug-in " << name;
    throw std::runtime_error("no plug-in " + name);
}

std::vector<std::string> CPluginFixture::QueuedFiles() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(
             m_home.Path() + "/.local/share/hotsync/" + kUser + "/Install", error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string CPluginFixture::QueuedFile(const std::string& name) const {
    return m_home.Path() + "/.local/share/hotsync/" + kUser + "/Install/" + name;
}

std::string CPluginFixture::WriteFile(const std::string& name, const std::string& content) const {
    const std::string path = m_home.Path() + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

CPluginMessages::CPluginMessages() {
    testing::internal::CaptureStderr();
}

std::vector<std::string> CPluginMessages::Take() {
    if (m_bTaken) {
        return {};
    }
    m_bTaken = true;
    std::istringstream captured(testing::internal::GetCapturedStderr());
    const std::string prefix = "orvane: message: ";
    std::vector<std::string> texts;
    for (std::string line; std::getline(captured, line);) {
        if (line.rfind(prefix, 0) == 0) {
            texts.push_back(line.substr(prefix.size()));
        }
    }
    return texts;
}
