#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlpserver/CHandheldClock.h"
#include "handheld/dlpserver/DlpCallArgs.h"
#include "hotsync/dlp/CDlpSession.h"

// The simulated handheld's answers to the expansion slot and VFS calls over its card folders.
// Both slots are listed, with or without a card; a volume's reference number is its slot's. A
// file written over the connection is kept in memory and written to the card (crash-safely)
// when it is closed, so a connection that drops in the middle leaves no partial file on the
// card; a write that would not fit the card's free space then is refused as it comes, so the
// memory held stays within the card's room. As on a real card, files and folders are made only
// in folders that exist.
class CDeviceCardCalls {
public:
    CDeviceCardCalls(const CHandheldDevice& device, const CHandheldClock& clock)
        : m_device(device), m_clock(clock) {}

    // The answer to a card call, or nothing when command is not one.
    std::optional<SDlpResult> Answer(std::uint8_t command, const DlpCallArgs& args);
    // At the end of the sync: files created and never opened are written empty.
    void Finish();

private:
    struct SOpenFile {
        const CCardStore* m_card = nullptr;
        std::string m_strCardPath;
        std::vector<std::uint8_t> m_data;
        std::size_t m_position = 0;
        bool m_bWritable = false;
        bool m_bChanged = false;
        std::uint64_t m_qwReplaced = 0; // the bytes of the card's file the data replaces
        std::uint64_t m_qwCardFree = 0; // the card's free bytes when the file was opened
        // Dates set while the file waits to be written, set on it when it is (by kind of date).
        std::map<std::uint16_t, std::uint32_t> m_dates = {};
    };
    using DirEntries = std::vector<std::pair<std::uint32_t, std::string>>;
    struct SOpenDirectory {
        const CCardStore* m_card = nullptr;
        std::string m_strCardPath;
        DirEntries m_entries;
    };

    std::vector<const CCardStore*> Cards() const;
    const CCardStore& Card(const CDlpFields& arg) const;
    // The argument's path in the slot's folder, or the call fails with "bad parameter".
    std::string HostPath(const CCardStore& card, const std::string& cardPath) const;

    SDlpResult EnumerateSlots() const;
    // The card in the slot the argument names; the call fails as a real handheld's does when the
    // slot is not there or holds no card.
    const CCardStore& CardInSlot(const DlpCallArgs& args) const;
    SDlpResult CardPresent(const DlpCallArgs& args) const;
    SDlpResult CardInfo(const DlpCallArgs& args) const;
    SDlpResult EnumerateVolumes() const;
    SDlpResult VolumeInfo(const DlpCallArgs& args) const;
    SDlpResult VolumeLabel(const DlpCallArgs& args) const;
    SDlpResult VolumeSize(const DlpCallArgs& args) const;
    SDlpResult DefaultDirectory(const DlpCallArgs& args) const;
    SDlpResult CreateFile(const DlpCallArgs& args);
    SDlpResult CreateDirectory(const DlpCallArgs& args) const;
    SDlpResult OpenFile(const DlpCallArgs& args);
    SDlpResult CloseFile(const DlpCallArgs& args);
    SDlpResult ReadFile(const DlpCallArgs& args);
    SDlpResult WriteFile(const DlpCallArgs& args);
    SDlpResult FileSize(const DlpCallArgs& args);
    SDlpResult DeleteFile(const DlpCallArgs& args);
    SDlpResult FileAttributes(const DlpCallArgs& args);
    SDlpResult FileDate(const DlpCallArgs& args);
    SDlpResult SetFileDate(const DlpCallArgs& args);
    SDlpResult EnumerateDirectory(const DlpCallArgs& args);

    SOpenFile& OpenedFile(const DlpCallArgs& args);
    // The card and path of the open file or directory the argument's fileRef names.
    std::pair<const CCardStore*, std::string> OpenedPath(const CDlpFields& arg);
    // Fails with "not found" unless the folder that would hold cardPath exists on the card.
    void RequireParentFolder(const CCardStore& card, const std::string& cardPath) const;
    // What the files open for writing on the card would add to it once saved.
    std::uint64_t PendingBytes(const CCardStore* card) const;
    void Save(const SOpenFile& file) const;

    const CHandheldDevice& m_device;
    const CHandheldClock& m_clock;
    std::map<std::uint32_t, SOpenFile> m_files;
    std::map<std::uint32_t, SOpenDirectory> m_directories;
    std::set<std::pair<const CCardStore*, std::string>> m_created;
    std::uint32_t m_dwNextRef = 1;
};
