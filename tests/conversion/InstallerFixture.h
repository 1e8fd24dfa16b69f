#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/CFileEntry.h"
#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/install/CFileInstaller.h"
#include "tests/support/ConversionFixture.h"
#include "tests/support/ScriptedInstallDialogs.h"

// A HotSync user "Ann Example" with an open catalog in the user's data folder, a settings
// record with the card kinds a test gives, PC files to install, and the installer's scripted
// dialogs.
class CInstallerFixture : public CConversionFixture {
protected:
    static constexpr const char* kUser = "Ann Example";
    static constexpr std::uint32_t kFolder = 7;

    CInstallerFixture();
    ~CInstallerFixture() override;

    // Writes the settings record's card kinds (and the names the main frame gives them).
    void SetCards(std::uint16_t card1Kind, std::uint16_t card2Kind = 0xFFFF) const;
    // A PC file with a few bytes, in a folder of the test; returns its full path.
    std::string PcFile(const std::string& relativePath) const;
    // The installer for the user, the settings record as saved now, the registry loaded now and
    // the link map.
    CFileInstaller& Installer(const std::string& userName = kUser);
    // The filed entries of the open catalog.
    std::vector<CFileEntry> Entries() const;
    // The file names in the user's install queue, sorted.
    std::vector<std::string> Queued() const;

    std::string m_strDataFolder;
    std::string m_strUserFolder;
    CScriptedInstallDialogs m_dialogs;
    std::unique_ptr<CConverterRegistry> m_registry;
    std::unique_ptr<CPcLinkMap> m_links;
    std::unique_ptr<CPendingInstallQueue> m_queue;
    std::unique_ptr<CFileInstaller> m_installer;
};
