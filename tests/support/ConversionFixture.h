#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/messagebox/CScriptedMessageBox.h"
#include "tests/support/TempDir.h"

// A temporary HOME whose registry names copies of the test converter plug-in, and the boxes
// the code under test shows.
class CConversionFixture : public testing::Test {
protected:
    using Setting = std::pair<std::string, std::variant<std::string, std::uint32_t>>;

    CConversionFixture();
    ~CConversionFixture() override;

    // Copies the test plug-in to its own file (a module of its own) and registers it under
    // `name` with these settings; its calls go to a log of its own. Returns the library path.
    std::string AddPlugin(const std::string& name, const std::vector<Setting>& settings = {});
    // Registers `name` with a library path of the test's choice and no settings.
    void RegisterPath(const std::string& name, const std::string& path);
    // The plug-in's calls, one line each: the entry point's name, then its arguments, tabs
    // between them.
    std::vector<std::string> Calls(const std::string& name) const;
    std::vector<std::string> Messages() const { return m_messages->Texts(); }

    CTempHome m_home;
    std::shared_ptr<CScriptedMessageBox> m_messages = std::make_shared<CScriptedMessageBox>();
};
