#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/conversion/CConverterRegistry.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

// A temporary HOME with one HotSync user, where a converter plug-in is registered as its
// installer does (`orvane plugin register`) and loaded by the desktop program's own loader.
class CPluginFixture : public testing::Test {
protected:
    static constexpr const char* kUser = "Ann Example";

    CPluginFixture();

    // `orvane plugin register|unregister MODULE`.
    static CommandResult RunPluginCommand(const std::string& action, const std::string& module);
    // Registers the module and expects success.
    static void Register(const std::string& module);
    // A value of the plug-in's own key.
    static void SetText(const std::string& plugin, const std::string& name,
                        const std::string& value);
    static void SetNumber(const std::string& plugin, const std::string& name, std::uint32_t value);
    static std::string Text(const std::string& plugin, const std::string& name);

    // Loads every registered plug-in as the desktop program does.
    std::unique_ptr<CConverterRegistry> Load() const;
    // Removes the kept checks of the modules, so that the next Load asks each one again.
    static void ForgetKeptChecks();
    // The loaded plug-in of that registry name, installed or not; fails the test when absent.
    static CConverterPlugin& Plugin(CConverterRegistry& registry, const std::string& name);

    // The files in the user's install queue, by name.
    std::vector<std::string> QueuedFiles() const;
    std::string QueuedFile(const std::string& name) const;
    std::string WriteFile(const std::string& name, const std::string& content) const;

    CTempHome m_home;
};

// Captures what the plug-ins' own message boxes print (ORVANE_NONINTERACTIVE=1 puts each on
// standard error as "orvane: message: TEXT") while the object lives.
class CPluginMessages {
public:
    CPluginMessages();
    ~CPluginMessages() { Take(); }
    CPluginMessages(const CPluginMessages&) = delete;
    CPluginMessages& operator=(const CPluginMessages&) = delete;
    // The texts shown, in order; ends the capture.
    std::vector<std::string> Take();

private:
    bool m_bTaken = false;
};
