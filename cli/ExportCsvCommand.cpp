#include <memory>
#include <string>
#include <system_error>

#include "catalog/CFileCatalog.h"
#include "catalog/CFileListCsv.h"
#include "cli/CommandFailure.h"
#include "cli/Commands.h"
#include "cli/DataFolder.h"
#include "cli/DataFolderOption.h"

void AddExportCsvCommand(CLI::App& app) {
    auto* command = app.add_subcommand(
        "export-csv", "Write every catalog entry to a CSV file, as the desktop program exports it");
    auto file = std::make_shared<std::string>();
    const auto dataFolder = CDataFolderOption::AddTo(*command, "files.dat");
    command->add_option("FILE", *file, "the CSV file to write (replaced when it exists)")
        ->required();
    command->callback([=] {
        const std::string data = dataFolder->Folder();
        const auto catalog = OpenCatalogOrFail(data);
        const CardNames names = ReadCardNames(data);
        try {
            CFileListCsv(names.card1, names.card2).Write(*catalog, *file);
        } catch (const std::system_error& error) {
            throw CCommandFailure(error.what());
        }
    });
}
