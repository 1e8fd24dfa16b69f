/*
 * Serves the files of one card volume from a listing that is walked once through the session. The
 * first call that needs the listing runs Listed, which finishes or drops an interrupted write,
 * walks the folders from the root and keeps the result; Find, List, Read, Write and Remove all go
 * through it. ReadRaw and WriteRaw transfer bytes without looking at the listing, so healing can
 * use them before there is one. Write and Remove change the card first, then the kept listing and
 * used-byte count.
 */
#include "hotsync/stock/CDlpCardFiles.h"

#include <algorithm>

#include "handheld/pdb/CDeviceWriteError.h"
#include "handheld/pdb/FileIo.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/dlp/VfsFiles.h"
#include "hotsync/stock/DlpStoreErrors.h"
#include "palm/CPalmFileError.h"
#include "palm/EscapedText.h"

namespace {

// Folders deeper than this are not walked: a handheld whose folders loop cannot hold us.
constexpr int kMaxDepth = 16;
// The longest file name a card folder holds.
constexpr std::size_t kMaxNameBytes = 255;

bool IsHidden(const std::string& cardPath) {
    return cardPath == CDlpCardFiles::kPartialName || cardPath == CDlpCardFiles::kPlacingName;
}

std::string Describe(const std::string& cardPath, std::uint16_t slot) {
    return cardPath + " on card " + std::to_string(slot);
}

// The listing keeps the card's files in order of card path, as a card store lists them.
template <typename Map>
std::vector<CCardFile> Values(const Map& files) {
    std::vector<CCardFile> list;
    list.reserve(files.size());
    for (const auto& [path, file] : files) {
        list.push_back(file);
    }
    return list;
}

// A card path made of parts the handheld named: the parts must be plain names.
bool IsUsableCardPath(const std::string& cardPath) {
    // The whole path may take 255 * 16 = 4080 bytes. Heal relies on that being under the 4096
    // bytes it reads of a note: a longer note arrives cut at 4096 and is still refused here.
    return ICardFiles::IsSafeCardPath(cardPath) &&
           DlpStoreErrors::IsPlainName(cardPath, kMaxNameBytes * kMaxDepth);
}

} // namespace

CDlpCardFiles::CDlpCardFiles(CDlpSession& session, std::uint16_t volRefNum, std::uint16_t slot)
    : m_session(session), m_wVolRefNum(volRefNum), m_wSlot(slot) {}

std::uint64_t CDlpCardFiles::SizeBytes() const {
    // One request fills both figures, so m_qwUsed may be read once this has run. The total then
    // stays as it is, while Write and Remove adjust the used count themselves.
    if (!m_qwTotal) {
        DlpStoreErrors::Reading("card " + std::to_string(m_wSlot), [&] {
            const CDlpFields size = m_session.VolumeSize(m_wVolRefNum);
            m_qwTotal = size.Number("totalBytes");
            m_qwUsed = size.Number("usedBytes");
        });
    }
    return *m_qwTotal;
}

std::uint64_t CDlpCardFiles::FreeBytes() const {
    const std::uint64_t total = SizeBytes();
    // The figures are unsigned: a used count above the total must give 0, or the difference would
    // wrap to a huge free space.
    return *m_qwUsed >= total ? 0 : total - *m_qwUsed;
}

std::uint64_t CDlpCardFiles::FreeBytesReplacing(const std::string& cardPath) const {
    const std::optional<CCardFile> replaced = Find(cardPath);
    return FreeBytes() + (replaced ? replaced->m_qwSize : 0);
}

CCardFile CDlpCardFiles::Stat(const std::string& cardPath) const {
    CCardFile file;
    file.m_strCardPath = cardPath;
    const std::uint32_t fileRef = m_session.OpenFile(m_wVolRefNum, cardPath, VfsOpenMode::kRead);
    file.m_qwSize = m_session.FileSize(fileRef);
    // A date the handheld cannot give is no failure: the error code is tested here, and the file
    // is still listed, with the date a new CCardFile starts with.
    const SDlpResult date =
        m_session.TryCall(DlpCommand::kVfsFileGetDate,
                          {{DlpArg::kFirst, CDlpFields()
                                                .SetNumber("fileRef", fileRef)
                                                .SetNumber("whichDate", VfsFileDate::kModified)}});
    if (date.m_wError == DlpError::kNone) {
        file.m_dwDate = date.Arg(DlpArg::kFirst).Number("date");
    }
    m_session.CloseFile(fileRef);
    return file;
}

