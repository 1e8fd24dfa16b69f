/*
 * Adds a plugin command whose two subcommands, built from one small table, hand a module path and
 * an entry point name to RunPluginRegistration.
 */
#include <memory>
#include <string>

#include "cli/Commands.h"
#include "cli/PluginRegistration.h"

void AddPluginCommand(CLI::App& app) {
    auto* command = app.add_subcommand(
        "plugin", "Register or unregister a converter plug-in module, as its installer does");
    command->require_subcommand(1);
    // Both subcommands can share one string because exactly one of them must be given.
    auto module = std::make_shared<std::string>();
    const struct {
        const char* name;
        const char* help;
        const char* entryPoint;
    } actions[] = {
        {"register", "Run the module's DllRegisterServer (creates its registry key)",
         "DllRegisterServer"},
        {"unregister", "Run the module's DllUnregisterServer", "DllUnregisterServer"},
    };
    for (const auto& action : actions) {
        auto* sub = command->add_subcommand(action.name, action.help);
        sub->add_option("MODULE", *module, "the plug-in's module file (MODULE.so)")->required();
        // The callback outlives the local table, so it holds its own copy of the name.
        sub->callback([module, entryPoint = std::string(action.entryPoint)] {
            RunPluginRegistration(*module, entryPoint);
        });
    }
}
