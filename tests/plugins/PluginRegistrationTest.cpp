// `orvane plugin register` with what an installer may hand it by mistake, and a registered
// plug-in whose file has been damaged since: each is reported, naming the module, and neither
// the command nor the desktop program's loader goes down with it.
#include <filesystem>

#include "tests/plugins/PluginFixture.h"

namespace {

class PluginRegistrationTest : public CPluginFixture {
protected:
    // A copy of the plug-in's module cut to its first `size` bytes, as a copy that broke off.
    std::string CutShortCopy(const std::string& module, const std::string& name,
                             std::size_t size) const {
        std::vector<std::uint8_t> bytes = ReadBytes(module);
        bytes.resize(size);
        const std::string path = WriteFile(name, "");
        WriteBytes(path, bytes);
        return path;
    }
};

} // namespace

TEST_F(PluginRegistrationTest, RefusesWhatIsNoWorkingPlugin) {
    std::filesystem::create_directories(m_home.Path() + "/folder.so");
    const struct {
        std::string module;
        std::string why;
    } cases[] = {
        {m_home.Path() + "/gone/OVPalmDocCvt.so", "No such file or directory"},
        {WriteFile("notes.so", "hello"), ""},
        {m_home.Path() + "/folder.so", ""},
        {"/bin/true", ""},
        {CutShortCopy(ORVANE_OVPALMDOCCVT_PATH, "cut/OVPalmDocCvt.so", 64 * 1024), "cut short"},
        {ORVANE_OVCRASHINGCVT_PATH, "the module is damaged: it crashed"},
    };
    for (const auto& c : cases) {
        for (const char* action : {"register", "unregister"}) {
            const CommandResult result = RunPluginCommand(action, c.module);
            EXPECT_EQ(result.exitCode, 1) << action << " " << c.module << ": " << result.err;
            EXPECT_EQ(result.err.rfind("orvane: " + c.module + ": ", 0), 0u) << result.err;
            EXPECT_NE(result.err.find(c.why), std::string::npos) << result.err;
            EXPECT_EQ(result.out, "");
        }
    }
    EXPECT_EQ(Text("PalmDoc", "FilePath"), "(none)");
}

TEST_F(PluginRegistrationTest, APluginCutShortSinceItsRegistrationIsReportedByTheLoader) {
    const std::string module = CutShortCopy(ORVANE_OVPALMDOCCVT_PATH, "mods/OVPalmDocCvt.so",
                                            std::filesystem::file_size(ORVANE_OVPALMDOCCVT_PATH));
    Register(module);
    std::filesystem::resize_file(module, 64 * 1024);
    CPluginMessages messages;
    auto registry = Load();
    EXPECT_EQ(registry->InstalledCount() + registry->NotInstalledCount(), 0u);
    EXPECT_EQ(messages.Take(),
              std::vector<std::string>{"Failed load library of Plug-In " + module});
}