void CDlpCardFiles::Walk(const std::string& folder, int depth,
                         std::map<std::string, CCardFile>& files) const {
    const std::uint32_t dirRef = m_session.OpenFile(m_wVolRefNum, folder, VfsOpenMode::kRead);
    const auto entries = m_session.ListDirectory(dirRef);
    // Closed before the entries are gone through, so the recursion below holds no folder open,
    // however deep it goes.
    m_session.CloseFile(dirRef);
    for (const auto& [attributes, name] : entries) {
        const std::string path = (folder == "/" ? folder : folder + "/") + name;
        // The bare name is judged before a path built from it is opened. A refused folder is not
        // entered, so nothing beneath it is listed either.
        if (!ICardFiles::IsSafeFileName(name) ||
            !DlpStoreErrors::IsPlainName(name, kMaxNameBytes)) {
            m_skipped.push_back(Describe(EscapedText(path, true), m_wSlot) +
                                ": not a plain file name, left out");
        } else if ((attributes & kVfsDirectoryAttribute) == 0) {
            if (!IsHidden(path)) {
                files.emplace(path, Stat(path));
            }
        } else if (depth < kMaxDepth) {
            // The root is depth 0, so folders up to 16 levels below it are walked, and a folder
            // found inside one of the sixteenth level is reported instead. The path is kept for
            // WriteRaw, which passes the known folders to MakeCardFolders.
            m_folders.insert(path);
            Walk(path, depth + 1, files);
        } else {
            m_skipped.push_back(Describe(EscapedText(path, true), m_wSlot) +
                                ": folders nested too deep, left out");
        }
    }
}

const std::map<std::string, CCardFile>& CDlpCardFiles::Listed() const {
    if (!m_listed) {
        // Runs before the walk, so that a file it completes is listed. Heal must keep to Exists,
        // ReadRaw and WriteRaw: Find or Read would come back here with m_listed still empty and
        // recurse without end.
        Heal();
        std::map<std::string, CCardFile> files;
        DlpStoreErrors::Reading("card " + std::to_string(m_wSlot), [&] { Walk("/", 0, files); });
        // Set only after a whole walk. If the walk throws, m_listed stays empty and the next
        // caller walks again.
        m_listed = std::move(files);
    }
    return *m_listed;
}

std::vector<CCardFile> CDlpCardFiles::List() const {
    return Values(Listed());
}

// Returns a copy of the entry, so Write and Remove still have the old size after they change the
// map.
std::optional<CCardFile> CDlpCardFiles::Find(const std::string& cardPath) const {
    const auto& listed = Listed();
    const auto found = listed.find(cardPath);
    return found == listed.end() ? std::nullopt : std::optional(found->second);
}

bool CDlpCardFiles::Exists(const std::string& cardPath) const {
    // Asks the handheld and not the listing, which leaves out the hidden names and is not there
    // yet while Heal runs.
    return CardPathOpens(m_session, m_wVolRefNum, cardPath);
}

std::vector<std::uint8_t> CDlpCardFiles::ReadRaw(const std::string& cardPath,
                                                 std::size_t maxBytes) const {
    std::vector<std::uint8_t> bytes;
    DlpStoreErrors::Reading(Describe(cardPath, m_wSlot), [&] {
        const std::uint32_t fileRef =
            m_session.OpenFile(m_wVolRefNum, cardPath, VfsOpenMode::kRead);
        const std::uint32_t size = m_session.FileSize(fileRef);
        // Only a caller that wants more than kMaxFileBytes is refused; with a smaller maxBytes the
        // start of a larger file can still be read.
        if (size > kMaxFileBytes && maxBytes > kMaxFileBytes) {
            m_session.CloseFile(fileRef);
            throw CPalmFileError(Describe(cardPath, m_wSlot), "is larger than the " +
                                                                  std::to_string(kMaxFileBytes) +
                                                                  " bytes a card file is read for");
        }
        bytes = m_session.ReadFile(
            fileRef, static_cast<std::uint32_t>(std::min<std::uint64_t>(size, maxBytes)));
        m_session.CloseFile(fileRef);
    });
    return bytes;
}

std::vector<std::uint8_t> CDlpCardFiles::Read(const std::string& cardPath,
                                              std::size_t maxBytes) const {
    if (!Find(cardPath)) {
        throw CPalmFileError(cardPath, "is not a file on card " + std::to_string(m_wSlot));
    }
    return ReadRaw(cardPath, maxBytes);
}

void CDlpCardFiles::WriteRaw(const std::string& cardPath,
                             std::span<const std::uint8_t> bytes) const {
    DlpStoreErrors::Writing(Describe(cardPath, m_wSlot), [&] {
        MakeCardFolders(m_session, m_wVolRefNum, cardPath, m_folders);
        WriteCardFile(m_session, m_wVolRefNum, cardPath, bytes);
    });
}

