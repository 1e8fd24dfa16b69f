/*
 * Stores the queued batches in ovundo.dat and reads them back, as one signed and versioned archive
 * stamped with the identity of files.dat. Each write helper has a read twin that must take the
 * same fields in the same order, since the format has no tags to resynchronize on. Save stamps the
 * identity files.dat has at that moment, so files.dat must be written first and the journal after
 * it. Load keeps nothing when the signature, version or stamp differs, and hands the batches over
 * only once all of them were read.
 */
#include "desktop/session/CChangeJournal.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "catalog/Archive.h"
#include "catalog/DataFile.h"
#include "catalog/FilesDatFormat.h"

namespace {

constexpr const char* kSignature = "ovundo.dat";
// Load takes exactly this version, so a changed layout needs a new number; journals of the old
// layout then read as empty.
constexpr std::uint32_t kVersion = 1;
// A change's smallest size: two absent records and no link.
constexpr std::size_t kSmallestChange = 2 + 4;
// An empty label's length byte, the direction, the card word, six figures and the change count: 1
// + 1 + 2 + 24 + 4 = 32 bytes.
constexpr std::size_t kSmallestBatch = 1 + 1 + 2 + 6 * 4 + 4;
// An empty name's length byte and the two bytes that say whether a path follows.
constexpr std::size_t kSmallestLink = 1 + 2;

// Which file files.dat is now: device, inode, size and modification time; all 0 without one.
// Every save of files.dat replaces it by a new file, so a file written since differs.
std::array<std::uint64_t, 4> Identity(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // A journal saved while files.dat was missing therefore still matches as long as it is
        // missing.
        return {};
    }
    // The seconds are widened before the multiplication, so it is done in 64 bits: 2 s and 5 ns
    // give 2000000005.
    const auto nanoseconds = static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000u +
                             static_cast<std::uint64_t>(info.st_mtim.tv_nsec);
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size), nanoseconds};
}

void WriteQword(CArchiveWriter& out, std::uint64_t value) {
    // Low half first: 0x0000000100000002 goes out as 2, then 1.
    out.WriteDword(static_cast<std::uint32_t>(value));
    out.WriteDword(static_cast<std::uint32_t>(value >> 32));
}

std::uint64_t ReadQword(CArchiveReader& in) {
    // Read in a statement of its own, because the operands of | have no fixed order and the two
    // halves could otherwise be swapped.
    const std::uint64_t low = in.ReadDword();
    return low | static_cast<std::uint64_t>(in.ReadDword()) << 32;
}

void WriteOptionalText(CArchiveWriter& out, const std::optional<std::string>& text) {
    // The leading byte keeps an empty text apart from none: 1 and an empty string against a lone
    // 0.
    out.WriteByte(text ? 1 : 0);
    if (text) {
        out.WriteString(*text);
    }
}

std::optional<std::string> ReadOptionalText(CArchiveReader& in) {
    if (in.ReadByte() == 0) {
        return std::nullopt;
    }
    return in.ReadString();
}

void WriteRecord(CArchiveWriter& out, const std::optional<SPlacedRecord>& record) {
    out.WriteByte(record ? 1 : 0);
    if (record) {
        out.WriteByte(record->place.bDeleted ? 1 : 0);
        out.WriteDword(record->place.place.dwRank);
        out.WriteDword(record->place.place.dwIndex);
        WriteFilesDatRecord(out, record->fields);
    }
}

std::optional<SPlacedRecord> ReadRecord(CArchiveReader& in) {
    if (in.ReadByte() == 0) {
        return std::nullopt;
    }
    SPlacedRecord record;
    record.place.bDeleted = in.ReadByte() != 0;
    record.place.place.dwRank = in.ReadDword();
    record.place.place.dwIndex = in.ReadDword();
    ReadFilesDatRecord(in, record.fields);
    return record;
}

void WriteFigures(CArchiveWriter& out, const SFreeFigures& figures) {
    out.WriteDword(figures.ram);
    out.WriteDword(figures.card1);
    out.WriteDword(figures.card2);
}

