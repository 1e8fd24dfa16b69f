#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "handheld/stores/HandheldStores.h"

class CDeferredFlush;

// The files of one card slot, kept in a folder as a real card holds them. Card paths start with
// "/" and use "/" between parts; a path with an empty, "." or ".." part, a backslash, or one
// that leads out of the slot's folder (through a link, say) is refused, so no name from the
// PC can reach outside the card.
class CCardStore : public ICardFiles {
public:
    // The hidden file where a card install collects its chunks until the last one arrives.
    static constexpr const char* kPartialInstallName = ".ovrq-install.part";

    CCardStore(std::string rootFolder, std::uint16_t slot, std::uint64_t sizeBytes);

    std::uint16_t Slot() const override { return m_wSlot; }
    const std::string& RootFolder() const { return m_strRoot; }
    std::uint64_t SizeBytes() const override { return m_qwSize; }

    // Every regular file on the card, sorted by card path; links are not followed and the
    // partial install file is left out.
    std::vector<CCardFile> List() const override;
    // While a HotSync holds the device nothing else changes the card: the slot's folder is
    // resolved once, the bytes in use are counted once and then kept up to date by this store's
    // own Write and Remove and by every List (ForgetUsage makes the next question count again,
    // after a file was placed on the card some other way), and Write leaves the flush of what it
    // writes to `flushes`, which the holder flushes once for a batch.
    void HoldForHotSync(CDeferredFlush& flushes) { m_pHeldFlushes = &flushes; }
    void ForgetUsage() const { m_usedBytes.reset(); }
    std::uint64_t UsedBytes() const;
    std::uint64_t FreeBytes() const override;
    // The room a file written to cardPath may take: the free bytes plus those of the file it
    // would replace.
    std::uint64_t FreeBytesReplacing(const std::string& cardPath) const override;

    // The file's place in the slot's folder; nothing when the card path is refused.
    std::optional<std::string> HostPath(const std::string& cardPath) const;
    // How often the slot's folder was resolved (its links followed) for HostPath: the work the
    // checks cost. Once while the device is held.
    std::uint64_t RootResolutions() const { return m_rootResolutions; }
    // Also refuses the partial install file's name.
    static bool IsSafeCardPath(const std::string& cardPath);

    std::optional<CCardFile> Find(const std::string& cardPath) const override;
    // Writes the file crash-safely, making its folders. Throws CPalmFileError; refuses paths
    // that HostPath refuses.
    void Write(const std::string& cardPath, std::span<const std::uint8_t> bytes) const override;
    std::vector<std::uint8_t> Read(const std::string& cardPath,
                                   std::size_t maxBytes = SIZE_MAX) const override;
    // The partial file is kPartialInstallName at the card's root, put in place by rename
    // (through the system's cache, as a copy would go).
    std::unique_ptr<ICardPartialFile> StartPartialFile() const override;
    bool Remove(const std::string& cardPath) const override;
    // Removes the temporary files of writes that a kill cut short anywhere on the card, and a
    // card install's partial file; how many files went. Only while nothing writes the card.
    std::size_t RemoveStaleWrites() const;

private:
    // The slot's folder with its links followed; none when it cannot be resolved.
    std::optional<std::filesystem::path> ResolvedRoot() const;

    std::string m_strRoot;
    std::uint16_t m_wSlot;
    std::uint64_t m_qwSize;
    CDeferredFlush* m_pHeldFlushes = nullptr;            // the holder's, while held
    mutable std::optional<std::uint64_t> m_usedBytes;    // kept while held
    mutable std::optional<std::filesystem::path> m_root; // kept while held
    mutable std::uint64_t m_rootResolutions = 0;
};
