#pragma once

#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/CFileCatalog.h"
#include "desktop/storage/IPendingInstalls.h"
#include "platform/messagebox/CScriptedMessageBox.h"
#include "tests/support/TempDir.h"

// Records the calls that keep the install aide's queue in step.
class CRecordingInstalls : public IPendingInstalls {
public:
    int RetargetPendingInstall(const CFileEntry& entry, std::uint16_t newStorage) override;
    int WithdrawPendingInstall(const CFileEntry& entry) override;

    // "retarget NAME from S to T", "withdraw NAME"
    std::vector<std::string> m_calls;
};

// The description of one catalog entry in a table of cases.
struct SEntrySpec {
    std::string name;
    std::uint16_t storage = 0;
    std::string type = "DATA";
    std::string path;
    std::uint32_t flags = 0;
    std::string creator = "tEst";
    std::uint16_t attributes = 0;
    std::uint32_t size = 100;
    std::uint32_t folderId = 7;
    std::uint32_t aux = 1;
};

// Names the cases of a parameterised table after their labels, as test names allow.
struct CLabelName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        std::string name = info.param.label;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    }
};

// A catalog of its own in a temporary folder, a scripted message box and a recording install
// queue; files.dat is read back from the disk to see what a batch saved.
class StorageFixture : public ::testing::Test {
protected:
    StorageFixture();
    ~StorageFixture() override;

    CFileEntry* Add(const SEntrySpec& spec);
    // The entries saved in files.dat, filed ones and the delete list.
    std::vector<CFileEntry> Saved() const;
    std::optional<CFileEntry> SavedEntry(const std::string& name) const;

    CTempDir m_dir;
    CFileCatalog m_catalog{m_dir.Path()};
    CRecordingInstalls m_installs;
    std::shared_ptr<CScriptedMessageBox> m_messages = std::make_shared<CScriptedMessageBox>();
};
