#include "handheld/dlpserver/CDeviceCardCalls.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

#include "handheld/pdb/FileIo.h"
#include "hotsync/dlp/DlpCalls.h"
#include "palm/CPalmFileError.h"
#include "palm/PalmDate.h"

namespace fs = std::filesystem;

namespace {

namespace C = DlpCommand;
namespace E = DlpError;

// Directory entries one VFSDirEntryEnumerate answer carries at most.
constexpr std::size_t kDirectoryBatch = 32;
constexpr std::uint32_t kEnumerationDone = 0xffffffff;
constexpr std::uint32_t kFileSystemFat = 0x76666174; // 'vfat'
constexpr std::uint32_t kMediaSd = 0x73646967;       // 'sdig'
// The expansion manager's own errors, which a real handheld answers with.
constexpr std::uint16_t kCardNotPresent = 0x2903;
constexpr std::uint16_t kInvalidSlot = 0x2904;
// What ExpCardInfo says a card can do: it holds files.
constexpr std::uint32_t kCardHasStorage = 0x00000001;
// Where applications and databases go on a card, whatever the file's kind.
constexpr const char* kDatabaseTypes[] = {".prc", ".pdb", ".pqa"};

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The folder of a card path ("/" for a file at the root).
std::string ParentOf(const std::string& cardPath) {
    const std::size_t slash = cardPath.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : cardPath.substr(0, slash);
}

// A Palm date (the handheld's local time) as the PC's clock counts.
std::time_t UnixTime(std::uint32_t palmDate) {
    const std::time_t guess = static_cast<std::time_t>(palmDate) - kPalmEpochOffset;
    std::tm local{};
    ::localtime_r(&guess, &local);
    return guess - local.tm_gmtoff;
}

// Sets the file's modification or access time; a card on a PC keeps no creation time to set.
void SetHostDate(const std::string& hostPath, std::uint16_t which, std::uint32_t palmDate) {
    if (which == VfsFileDate::kCreated) {
        return;
    }
    timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    times[which == VfsFileDate::kAccessed ? 0 : 1] = {UnixTime(palmDate), 0};
    if (::utimensat(AT_FDCWD, hostPath.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        FailDlpCall(DlpError::kSystem);
    }
}

CDlpFields RefList(const std::vector<const CCardStore*>& cards, const char* entries,
                   const char* field) {
    std::vector<CDlpFields> refs;
    for (const CCardStore* card : cards) {
        refs.push_back(CDlpFields().SetNumber(field, card->Slot()));
    }
    return CDlpFields().SetEntries(entries, std::move(refs));
}

// A card path as the store takes it: no trailing slash.
std::string Normalised(std::string cardPath) {
    while (cardPath.size() > 1 && cardPath.back() == '/') {
        cardPath.pop_back();
    }
    return cardPath;
}

} // namespace

std::optional<SDlpResult> CDeviceCardCalls::Answer(std::uint8_t command, const DlpCallArgs& args) {
    switch (command) {
    case C::kExpSlotEnumerate:
        return EnumerateSlots();
    case C::kExpCardPresent:
        return CardPresent(args);
    case C::kExpCardInfo:
        return CardInfo(args);
    case C::kVfsGetDefaultDirectory:
        return DefaultDirectory(args);
    case C::kVfsVolumeEnumerate:
        return EnumerateVolumes();
    case C::kVfsVolumeInfo:
        return VolumeInfo(args);
    case C::kVfsVolumeGetLabel:
        return VolumeLabel(args);
    case C::kVfsVolumeSize:
        return VolumeSize(args);
    case C::kVfsFileCreate:
        return CreateFile(args);
    case C::kVfsDirCreate:
        return CreateDirectory(args);
    case C::kVfsFileOpen:
        return OpenFile(args);
    case C::kVfsFileClose:
        return CloseFile(args);
    case C::kVfsFileRead:
        return ReadFile(args);
    case C::kVfsFileWrite:
        return WriteFile(args);
    case C::kVfsFileSize:
        return FileSize(args);
    case C::kVfsFileDelete:
        return DeleteFile(args);
    case C::kVfsFileGetAttributes:
        return FileAttributes(args);
    case C::kVfsFileGetDate:
        return FileDate(args);
    case C::kVfsFileSetDate:
        return SetFileDate(args);
    case C::kVfsDirEntryEnumerate:
        return EnumerateDirectory(args);
    default:
        return std::nullopt;
    }
}

std::vector<const CCardStore*> CDeviceCardCalls::Cards() const {
    std::vector<const CCardStore*> cards;
    for (std::uint16_t slot = 1; slot <= CDeviceSettings::kSlotCount; ++slot) {
        if (const CCardStore* card = m_device.Card(slot)) {
            cards.push_back(card);
        }
    }
    return cards;
}

const CCardStore& CDeviceCardCalls::Card(const CDlpFields& arg) const {
    const SDlpValue* ref = arg.Find("volRefNum");
    const CCardStore* card = m_device.Card(
        static_cast<std::uint16_t>(ref != nullptr ? ref->m_dwNumber : arg.Number("slotRefNum")));
    if (card == nullptr) {
        FailDlpCall(E::kNotFound);
    }
    return *card;
}

std::string CDeviceCardCalls::HostPath(const CCardStore& card, const std::string& cardPath) const {
    if (cardPath == "/") {
        return card.RootFolder();
    }
    const std::optional<std::string> host = card.HostPath(cardPath);
    if (!host) {
        FailDlpCall(E::kBadParameter);
    }
    return *host;
}

SDlpResult CDeviceCardCalls::EnumerateSlots() const {
    std::vector<CDlpFields> slots;
    for (std::uint16_t slot = 1; slot <= CDeviceSettings::kSlotCount; ++slot) {
        slots.push_back(CDlpFields().SetNumber("slotRefNum", slot));
    }
    return FirstArgAnswer(CDlpFields().SetEntries("slots", std::move(slots)));
}

const CCardStore& CDeviceCardCalls::CardInSlot(const DlpCallArgs& args) const {
    const std::uint32_t slot = RequiredArg(args, DlpArg::kFirst).Number("slotRefNum");
    if (slot < 1 || slot > CDeviceSettings::kSlotCount) {
        FailDlpCall(kInvalidSlot);
    }
    const CCardStore* card = m_device.Card(static_cast<std::uint16_t>(slot));
    if (card == nullptr) {
        FailDlpCall(kCardNotPresent);
    }
    return *card;
}

SDlpResult CDeviceCardCalls::CardPresent(const DlpCallArgs& args) const {
    CardInSlot(args);
    return {};
}

SDlpResult CDeviceCardCalls::CardInfo(const DlpCallArgs& args) const {
    const CCardStore& card = CardInSlot(args);
    const std::uint16_t kind = m_device.Settings().m_cards[card.Slot() - 1].m_wKind;
    // Manufacturer, product, device class and unique id, each NUL-terminated.
    const std::string strings[] = {"Orvane", CardKindName(kind), "Storage",
                                   "CARD" + std::to_string(card.Slot())};
    std::vector<std::uint8_t> bytes;
    for (const std::string& text : strings) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    return FirstArgAnswer(CDlpFields()
                              .SetNumber("capabilities", kCardHasStorage)
                              .SetNumber("stringCount", std::size(strings))
                              .SetBytes("strings", std::move(bytes)));
}

SDlpResult CDeviceCardCalls::EnumerateVolumes() const {
    return FirstArgAnswer(RefList(Cards(), "volumes", "volRefNum"));
}

SDlpResult CDeviceCardCalls::VolumeInfo(const DlpCallArgs& args) const {
    const CCardStore& card = Card(RequiredArg(args, DlpArg::kFirst));
    return FirstArgAnswer(CDlpFields()
                              .SetNumber("fsType", kFileSystemFat)
                              .SetNumber("slotRefNum", card.Slot())
                              .SetNumber("mediaType", kMediaSd));
}

SDlpResult CDeviceCardCalls::VolumeLabel(const DlpCallArgs& args) const {
    const CCardStore& card = Card(RequiredArg(args, DlpArg::kFirst));
    return FirstArgAnswer(CDlpFields().SetText("label", "CARD" + std::to_string(card.Slot())));
}

SDlpResult CDeviceCardCalls::VolumeSize(const DlpCallArgs& args) const {
    const CCardStore& card = Card(RequiredArg(args, DlpArg::kFirst));
    return FirstArgAnswer(CDlpFields()
                              .SetNumber("usedBytes", DwordBytes(card.UsedBytes()))
                              .SetNumber("totalBytes", DwordBytes(card.SizeBytes())));
}

SDlpResult CDeviceCardCalls::DefaultDirectory(const DlpCallArgs& args) const {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    Card(query);
    const std::string type = Lowered(query.Text("fileType"));
    if (std::find(std::begin(kDatabaseTypes), std::end(kDatabaseTypes), type) ==
        std::end(kDatabaseTypes)) {
        FailDlpCall(E::kNotFound);
    }
    return FirstArgAnswer(CDlpFields().SetText("path", CCardStore::kLauncherFolder));
}

void CDeviceCardCalls::RequireParentFolder(const CCardStore& card,
                                           const std::string& cardPath) const {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(HostPath(card, ParentOf(cardPath)), ec))) {
        FailDlpCall(E::kNotFound);
    }
}

