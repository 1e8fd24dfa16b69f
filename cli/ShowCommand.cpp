#include <cstdio>
#include <memory>
#include <string>

#include "catalog/CFileCatalog.h"
#include "cli/Commands.h"
#include "cli/DataFolder.h"
#include "cli/DataFolderOption.h"
#include "cli/EntryWords.h"
#include "cli/JsonFields.h"
#include "cli/RecordPrinter.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/properties/CFileProperties.h"
#include "palm/DisplayText.h"
#include "palm/EscapedText.h"

namespace {

// The fields in the dialog's order; texts as the dialog shows them, no link as null.
Json PropertiesJson(const CFileProperties& properties) {
    return {
        {"name", DisplayText(properties.Name())},
        {"type", DisplayText(properties.Type())},
        {"creator", DisplayText(properties.Creator())},
        {"linkedFile",
         properties.HasLink() ? Json(DisplayText(properties.LinkedFile())) : Json(nullptr)},
        {"location", properties.Location()},
        {"size", properties.Size()},
        {"date", properties.Date()},
        {"system", properties.IsSystem()},
        {"hidden", properties.IsHidden()},
    };
}

void PrintText(const CFileProperties& properties) {
    const std::pair<const char*, std::string> lines[] = {
        {"Name:", properties.Name()},
        {"Type:", properties.Type()},
        {"Creator:", properties.Creator()},
        {"Linked to File:", properties.LinkedFile()},
        {"Location:", properties.Location()},
        {"Size:", properties.Size()},
        {"Date:", properties.Date()},
        {"System:", properties.IsSystem() ? "yes" : "no"},
        {"Hidden:", properties.IsHidden() ? "yes" : "no"},
    };
    for (const auto& [label, value] : lines) {
        std::printf("%-16s%s\n", label, TerminalName(value).c_str());
    }
}

} // namespace

void AddShowCommand(CLI::App& app) {
    auto* command = app.add_subcommand(
        "show", "Print a catalog entry's properties, as the File Properties dialog shows them");
    auto entryText = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    const auto dataFolder = CDataFolderOption::AddTo(*command, "files.dat and pcmap.dat");
    command
        ->add_option("ENTRY", *entryText,
                     "the entry: its entry id (the entryId of orvane list --json), or a RAM "
                     "database's name, a card file's name or its path on the card (any case)")
        ->required();
    command->add_flag("--json", *json, "print JSON");
    command->callback([=] {
        const std::string folder = dataFolder->Folder();
        const auto catalog = OpenCatalogOrFail(folder);
        const CFileEntry* entry = EntriesOfWords(*catalog, {*entryText}).front();
        const CPcLinkMap links(folder);
        const CFileProperties properties(*entry, &links);
        if (*json) {
            PrintRecords(PropertiesJson(properties), true);
        } else {
            PrintText(properties);
        }
    });
}
