#include "handheld/dlpserver/CDeviceCardCalls.h"

#include <algorithm>
#include <filesystem>

#include "handheld/dlp/DlpCalls.h"
#include "handheld/pdb/FileIo.h"
#include "palm/CPalmFileError.h"

namespace fs = std::filesystem;

namespace {

namespace C = DlpCommand;
namespace E = DlpError;

// Directory entries one VFSDirEntryEnumerate answer carries at most.
constexpr std::size_t kDirectoryBatch = 32;
constexpr std::uint32_t kEnumerationDone = 0xffffffff;
constexpr std::uint32_t kFileSystemFat = 0x76666174; // 'vfat'
constexpr std::uint32_t kMediaSd = 0x73646967;       // 'sdig'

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
    return FirstArgAnswer(RefList(Cards(), "slots", "slotRefNum"));
}

SDlpResult CDeviceCardCalls::CardPresent(const DlpCallArgs& args) const {
    Card(RequiredArg(args, DlpArg::kFirst));
    return {};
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

SDlpResult CDeviceCardCalls::CreateFile(const DlpCallArgs& args) {
    const CDlpFields& file = RequiredArg(args, DlpArg::kFirst);
    const CCardStore& card = Card(file);
    const std::string path = Normalised(file.Text("path"));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(HostPath(card, path), ec)) ||
        m_created.contains({&card, path})) {
        FailDlpCall(E::kAlreadyExists);
    }
    m_created.insert({&card, path});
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
        m_directories[ref] = std::move(entries);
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
    const DirEntries& all = found->second;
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

void CDeviceCardCalls::Finish() {
    for (const auto& [card, path] : m_created) {
        Save(SOpenFile{card, path, {}, 0, true, true});
    }
    m_created.clear();
}