SDlpResult CDeviceCardCalls::CreateFile(const DlpCallArgs& args) {
    const CDlpFields& file = RequiredArg(args, DlpArg::kFirst);
    const CCardStore& card = Card(file);
    const std::string path = Normalised(file.Text("path"));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(HostPath(card, path), ec)) ||
        m_created.contains({&card, path})) {
        FailDlpCall(E::kAlreadyExists);
    }
    RequireParentFolder(card, path);
    m_created.insert({&card, path});
    return {};
}

SDlpResult CDeviceCardCalls::CreateDirectory(const DlpCallArgs& args) const {
    const CDlpFields& directory = RequiredArg(args, DlpArg::kFirst);
    const CCardStore& card = Card(directory);
    const std::string path = Normalised(directory.Text("path"));
    const std::string host = HostPath(card, path);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(host, ec))) {
        FailDlpCall(E::kAlreadyExists);
    }
    RequireParentFolder(card, path);
    if (!fs::create_directory(host, ec)) {
        FailDlpCall(E::kSystem);
    }
    return {};
}

SDlpResult CDeviceCardCalls::OpenFile(const DlpCallArgs& args) {
    const CDlpFields& file = RequiredArg(args, DlpArg::kFirst);
    const CCardStore& card = Card(file);
    const std::string path = Normalised(file.Text("path"));
    const std::string host = HostPath(card, path);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(host, ec);
    const std::uint32_t ref = m_dwNextRef++;
    if (fs::is_directory(status)) {
        DirEntries entries;
        for (const fs::directory_entry& entry : fs::directory_iterator(host, ec)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_symlink(ec) || !CCardStore::IsSafeFileName(name) ||
                name == CCardStore::kPartialInstallName) {
                continue;
            }
            entries.emplace_back(entry.is_directory(ec) ? kVfsDirectoryAttribute : 0, name);
        }
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        m_directories[ref] = SOpenDirectory{&card, path, std::move(entries)};
        return FirstArgAnswer(CDlpFields().SetNumber("fileRef", ref));
    }
    SOpenFile opened{
        &card, path, {}, 0, (file.Number("openMode") & VfsOpenMode::kWrite) == VfsOpenMode::kWrite,
        false};
    if (fs::is_regular_file(status)) {
        try {
            opened.m_data = ReadFileBytes(host);
        } catch (const CPalmFileError&) {
            FailDlpCall(E::kSystem);
        }
    } else if (!opened.m_bWritable || !m_created.contains({&card, path})) {
        FailDlpCall(E::kNotFound);
    }
    m_created.erase({&card, path});
    opened.m_bChanged = opened.m_bWritable && !fs::is_regular_file(status);
    opened.m_qwReplaced = opened.m_data.size();
    opened.m_qwCardFree = opened.m_bWritable ? card.FreeBytes() : 0;
    m_files[ref] = std::move(opened);
    return FirstArgAnswer(CDlpFields().SetNumber("fileRef", ref));
}

