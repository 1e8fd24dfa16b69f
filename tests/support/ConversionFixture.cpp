#include "tests/support/ConversionFixture.h"

#include <filesystem>
#include <fstream>

#include "platform/messagebox/CMessageBoxService.h"
#include "platform/registry/CRegistryKey.h"

namespace {

std::string PluginKey(const std::string& name) {
    return "Software\\Orvane\\Converters\\" + name;
}

} // namespace

CConversionFixture::CConversionFixture() {
    CMessageBoxService::Instance().InstallBackend(m_messages);
}

CConversionFixture::~CConversionFixture() {
    CMessageBoxService::Instance().InstallBackend(nullptr);
}

std::string CConversionFixture::AddPlugin(const std::string& name,
                                          const std::vector<Setting>& settings) {
    const std::string path = m_home.Path() + "/" + name + ".so";
    std::filesystem::copy_file(ORVANE_OVTESTCVT_PATH, path,
                               std::filesystem::copy_options::overwrite_existing);
    RegisterPath(name, path);
    CRegistryKey key;
    EXPECT_EQ(key.Open(PluginKey(name)), ERegResult::Success);
    key.WriteString("CallLog", m_home.Path() + "/" + name + ".log");
    for (const auto& [value, data] : settings) {
        if (const auto* text = std::get_if<std::string>(&data)) {
            key.WriteString(value, *text);
        } else {
            key.WriteDword(value, std::get<std::uint32_t>(data));
        }
    }
    return path;
}

void CConversionFixture::RegisterPath(const std::string& name, const std::string& path) {
    CRegistryKey key;
    ASSERT_EQ(key.Create(PluginKey(name)), ERegResult::Success);
    ASSERT_EQ(key.WriteString("FilePath", path), ERegResult::Success);
}

std::vector<std::string> CConversionFixture::Calls(const std::string& name) const {
    std::ifstream log(m_home.Path() + "/" + name + ".log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
        lines.push_back(line);
    }
    return lines;
}
