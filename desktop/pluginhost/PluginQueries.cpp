#include "desktop/pluginhost/PluginQueries.h"

#include "desktop/pluginhost/PluginBuffers.h"
#include "plugin-interface/OVConverterPlugin.h"

namespace {

// The first of the eight entry points the library lacks, in the interface's order; empty when
// it has them all.
std::string MissingEntryPoint(CDynamicLibrary& library) {
    for (const char* name : {"OV_IsModuleInstalled", "OV_GetVendorPurchaseMessage",
                             "OV_GetModuleInfo", "OV_GetExtensions", "OV_IsExpInstallSupported",
                             "OV_ConvertFile", "OV_OpenPCFile", "OV_SpecialHandleDlg"}) {
        if (library.Resolve(name) == nullptr) {
            return name;
        }
    }
    return {};
}

SPluginVerdict OutOfRange(std::string problem) {
    return {EPluginVerdict::OutOfRange, std::move(problem), {}};
}

} // namespace

SPluginVerdict QueryPlugin(CDynamicLibrary& library,
                           const std::function<void(const char* entryPoint)>& entering) {
    if (std::string missing = MissingEntryPoint(library); !missing.empty()) {
        return {EPluginVerdict::NoEntryPoint, std::move(missing), {}};
    }
    const auto getModuleInfo = library.Entry<OV_GetModuleInfoFn>("OV_GetModuleInfo");
    const auto isExpInstallSupported =
        library.Entry<OV_IsExpInstallSupportedFn>("OV_IsExpInstallSupported");
    const auto getExtensions = library.Entry<OV_GetExtensionsFn>("OV_GetExtensions");
    const auto getVendorPurchaseMessage =
        library.Entry<OV_GetVendorPurchaseMessageFn>("OV_GetVendorPurchaseMessage");
    const auto isModuleInstalled = library.Entry<OV_IsModuleInstalledFn>("OV_IsModuleInstalled");

    SPluginVerdict verdict;
    SPluginAnswers& answers = verdict.answers;
    entering("OV_GetModuleInfo");
    CPluginString info;
    getModuleInfo(info.Object());
    answers.moduleInfo = info.Text();
    if (std::string problem = TextAnswerProblem("module info", answers.moduleInfo);
        !problem.empty()) {
        return OutOfRange(std::move(problem));
    }

    entering("OV_IsExpInstallSupported");
    answers.expInstall = isExpInstallSupported();

    entering("OV_GetExtensions");
    CPluginStringList extensions;
    CPluginCodeList creators;
    CPluginCodeList types;
    getExtensions(extensions.Object(), creators.Object(), types.Object());
    answers.extensions = std::move(extensions.Items());
    answers.creators = std::move(creators.Items());
    answers.types = std::move(types.Items());
    // An extension names a registry key and a file filter: a table that is out of range would
    // make either go wrong, so the plug-in is not used at all.
    if (std::string problem = ExtensionTableProblem(answers); !problem.empty()) {
        return OutOfRange(std::move(problem));
    }

    entering("OV_GetVendorPurchaseMessage");
    CPluginString message;
    getVendorPurchaseMessage(message.Object());
    answers.vendorMessage = message.Text();
    if (std::string problem = TextAnswerProblem("vendor message", answers.vendorMessage);
        !problem.empty()) {
        return OutOfRange(std::move(problem));
    }

    entering("OV_IsModuleInstalled");
    answers.installed = isModuleInstalled() != 0;
    return verdict;
}
