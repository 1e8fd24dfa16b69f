#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "handheld/pdb/CPalmDatabase.h"

// What the handheld knows of a database in its internal memory without opening it.
struct CRamDatabaseInfo {
    std::string m_strName;
    std::string m_strHostPath; // on a simulated device: the .pdb or .prc file in ram/
    std::uint16_t m_wAttributes = 0;
    std::uint16_t m_wVersion = 0;
    std::uint32_t m_dwCreationDate = 0;
    std::uint32_t m_dwModificationDate = 0;
    std::uint32_t m_dwBackupDate = 0;
    std::uint32_t m_dwModificationNumber = 0;
    std::uint32_t m_dwType = 0;
    std::uint32_t m_dwCreator = 0;
    std::uint32_t m_dwEntryCount = 0; // records or resources
    std::uint64_t m_qwSize = 0;       // bytes of the database in a Palm database file
    // False when a listing left out the entry count and size (a handheld lists databases
    // without them); Find always gives them.
    bool m_bSized = true;

    bool IsReadOnly() const { return (m_wAttributes & PalmDbAttr::kReadOnly) != 0; } // ROM
};

// A file on an expansion card.
struct CCardFile {
    std::string m_strCardPath; // as the handheld sees it: "/PALM/Launcher/Chess.prc"
    std::string m_strHostPath; // on a simulated device: where it lives in the slot's folder
    std::uint64_t m_qwSize = 0;
    std::uint32_t m_dwDate = 0; // Palm date of the last change
};

// What a database holds, told without reading its records.
struct CDatabaseSummary {
    std::vector<std::uint8_t> m_appInfo;
    std::uint32_t m_dwEntryCount = 0;
};

// The databases of a handheld's internal memory, known by the name in their header.
class IRamDatabases {
public:
    virtual ~IRamDatabases() = default;

    // Every readable database, sorted by name. Databases that cannot be read are left out
    // and, when problems is given, described there (one message naming the database each).
    virtual std::vector<CRamDatabaseInfo>
    List(std::vector<std::string>* problems = nullptr) const = 0;
    virtual std::optional<CRamDatabaseInfo> Find(const std::string& name) const = 0;
    // Throws CPalmFileError when the database cannot be read.
    virtual std::optional<CPalmDatabase> Load(const std::string& name) const = 0;
    // Creates or replaces the database of that name. Throws CPalmFileError.
    virtual void Save(const CPalmDatabase& db) const = 0;
    virtual bool Remove(const std::string& name) const = 0;
    // The database's application block and entry count; none when there is no such database.
    // Throws CPalmFileError.
    virtual std::optional<CDatabaseSummary> Summarize(const std::string& name) const = 0;
};

// A file being written onto a card in pieces, under a hidden name until Place puts it at its
// card path; dropped when the object goes unplaced.
class ICardPartialFile {
public:
    virtual ~ICardPartialFile() = default;
    // False when the write failed; the file is then incomplete.
    virtual bool Append(std::span<const std::uint8_t> bytes) = 0;
    // Writes what is held back: the file is complete. False when that failed.
    virtual bool Finish() = 0;
    // Puts the finished file at cardPath (replacing a file there); false when that failed,
    // the partial file being dropped then. Throws CDeviceWriteError when the card could not
    // be written.
    virtual bool Place(const std::string& cardPath) = 0;
    // Where the partial file is, for messages.
    virtual std::string Where() const = 0;
};

// The files of one card in a slot. Card paths start with "/" and use "/" between parts; a path
// with an empty, "." or ".." part or a backslash is refused.
class ICardFiles {
public:
    // Where applications and the files installed or moved onto a card go.
    static constexpr const char kLauncherFolder[] = "/PALM/Launcher/";

    virtual ~ICardFiles() = default;

    virtual std::uint16_t Slot() const = 0;
    virtual std::uint64_t SizeBytes() const = 0;
    virtual std::uint64_t FreeBytes() const = 0;
    // The room a file written to cardPath may take: the free bytes plus those of the file it
    // would replace.
    virtual std::uint64_t FreeBytesReplacing(const std::string& cardPath) const = 0;

    // Every regular file on the card, sorted by card path.
    virtual std::vector<CCardFile> List() const = 0;
    virtual std::optional<CCardFile> Find(const std::string& cardPath) const = 0;
    // The file's first maxBytes bytes (all of them by default). Throws CPalmFileError.
    virtual std::vector<std::uint8_t> Read(const std::string& cardPath,
                                           std::size_t maxBytes = SIZE_MAX) const = 0;
    // Writes the file whole, making its folders. Throws CPalmFileError.
    virtual void Write(const std::string& cardPath, std::span<const std::uint8_t> bytes) const = 0;
    virtual bool Remove(const std::string& cardPath) const = 0;
    // A new partial file, replacing any earlier one. Throws CPalmFileError.
    virtual std::unique_ptr<ICardPartialFile> StartPartialFile() const = 0;

    static bool IsSafeCardPath(const std::string& cardPath);
    // A single name (no separators) that can stand as the last part of a card path.
    static bool IsSafeFileName(const std::string& name);
};

// A handheld's databases and cards, as its application works on them: on the handheld itself
// or from the PC.
class IHandheldStores {
public:
    static constexpr std::size_t kSlotCount = 2;

    virtual ~IHandheldStores() = default;

    virtual const IRamDatabases& Ram() const = 0;
    // Card in slot 1 or 2; nothing when the slot is empty or the number is not a slot.
    virtual const ICardFiles* Card(std::uint16_t slot) const = 0;
    // The kind of card the slot holds (CardKind), whether or not it can be reached.
    virtual std::uint16_t CardKindIn(std::uint16_t slot) const = 0;

    virtual std::uint64_t RamSizeBytes() const = 0;
    // The bytes left in RAM, counting those of a database about to be replaced
    // (replacedBytes) as free.
    virtual std::uint64_t RamFreeBytes(std::uint64_t replacedBytes = 0) const = 0;

    // While a HotSync holds the handheld nothing else changes it, so the application may keep
    // what it read between requests and write its databases once, at the end of a run.
    virtual bool IsHeld() const = 0;
    // The end of a run of requests: makes what they wrote last. Throws CDeviceWriteError.
    virtual void FlushWrites() const = 0;
    // Whether reading a database costs a request per record (over DLP), so that a rescan
    // should take the catalog as it stands when the files are listed as they were when it was
    // last written (CFileScanner::Fingerprint).
    virtual bool ReadsRecordByRecord() const { return false; }
};
