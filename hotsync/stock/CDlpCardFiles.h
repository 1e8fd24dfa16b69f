#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "handheld/stores/HandheldStores.h"
#include "hotsync/dlp/CDlpSession.h"

// One card volume of the handheld reached over DLP's VFS calls, for the length of one HotSync:
// the card is walked once and the listing then kept up to date by this object's own writes.
// An entry whose name is not a plain file name (a "/", "..", a control byte) is neither listed
// nor followed, so no name from the handheld leads anywhere but where it is.
//
// A card has no rename: a file is written under a hidden name first, then a note naming its
// card path, then the file at its card path, and only then the note and the hidden copy are
// removed. A HotSync cut off in between leaves the note, and the next one finishes the copy
// from the hidden file before it lists the card: no file is left half-written under its name.
// A card install's partial file collects its chunks on the PC and is written so when complete.
class CDlpCardFiles : public ICardFiles {
public:
    static constexpr const char* kPartialName = "/.ovrq-copy.part";
    static constexpr const char* kPlacingName = "/.ovrq-copy.target";

    CDlpCardFiles(CDlpSession& session, std::uint16_t volRefNum, std::uint16_t slot);

    std::uint16_t Slot() const override { return m_wSlot; }
    std::uint16_t VolRefNum() const { return m_wVolRefNum; }
    std::uint64_t SizeBytes() const override;
    std::uint64_t FreeBytes() const override;
    std::uint64_t FreeBytesReplacing(const std::string& cardPath) const override;

    std::vector<CCardFile> List() const override;
    std::optional<CCardFile> Find(const std::string& cardPath) const override;
    std::vector<std::uint8_t> Read(const std::string& cardPath,
                                   std::size_t maxBytes = SIZE_MAX) const override;
    void Write(const std::string& cardPath, std::span<const std::uint8_t> bytes) const override;
    bool Remove(const std::string& cardPath) const override;
    std::unique_ptr<ICardPartialFile> StartPartialFile() const override;

    // What the listing left out, one line each, escaped.
    const std::vector<std::string>& Skipped() const { return m_skipped; }

private:
    const std::map<std::string, CCardFile>& Listed() const;
    void Walk(const std::string& folder, int depth, std::map<std::string, CCardFile>& files) const;
    CCardFile Stat(const std::string& cardPath) const;
    // Finishes a placing that a HotSync cut off, and drops a partial file left behind.
    void Heal() const;
    // Writes the file's bytes with the VFS calls, making its folders; not listed.
    void WriteRaw(const std::string& cardPath, std::span<const std::uint8_t> bytes) const;
    std::vector<std::uint8_t> ReadRaw(const std::string& cardPath, std::size_t maxBytes) const;
    bool Exists(const std::string& cardPath) const;

    CDlpSession& m_session;
    std::uint16_t m_wVolRefNum;
    std::uint16_t m_wSlot;
    mutable std::optional<std::map<std::string, CCardFile>> m_listed;
    mutable std::optional<std::uint64_t> m_qwTotal;
    mutable std::optional<std::uint64_t> m_qwUsed;
    mutable std::set<std::string> m_folders; // made or found
    mutable std::vector<std::string> m_skipped;
};