CDeviceCardCalls::SOpenFile& CDeviceCardCalls::OpenedFile(const DlpCallArgs& args) {
    const auto found = m_files.find(RequiredArg(args, DlpArg::kFirst).Number("fileRef"));
    if (found == m_files.end()) {
        FailDlpCall(E::kNotFound);
    }
    return found->second;
}

std::uint64_t CDeviceCardCalls::PendingBytes(const CCardStore* card) const {
    std::uint64_t pending = 0;
    for (const auto& [ref, file] : m_files) {
        if (file.m_card == card && file.m_bWritable && file.m_data.size() > file.m_qwReplaced) {
            pending += file.m_data.size() - file.m_qwReplaced;
        }
    }
    return pending;
}

void CDeviceCardCalls::Save(const SOpenFile& file) const {
    if (file.m_data.size() > file.m_card->FreeBytesReplacing(file.m_strCardPath)) {
        FailDlpCall(E::kNotEnoughSpace);
    }
    try {
        file.m_card->Write(file.m_strCardPath, file.m_data);
    } catch (const CPalmFileError&) {
        FailDlpCall(E::kSystem);
    }
    for (const auto& [which, date] : file.m_dates) {
        SetHostDate(HostPath(*file.m_card, file.m_strCardPath), which, date);
    }
}

