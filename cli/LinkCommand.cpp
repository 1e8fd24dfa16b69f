/*
 * Adds the commands that show, set or remove the PC file linked to a catalog entry and that open
 * such a file. Parsing fills a LinkOptions, and the callback then runs RunLink or RunOpen on it.
 * Both work on the link map of the chosen data folder, and look the name up in the catalog when a
 * link is set or opened. Failures leave as CCommandFailure.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "catalog/CFileCatalog.h"
#include "cli/CommandFailure.h"
#include "cli/Commands.h"
#include "cli/DataFolder.h"
#include "cli/DataFolderOption.h"
#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/conversion/CPcFileLauncher.h"
#include "desktop/conversion/CPcLinkMap.h"

namespace {

// An empty pcPath with remove unset asks for the present link to be shown.
struct LinkOptions {
    std::shared_ptr<CDataFolderOption> dataFolder;
    std::string name;
    std::string pcPath;
    bool remove = false;
};

// The first catalog entry of that name, as the file list would show it; names compare
// exactly, as links do.
const CFileEntry* FindEntry(CFileCatalog& catalog, const std::string& name) {
    // GetNext takes no position, so the catalog itself keeps the place of the walk. Callers hold
    // the catalog open for as long as they use the entry returned.
    for (const CFileEntry* entry = catalog.GetFirst(); entry != nullptr;
         entry = catalog.GetNext()) {
        if (entry->m_strName == name) {
            return entry;
        }
    }
    return nullptr;
}

std::string ExistingFile(const std::string& path) {
    std::error_code error;
    // The canonical path is absolute with symbolic links resolved, so the stored link does not
    // depend on the folder the command was run in. A missing file sets the error.
    const std::filesystem::path full = std::filesystem::canonical(path, error);
    if (error) {
        throw CCommandFailure(path + ": " + error.message());
    }
    // A failed status query also gives false here, and is reported as not being a file.
    if (!std::filesystem::is_regular_file(full, error)) {
        throw CCommandFailure(path + ": not a file");
    }
    return full.string();
}

void SaveOrFail(CPcLinkMap& links) {
    if (!links.Save()) {
        throw CCommandFailure(links.FilePath() + ": cannot be written; the links are unchanged");
    }
}

void RunLink(const LinkOptions& options) {
    const std::string folder = options.dataFolder->Folder();
    CPcLinkMap links(folder);
    // Removal does not look in the catalog, so a link can be taken away even after its entry has
    // gone.
    if (options.remove) {
        links.RemoveLink(options.name);
        SaveOrFail(links);
        return;
    }
    if (options.pcPath.empty()) {
        std::string path;
        if (!links.Lookup(options.name, path)) {
            throw CCommandFailure(options.name + " is not linked to a PC file");
        }
        std::printf("%s\n", path.c_str());
        return;
    }
    // Both the file and the entry are checked before SetLink, so a wrong path or name ends the
    // command with the link map as it was loaded.
    const std::string path = ExistingFile(options.pcPath);
    const auto catalog = OpenCatalogOrFail(folder);
    if (FindEntry(*catalog, options.name) == nullptr) {
        throw CCommandFailure("no catalog entry is named " + options.name);
    }
    links.SetLink(options.name, path);
    SaveOrFail(links);
}

void RunOpen(const LinkOptions& options) {
    const std::string folder = options.dataFolder->Folder();
    const auto catalog = OpenCatalogOrFail(folder);
    const CFileEntry* entry = FindEntry(*catalog, options.name);
    if (entry == nullptr) {
        throw CCommandFailure("no catalog entry is named " + options.name);
    }
    CPcLinkMap links(folder);
    const CConverterRegistry registry(nullptr, EAssocPersistence::ReadOnly);
    // Both opened results end the command quietly; the other two become failures with their own
    // messages.
    switch (CPcFileLauncher(links, &registry).OpenLinked(*entry)) {
    case ELaunchResult::NotLinked:
        throw CCommandFailure(options.name + " is not linked to a PC file (orvane link)");
    case ELaunchResult::ShellFailed:
        throw CCommandFailure(options.name + ": its PC file could not be opened");
    case ELaunchResult::OpenedByPlugin:
    case ELaunchResult::OpenedByShell:
        break;
    }
}

} // namespace

void AddLinkCommands(CLI::App& app) {
    auto* link = app.add_subcommand(
        "link", "Show, set or remove the PC file linked to a catalog entry (by its name)");
    // The parser keeps references to these fields and the callback runs after this function has
    // returned, so the callback's copy of the shared pointer keeps the record alive.
    auto linkOptions = std::make_shared<LinkOptions>();
    linkOptions->dataFolder = CDataFolderOption::AddTo(*link, "files.dat and pcmap.dat");
    link->add_option("NAME", linkOptions->name, "the catalog entry's name (exact case)")
        ->required();
    auto* pcPath =
        link->add_option("PCPATH", linkOptions->pcPath, "the PC file to link the entry to");
    // The parser refuses --remove together with PCPATH, so RunLink need not choose between them.
    link->add_flag("--remove", linkOptions->remove, "remove the entry's link")->excludes(pcPath);
    link->callback([=] { RunLink(*linkOptions); });

    auto* open = app.add_subcommand(
        "open", "Open the PC file linked to a catalog entry, as a double click in the file list "
                "does (no questions: an entry without a link is an error)");
    auto openOptions = std::make_shared<LinkOptions>();
    openOptions->dataFolder = CDataFolderOption::AddTo(*open, "files.dat and pcmap.dat");
    open->add_option("NAME", openOptions->name, "the catalog entry's name (exact case)")
        ->required();
    open->callback([=] { RunOpen(*openOptions); });
}
