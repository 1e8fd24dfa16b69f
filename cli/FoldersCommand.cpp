#include <cstdio>
#include <memory>
#include <string>

#include "catalog/CFolderTree.h"
#include "cli/Commands.h"
#include "cli/DataFolder.h"
#include "cli/DataFolderOption.h"
#include "cli/JsonFields.h"
#include "cli/RecordPrinter.h"
#include "palm/EscapedText.h"

void AddFoldersCommand(CLI::App& app) {
    auto* command = app.add_subcommand("folders", "Print the folder tree in tree order");
    auto json = std::make_shared<bool>(false);
    const auto dataFolder = CDataFolderOption::AddTo(*command, "folder.dat");
    command->add_flag("--json", *json, "print JSON");
    command->callback([=] {
        const auto tree = OpenFolderTreeOrFail(dataFolder->Folder());
        Json folders = Json::array();
        for (const CFolderNode* node = tree->GetFirst(); node != nullptr; node = tree->GetNext()) {
            folders.push_back(FolderJson(*node));
        }
        if (*json) {
            PrintRecords(folders, true);
            return;
        }
        for (const Json& folder : folders) {
            const std::string indent(2 * folder["depth"].get<std::size_t>(), ' ');
            std::printf("%s%s  (id %u)\n", indent.c_str(),
                        TerminalName(folder["name"].get<std::string>()).c_str(),
                        folder["folderId"].get<unsigned>());
        }
    });
}
