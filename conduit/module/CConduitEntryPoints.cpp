#include "conduit/module/CConduitEntryPoints.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <span>

#include "conduit/module/CSyncJob.h"
#include "conduit/module/ConduitResults.h"
#include "conduit/settings/CConduitCfgRecord.h"
#include "hotsync/syncmgr/ConduitInterface.h"
#include "palm/LittleEndian.h"
#include "platform/hotsync/HotSyncUserData.h"

namespace {

// The name request GetConduitInfo takes for the name: version 1, size 80, creator, user id,
// user name (64 bytes).
constexpr std::size_t kNameRequestSize = 80;
constexpr std::size_t kNameBufferSize = 256;

} // namespace

std::size_t LoadConduitName(char* buffer, std::size_t capacity) {
    if (buffer == nullptr || capacity == 0) {
        return 0;
    }
    const std::size_t length = std::min(std::strlen(CConduitEntryPoints::kName), capacity - 1);
    std::memcpy(buffer, CConduitEntryPoints::kName, length);
    buffer[length] = '\0';
    return length;
}

std::int32_t CConduitEntryPoints::GetConduitName(char* name, std::uint16_t capacity) const {
    return LoadConduitName(name, capacity) == 0 ? -1 : kConduitOk;
}

std::int32_t CConduitEntryPoints::GetConduitInfo(std::int32_t infoType, const void* input,
                                                 void* output, std::uint32_t* outputSize) const {
    if (output == nullptr) {
        return kCondErrNoOutputBuffer;
    }
    if (outputSize == nullptr) {
        return kCondErrNoSizePointer;
    }
    switch (infoType) {
    case kInfoName: {
        if (input == nullptr) {
            return kCondErrNoInput;
        }
        const auto* request = static_cast<const std::uint8_t*>(input);
        if (LoadLe32(request) != 1 || LoadLe32(request + 4) != kNameRequestSize) {
            return kCondErrBadInput;
        }
        return LoadConduitName(static_cast<char*>(output), *outputSize) == 0 ? kCondErrNameNotLoaded
                                                                             : kConduitOk;
    }
    case kInfoDefaultAction:
    case kInfoLibraryVersion:
        if (*outputSize != 4) {
            return kCondErrWrongOutputSize;
        }
        StoreLe32(static_cast<std::uint8_t*>(output),
                  infoType == kInfoDefaultAction ? kDefaultAction : 0);
        return kConduitOk;
    default:
        return kCondErrInfoTypeUnknown;
    }
}

std::int32_t CConduitEntryPoints::CfgConduit(std::int32_t cfgKind, void* cfgRecord,
                                             std::uint32_t* cfgSize) const {
    if (cfgRecord == nullptr) {
        return kCondErrNoInput;
    }
    if (cfgSize == nullptr) {
        return kCondErrNoCfgSizePointer;
    }
    if (*cfgSize != ConfigRecordLayout::kSize) {
        return kCondErrCfgWrongSize;
    }
    if (cfgKind != kCfgKindDefault) {
        return kCondErrCfgKindUnknown;
    }
    const CConduitCfgRecord record(static_cast<std::uint8_t*>(cfgRecord));
    if (record.Version() != ConfigRecordLayout::kCurrentVersion) {
        return kCondErrCfgWrongVersion;
    }
    std::array<std::uint8_t, kNameRequestSize> request{};
    StoreLe32(request.data(), 1);
    StoreLe32(request.data() + 4, kNameRequestSize);
    StoreLe32(request.data() + 8, record.Creator());
    StoreLe32(request.data() + 12, record.UserId());
    std::memcpy(request.data() + 16, record.UserNameField(), ConfigRecordLayout::kUserName.size);
    std::array<char, kNameBufferSize> name{};
    std::uint32_t nameSize = kNameBufferSize;
    const std::int32_t named = GetConduitInfo(kInfoName, request.data(), name.data(), &nameSize);
    if (named != kConduitOk) {
        return named;
    }
    return ShowCfgDialog(record);
}

std::int32_t CConduitEntryPoints::ShowCfgDialog(const CConduitCfgRecord& record) const {
    try {
        CHotSyncConfig config(UserDataFolderIn(record.Path()));
        CActionDlgRules rules(CActionDlgRules::kCfgConduitDialog, record, &config);
        if (m_services.dialogs != nullptr) {
            m_services.dialogs->RunActionDialog(rules);
        }
        config.Save(); // also after Cancel: the option dialogs' choices are kept
        return kConduitOk;
    } catch (const std::exception&) {
        return kConduitErrGeneric; // a damaged ovhsc.dat is left as it is
    }
}

std::int32_t CConduitEntryPoints::ConfigureConduit(void* prefRecord) const {
    if (prefRecord == nullptr) {
        return kCondErrNoInput;
    }
    const std::span<std::uint8_t> preference(static_cast<std::uint8_t*>(prefRecord),
                                             PreferenceRecordLayout::kUsedSize);
    std::array<std::uint8_t, ConfigRecordLayout::kSize> bytes{};
    CConduitCfgRecord record(bytes.data());
    record.Fill(PreferenceRecordLayout::kAction.Read(preference), kPreferenceTemporary);
    CActionDlgRules rules(CActionDlgRules::kConfigureConduitDialog, record, nullptr);
    if (m_services.dialogs != nullptr) {
        m_services.dialogs->RunActionDialog(rules);
    }
    if (rules.Result() != CActionDlgRules::kResultOk) {
        return -1;
    }
    PreferenceRecordLayout::kAction.Write(preference, record.NewAction());
    PreferenceRecordLayout::kPreferenceKind.Write(preference, record.PreferenceKind());
    return kConduitOk;
}

std::int32_t CConduitEntryPoints::OpenConduit(const void* progressCallback,
                                              const void* syncProperties) const {
    if (progressCallback == nullptr || syncProperties == nullptr ||
        m_services.syncManager == nullptr) {
        return kConduitErrGeneric;
    }
    try {
        if (m_services.windows != nullptr) {
            m_services.windows->CloseWindowsTitled(kDesktopWindowTitle);
        }
        const auto properties = CSyncProperties::Decode(
            {static_cast<const std::uint8_t*>(syncProperties), SyncPropertiesLayout::kSize});
        if (!properties) {
            return kConduitErrGeneric;
        }
        CSyncJob job(*m_services.syncManager, *properties);
        return static_cast<std::int32_t>(job.Run());
    } catch (const std::exception&) {
        return kConduitErrGeneric;
    }
}