void CDlpCardFiles::Write(const std::string& cardPath, std::span<const std::uint8_t> bytes) const {
    if (!IsUsableCardPath(cardPath) || IsHidden(cardPath)) {
        throw CPalmFileError(cardPath, "is not a path on card " + std::to_string(m_wSlot));
    }
    // Must come before the first WriteRaw: on first use it runs Heal, which may still need the
    // hidden copy of an earlier write, and the next step overwrites that copy.
    const std::optional<CCardFile> replaced = Find(cardPath);
    FreeBytes(); // measured before the write, so the figure kept counts it once
    WriteRaw(kPartialName, bytes);
    // The note is written only after the copy is complete, so Heal can take a note to mean that
    // the copy is whole.
    WriteRaw(kPlacingName,
             {reinterpret_cast<const std::uint8_t*>(cardPath.data()), cardPath.size()});
    WriteRaw(cardPath, bytes);
    DlpStoreErrors::Writing(Describe(kPlacingName, m_wSlot), [&] {
        // The note goes first: cut off between the two deletions, only the copy is left, and Heal
        // drops a copy without a note.
        m_session.DeleteFile(m_wVolRefNum, kPlacingName);
        m_session.DeleteFile(m_wVolRefNum, kPartialName);
    });
    CCardFile written;
    DlpStoreErrors::Reading(Describe(cardPath, m_wSlot), [&] { written = Stat(cardPath); });
    // The used count moves by the difference in size: 500 used, 100 replaced and 150 written give
    // 550. With only 60 written, 60 - 100 wraps, but the unsigned addition wraps back and gives
    // 460.
    m_listed->insert_or_assign(cardPath, written);
    *m_qwUsed += written.m_qwSize - std::min(*m_qwUsed, replaced ? replaced->m_qwSize : 0);
}

bool CDlpCardFiles::Remove(const std::string& cardPath) const {
    const std::optional<CCardFile> file = Find(cardPath);
    if (!file) {
        return false;
    }
    // Loads the used count while the file is still on the card. Measured after the deletion, it
    // would have the file's size taken off twice.
    FreeBytes();
    DlpStoreErrors::Writing(Describe(cardPath, m_wSlot),
                            [&] { m_session.DeleteFile(m_wVolRefNum, cardPath); });
    m_listed->erase(cardPath);
    *m_qwUsed -= std::min(*m_qwUsed, file->m_qwSize);
    return true;
}

void CDlpCardFiles::Heal() const {
    const bool placing = Exists(kPlacingName);
    if (placing) {
        const std::vector<std::uint8_t> note = ReadRaw(kPlacingName, 4096);
        const std::string cardPath(note.begin(), note.end());
        // The note's text comes from the card, so it must pass the same checks as a path given to
        // Write before anything is written there.
        if (IsUsableCardPath(cardPath) && !IsHidden(cardPath) && Exists(kPartialName)) {
            // Repeats the last copying step of Write, over whatever part of the file got there.
            // The note is deleted only afterwards, so if this is cut off too, the next Heal starts
            // again.
            WriteRaw(cardPath, ReadRaw(kPartialName, SIZE_MAX));
        }
        DlpStoreErrors::Writing(Describe(kPlacingName, m_wSlot),
                                [&] { m_session.DeleteFile(m_wVolRefNum, kPlacingName); });
    }
    // No note is left at this point: the copy has been placed, had no usable target or was cut off
    // before its note, so it is dropped.
    if (Exists(kPartialName)) {
        DlpStoreErrors::Writing(Describe(kPartialName, m_wSlot),
                                [&] { m_session.DeleteFile(m_wVolRefNum, kPartialName); });
    }
}

namespace {

// The chunks collect on the PC and go to the card when complete.
class CCopiedPartialFile : public ICardPartialFile {
public:
    explicit CCopiedPartialFile(const CDlpCardFiles& card) : m_card(card) {}

    bool Append(std::span<const std::uint8_t> bytes) override {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return true;
    }
    bool Finish() override { return true; }
    // The first step that touches the card. A failure leaves as an exception from Write, not as a
    // false result.
    bool Place(const std::string& cardPath) override {
        m_card.Write(cardPath, m_bytes);
        return true;
    }
    std::string Where() const override {
        return Describe(CDlpCardFiles::kPartialName, m_card.Slot());
    }

private:
    const CDlpCardFiles& m_card;
    std::vector<std::uint8_t> m_bytes;
};

} // namespace

std::unique_ptr<ICardPartialFile> CDlpCardFiles::StartPartialFile() const {
    // The partial file keeps a reference to this card object, which must outlive it.
    return std::make_unique<CCopiedPartialFile>(*this);
}