SDlpResult CDeviceCardCalls::CloseFile(const DlpCallArgs& args) {
    const std::uint32_t ref = RequiredArg(args, DlpArg::kFirst).Number("fileRef");
    if (m_directories.erase(ref) > 0) {
        return {};
    }
    const SOpenFile file = OpenedFile(args);
    m_files.erase(ref);
    if (file.m_bChanged) {
        Save(file);
    }
    return {};
}

SDlpResult CDeviceCardCalls::ReadFile(const DlpCallArgs& args) {
    SOpenFile& file = OpenedFile(args);
    const std::size_t left = file.m_data.size() - std::min(file.m_position, file.m_data.size());
    const std::size_t count =
        std::min<std::size_t>(left, RequiredArg(args, DlpArg::kFirst).Number("count"));
    const auto begin = file.m_data.begin() + static_cast<long>(file.m_position);
    std::vector<std::uint8_t> data(begin, begin + static_cast<long>(count));
    file.m_position += count;
    return FirstArgAnswer(CDlpFields()
                              .SetNumber("count", static_cast<std::uint32_t>(count))
                              .SetBytes("data", std::move(data)));
}

SDlpResult CDeviceCardCalls::WriteFile(const DlpCallArgs& args) {
    SOpenFile& file = OpenedFile(args);
    if (!file.m_bWritable) {
        FailDlpCall(E::kReadOnly);
    }
    const std::vector<std::uint8_t>& data = RequiredArg(args, DlpArg::kFirst).Bytes("data");
    const std::size_t end = file.m_position + data.size();
    const std::uint64_t grows = end > file.m_data.size() ? end - file.m_data.size() : 0;
    if (end > kMaxFileBytes || PendingBytes(file.m_card) + grows > file.m_qwCardFree) {
        FailDlpCall(E::kNotEnoughSpace);
    }
    if (file.m_data.size() < file.m_position + data.size()) {
        file.m_data.resize(file.m_position + data.size());
    }
    std::copy(data.begin(), data.end(), file.m_data.begin() + static_cast<long>(file.m_position));
    file.m_position += data.size();
    file.m_bChanged = true;
    return FirstArgAnswer(CDlpFields().SetNumber("count", static_cast<std::uint32_t>(data.size())));
}

SDlpResult CDeviceCardCalls::FileSize(const DlpCallArgs& args) {
    return FirstArgAnswer(
        CDlpFields().SetNumber("size", static_cast<std::uint32_t>(OpenedFile(args).m_data.size())));
}