SFreeFigures ReadFigures(CArchiveReader& in) {
    SFreeFigures figures;
    figures.ram = in.ReadDword();
    figures.card1 = in.ReadDword();
    figures.card2 = in.ReadDword();
    return figures;
}

// Mirrors WriteBatch field by field. A CArchiveException thrown on the way is left to Load, which
// then drops the whole journal, not just this batch.
SQueuedBatch ReadBatch(CArchiveReader& in) {
    SQueuedBatch batch;
    batch.label = in.ReadString();
    batch.bToRam = in.ReadByte() != 0;
    batch.nCard = in.ReadWord();
    batch.before = ReadFigures(in);
    batch.after = ReadFigures(in);
    batch.changes.resize(in.ReadCount(kSmallestChange, "change"));
    for (SEntryChange& change : batch.changes) {
        change.before = ReadRecord(in);
        change.after = ReadRecord(in);
        change.links.resize(in.ReadCount(kSmallestLink, "link"));
        for (SLinkChange& link : change.links) {
            link.name = in.ReadString();
            link.before = ReadOptionalText(in);
            link.after = ReadOptionalText(in);
        }
    }
    return batch;
}

void WriteBatch(CArchiveWriter& out, const SQueuedBatch& batch) {
    out.WriteString(batch.label);
    out.WriteByte(batch.bToRam ? 1 : 0);
    // The card goes out as 16 bits and comes back unsigned, so only 0 to 65535 survive the round
    // trip.
    out.WriteWord(static_cast<std::uint16_t>(batch.nCard));
    WriteFigures(out, batch.before);
    WriteFigures(out, batch.after);
    out.WriteDword(static_cast<std::uint32_t>(batch.changes.size()));
    for (const SEntryChange& change : batch.changes) {
        WriteRecord(out, change.before);
        WriteRecord(out, change.after);
        out.WriteDword(static_cast<std::uint32_t>(change.links.size()));
        for (const SLinkChange& link : change.links) {
            out.WriteString(link.name);
            WriteOptionalText(out, link.before);
            WriteOptionalText(out, link.after);
        }
    }
}

} // namespace

CChangeJournal::CChangeJournal(std::string userDataFolder)
    : m_strPath(DataFilePath(userDataFolder, kSignature)),
      m_strFilesDat(DataFilePath(userDataFolder, "files.dat")) {}

void CChangeJournal::Load() {
    // Cleared first, so that each early return below leaves an empty journal.
    m_batches.clear();
    const std::optional<std::vector<std::uint8_t>> bytes = ReadDataFile(m_strPath);
    if (!bytes) {
        return;
    }
    try {
        CArchiveReader in(*bytes, m_strPath);
        if (in.ReadString() != kSignature || in.ReadDword() != kVersion) {
            return;
        }
        std::array<std::uint64_t, 4> identity{};
        for (std::uint64_t& part : identity) {
            part = ReadQword(in);
        }
        if (identity != Identity(m_strFilesDat)) {
            return; // files.dat was written since: its changes are no longer the journal's
        }
        std::vector<SQueuedBatch> batches(in.ReadCount(kSmallestBatch, "batch"));
        for (SQueuedBatch& batch : batches) {
            batch = ReadBatch(in);
        }
        m_batches = std::move(batches);
    } catch (const CArchiveException&) {
        m_batches.clear(); // nothing can be taken back; the next save replaces the file
    }
}

bool CChangeJournal::Save() {
    if (m_batches.empty()) {
        // A file that is not there is as good as removed, so ENOENT counts as success.
        return std::remove(m_strPath.c_str()) == 0 || errno == ENOENT;
    }
    CArchiveWriter out;
    out.WriteString(kSignature);
    out.WriteDword(kVersion);
    for (const std::uint64_t part : Identity(m_strFilesDat)) {
        WriteQword(out, part);
    }
    out.WriteDword(static_cast<std::uint32_t>(m_batches.size()));
    for (const SQueuedBatch& batch : m_batches) {
        WriteBatch(out, batch);
    }
    return WriteDataFileAtomically(m_strPath, out.Bytes());
}
