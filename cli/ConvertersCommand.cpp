#include <cstdio>
#include <string>

#include "cli/CommandFailure.h"
#include "cli/Commands.h"
#include "cli/JsonFields.h"
#include "cli/PluginRegistration.h"
#include "cli/RecordPrinter.h"
#include "desktop/conversion/CConverterRegistry.h"
#include "palm/DisplayText.h"
#include "palm/EscapedText.h"
#include "palm/FourCharCode.h"

namespace {

Json PluginJson(const CConverterPlugin& plugin) {
    Json extensions = Json::array();
    for (std::size_t i = 0; i < plugin.Extensions().size(); ++i) {
        extensions.push_back({{"extension", DisplayText(plugin.Extensions()[i])},
                              {"creator", DisplayText(PalmCodeText(plugin.Creators()[i]))},
                              {"type", DisplayText(PalmCodeText(plugin.Types()[i]))}});
    }
    return {{"registryName", DisplayText(plugin.RegistryName())},
            {"displayName", DisplayText(plugin.ModuleInfo())},
            {"filePath", DisplayText(plugin.FilePath())},
            {"expansionCard", plugin.ExpInstallFlag() != 0},
            {"vendorMessage", DisplayText(plugin.VendorMessage())},
            {"extensions", std::move(extensions)}};
}

// What the desktop program would load now, with the modules it leaves out. The associations
// are shown with the defaults it would add, but nothing is written to the registry (the checks
// of changed modules are kept, as the desktop program keeps them).
Json ConvertersJson() {
    const CConverterRegistry registry(nullptr, EAssocPersistence::ReadOnly);
    if (!registry.RegistryProblem().empty()) {
        throw CCommandFailure(registry.RegistryProblem());
    }
    Json installed = Json::array();
    for (std::size_t i = 0; i < registry.InstalledCount(); ++i) {
        installed.push_back(PluginJson(*registry.InstalledAt(i)));
    }
    Json notInstalled = Json::array();
    for (std::size_t i = 0; i < registry.NotInstalledCount(); ++i) {
        notInstalled.push_back(PluginJson(*registry.NotInstalledAt(i)));
    }
    Json leftOut = Json::array();
    for (const SLeftOutPlugin& plugin : registry.LeftOut()) {
        leftOut.push_back({{"registryName", DisplayText(plugin.registryName)},
                           {"filePath", DisplayText(plugin.filePath)},
                           {"reason", DisplayText(plugin.reason)}});
    }
    Json associations = Json::array();
    for (std::size_t i = 0; i < registry.AssociationCount(); ++i) {
        const CExtensionAssoc& association = *registry.AssociationAt(i);
        associations.push_back({{"extension", DisplayText(association.m_strExtension)},
                                {"converter", DisplayText(association.m_pPlugin->RegistryName())}});
    }
    return {{"installed", std::move(installed)},
            {"notInstalled", std::move(notInstalled)},
            {"leftOut", std::move(leftOut)},
            {"associations", std::move(associations)}};
}

std::string Text(const Json& value) {
    return EscapedText(value.get<std::string>());
}

void PrintPlugins(const char* heading, const Json& plugins) {
    std::printf("%s\n", heading);
    if (plugins.empty()) {
        std::printf("  (none)\n");
    }
    for (const Json& plugin : plugins) {
        std::printf("  %s: %s\n    file: %s\n    expansion cards: %s\n",
                    Text(plugin["registryName"]).c_str(), Text(plugin["displayName"]).c_str(),
                    Text(plugin["filePath"]).c_str(),
                    plugin["expansionCard"].get<bool>() ? "yes" : "no");
        for (const Json& extension : plugin["extensions"]) {
            std::printf("    %-8s creator %s  type %s\n", Text(extension["extension"]).c_str(),
                        Text(extension["creator"]).c_str(), Text(extension["type"]).c_str());
        }
    }
}

void PrintConverters(const Json& converters) {
    PrintPlugins("Installed converters:", converters["installed"]);
    PrintPlugins("Converters available for installation:", converters["notInstalled"]);
    if (!converters["leftOut"].empty()) {
        std::printf("Converters left out:\n");
    }
    for (const Json& plugin : converters["leftOut"]) {
        std::printf("  %s: %s\n    %s\n", plugin["registryName"].get<std::string>().c_str(),
                    plugin["filePath"].get<std::string>().c_str(),
                    plugin["reason"].get<std::string>().c_str());
    }
    std::printf("Extension associations:\n");
    if (converters["associations"].empty()) {
        std::printf("  (none)\n");
    }
    for (const Json& association : converters["associations"]) {
        std::printf("  %-8s %s\n", Text(association["extension"]).c_str(),
                    Text(association["converter"]).c_str());
    }
}

} // namespace

void AddConvertersCommand(CLI::App& app) {
    auto* command = app.add_subcommand(
        "converters",
        "List the converter plug-ins, installed and not, and the extension associations");
    auto json = std::make_shared<bool>(false);
    command->add_flag("--json", *json, "print JSON");
    auto* reg = command->add_subcommand(
        "register", "Register a converter plug-in library (runs its DllRegisterServer)");
    auto library = std::make_shared<std::string>();
    reg->add_option("LIBRARY", *library, "the plug-in's shared library")->required();
    reg->callback([=] { RunPluginRegistration(*library, "DllRegisterServer"); });
    command->callback([=] {
        if (reg->parsed()) {
            return;
        }
        const Json converters = ConvertersJson();
        if (*json) {
            PrintRecords(converters, true);
        } else {
            PrintConverters(converters);
        }
    });
}