SDlpResult CDeviceCardCalls::DeleteFile(const DlpCallArgs& args) {
    const CDlpFields& file = RequiredArg(args, DlpArg::kFirst);
    const CCardStore& card = Card(file);
    const std::string path = Normalised(file.Text("path"));
    HostPath(card, path);
    if (!card.Remove(path)) {
        FailDlpCall(E::kNotFound);
    }
    return {};
}

SDlpResult CDeviceCardCalls::EnumerateDirectory(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    const auto found = m_directories.find(query.Number("dirRef"));
    if (found == m_directories.end()) {
        FailDlpCall(E::kNotFound);
    }
    const DirEntries& all = found->second.m_entries;
    const std::size_t start = query.Number("iterator");
    std::vector<CDlpFields> entries;
    std::size_t i = start;
    for (; i < all.size() && entries.size() < kDirectoryBatch; ++i) {
        entries.push_back(
            CDlpFields().SetNumber("attributes", all[i].first).SetText("name", all[i].second));
    }
    const auto next = i >= all.size() ? kEnumerationDone : static_cast<std::uint32_t>(i);
    return FirstArgAnswer(
        CDlpFields().SetNumber("iterator", next).SetEntries("entries", std::move(entries)));
}

std::pair<const CCardStore*, std::string> CDeviceCardCalls::OpenedPath(const CDlpFields& arg) {
    const std::uint32_t ref = arg.Number("fileRef");
    if (const auto directory = m_directories.find(ref); directory != m_directories.end()) {
        return {directory->second.m_card, directory->second.m_strCardPath};
    }
    const auto file = m_files.find(ref);
    if (file == m_files.end()) {
        FailDlpCall(E::kNotFound);
    }
    return {file->second.m_card, file->second.m_strCardPath};
}

SDlpResult CDeviceCardCalls::FileAttributes(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    OpenedPath(query); // fails for a reference that is not open
    const bool directory = m_directories.contains(query.Number("fileRef"));
    const std::uint32_t attributes = directory ? kVfsDirectoryAttribute : 0;
    return FirstArgAnswer(CDlpFields().SetNumber("attributes", attributes));
}

SDlpResult CDeviceCardCalls::FileDate(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    const auto [card, path] = OpenedPath(query);
    const auto which = static_cast<std::uint16_t>(query.Number("whichDate"));
    if (which < VfsFileDate::kCreated || which > VfsFileDate::kAccessed) {
        FailDlpCall(E::kBadParameter);
    }
    const auto file = m_files.find(query.Number("fileRef"));
    if (file != m_files.end() && file->second.m_dates.contains(which)) {
        return FirstArgAnswer(CDlpFields().SetNumber("date", file->second.m_dates.at(which)));
    }
    struct stat info {};
    std::uint32_t date = m_clock.Now(); // a new file not written yet
    if (::stat(HostPath(*card, path).c_str(), &info) == 0) {
        date = PalmDateFromUnix(which == VfsFileDate::kAccessed ? info.st_atime : info.st_mtime);
    }
    return FirstArgAnswer(CDlpFields().SetNumber("date", date));
}

SDlpResult CDeviceCardCalls::SetFileDate(const DlpCallArgs& args) {
    const CDlpFields& query = RequiredArg(args, DlpArg::kFirst);
    const auto [card, path] = OpenedPath(query);
    const auto which = static_cast<std::uint16_t>(query.Number("whichDate"));
    if (which < VfsFileDate::kCreated || which > VfsFileDate::kAccessed) {
        FailDlpCall(E::kBadParameter);
    }
    const std::uint32_t date = query.Number("date");
    const auto file = m_files.find(query.Number("fileRef"));
    if (file != m_files.end() && file->second.m_bChanged) {
        file->second.m_dates[which] = date; // set once the file is written, at its close
    } else {
        SetHostDate(HostPath(*card, path), which, date);
    }
    return {};
}

void CDeviceCardCalls::Finish() {
    for (const auto& [card, path] : m_created) {
        Save(SOpenFile{card, path, {}, 0, true, true});
    }
    m_created.clear();
}
