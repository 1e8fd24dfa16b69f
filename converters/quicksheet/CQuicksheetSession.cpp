#include "converters/quicksheet/CQuicksheetSession.h"

#include <stdexcept>

#include "converters/common/CConvertedDatabase.h"
#include "converters/common/CInstallQueueWriter.h"
#include "platform/registry/CRegistryKey.h"
#include "plugins/qo/QuickOfficeFormats.h"

namespace {

bool SettingIsOn(const char* name) {
    CRegistryKey key;
    std::uint32_t value = 0;
    return key.Open(CQuicksheetSession::kSettingsKey) == ERegResult::Success &&
           key.ReadDword(name, value) == ERegResult::Success && value != 0;
}

void Convert(const std::vector<std::string>& arguments, bool spreadsheet) {
    if (arguments.size() != 4) {
        throw std::invalid_argument("takes four arguments: PC path, user, unused, output name");
    }
    const CExtensionTable::SRow* row = QuickOffice::Extensions().Find(spreadsheet ? "xls" : "doc");
    const CPalmDatabase db =
        CConvertedDatabase::Make(arguments[0], arguments[3], row->m_dwCreator, row->m_dwType,
                                 spreadsheet ? EConvertedContent::Bytes : EConvertedContent::Text);
    const std::string problem = CInstallQueueWriter::Queue(db, arguments[1]);
    if (!problem.empty()) {
        throw std::runtime_error(problem);
    }
}

} // namespace

CQuicksheetSession::CQuicksheetSession(std::function<void()> onQuit)
    : m_main(std::make_shared<CDispatchObject>()), m_lastCall(std::chrono::steady_clock::now()) {
    m_main->AddMember("GetSDK", [this](const auto&) -> DispatchResult {
        Touch();
        return MakeConverter("XLSToQSH", true);
    });
    m_main->AddMember("GetSDK_Document", [this](const auto&) -> DispatchResult {
        Touch();
        return MakeConverter("DOCToQWD", false);
    });
    m_main->AddMember("GetQSheetPC", [this](const auto&) -> DispatchResult {
        Touch();
        return MakeApplication();
    });
    m_main->AddMember("Quit", [onQuit = std::move(onQuit)](const auto&) -> DispatchResult {
        onQuit();
        return {};
    });
}

std::shared_ptr<CDispatchObject> CQuicksheetSession::MakeApplication() {
    auto application = std::make_shared<CDispatchObject>();
    for (const char* member : {"InstalledQuickword", "InstalledQuicksheet"}) {
        application->AddMember(member, [this, member](const auto&) -> DispatchResult {
            Touch();
            return SettingIsOn(member);
        });
    }
    return application;
}

std::shared_ptr<CDispatchObject> CQuicksheetSession::MakeConverter(const char* member,
                                                                   bool spreadsheet) {
    auto converter = std::make_shared<CDispatchObject>();
    converter->AddMember(member, [this, spreadsheet](const auto& arguments) -> DispatchResult {
        Touch();
        Convert(arguments, spreadsheet);
        return {};
    });
    return converter;
}
