#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "cli/BatchReport.h"
#include "cli/ChangeOptions.h"
#include "cli/CommandFailure.h"
#include "cli/Commands.h"
#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/install/CFileInstaller.h"
#include "desktop/install/CFixedInstallAnswers.h"

namespace {

constexpr int kBadArgument = 2;

struct SInstallOptions {
    SChangeOptions change;
    std::uint32_t folderId = 0;
    int destination = 0;
    std::vector<std::string> files;
};

// The conduit reads the PC file at the next HotSync, from wherever that runs: the record keeps
// the full path.
std::string FullPath(const std::string& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

// Where the installed files go: "RAM", or "1 RAM, 2 SD Card" when they go to several places
// (a converter that cannot place its output on a card converts for RAM). `requested` names
// the destination when nothing was installed.
std::string PlacesText(const COVDeskConfig& settings, const std::array<int, 3>& perStorage,
                       const std::string& requested) {
    std::vector<std::pair<int, std::string>> places; // count, name
    for (int storage = 0; storage < 3; ++storage) {
        if (perStorage[storage] > 0) {
            places.emplace_back(perStorage[storage], CheckedDestinationName(settings, storage));
        }
    }
    if (places.size() <= 1) {
        return places.empty() ? requested : places.front().second;
    }
    std::string text;
    for (const auto& [count, name] : places) {
        text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + name;
    }
    return text;
}

void RunInstall(const SInstallOptions& options) {
    InstallAnswers(options.change);
    CUserDataSession session(options.change.target);
    const std::string destination = CheckedDestinationName(session.Settings(), options.destination);
    if (options.folderId != 0 && session.Folders().FindNode(options.folderId) == nullptr) {
        throw CCommandFailure("no folder with id " + std::to_string(options.folderId) +
                                  " (orvane folders lists them)",
                              kBadArgument);
    }
    CConverterRegistry registry(nullptr, EAssocPersistence::ReadOnly);
    // The destination given with --to, RAM otherwise (the dialog's first line).
    CFixedInstallAnswers dialogs(options.destination);
    std::size_t installed = 0;
    std::array<int, 3> installedTo{}; // by storage
    std::size_t skipped = 0;
    std::size_t failed = 0;
    bool saved = true;
    session.Session().Install(dialogs, &registry, [&](CFileInstaller& installer) {
        CPcLinkMap::CDeferredSave deferred(session.Session().Links());
        CFileInstaller::CBatch batch(installer);
        for (const std::string& file : options.files) {
            const std::size_t before = session.Catalog().FiledCount();
            const int result = installer.InstallFile(options.folderId, FullPath(file));
            if (session.Catalog().FiledCount() > before) {
                ++installed;
                ++installedTo.at(installer.LastRecordedStorage());
            } else if (result == 1) {
                ++skipped;
            } else {
                ++failed;
            }
        }
        saved = batch.End();
        return static_cast<int>(installed);
    });
    session.CheckSaved(saved);
    std::string line = FilesText(installed) + " installed (" +
                       PlacesText(session.Settings(), installedTo, destination) +
                       ", at the next HotSync)";
    if (skipped > 0) {
        line += "; " + FilesText(skipped) + " skipped";
    }
    std::printf("%s\n", line.c_str());
    if (failed > 0) {
        throw CCommandFailure(FilesText(failed) + " not installed (see the messages above)");
    }
}

} // namespace

void AddInstallCommand(CLI::App& app) {
    auto options = std::make_shared<SInstallOptions>();
    auto* command = app.add_subcommand(
        "install", "Install PC files onto the handheld at the next HotSync, with the desktop "
                   "program's rules and messages: Palm files into RAM through the install "
                   "queue, any file onto a card, documents through an installed converter");
    AddChangeOptions(*command, options->change, EDataFolderOption::UserOnly);
    command->add_option("--folder", options->folderId,
                        "the folder the files are filed in (orvane folders; default Unassigned)");
    command
        ->add_option("--to", options->destination,
                     "where the files go: ram (default), card1 or card2")
        ->transform(CLI::CheckedTransformer(DestinationNames(), CLI::ignore_case).description(""));
    command->add_option("FILE", options->files, "the PC files to install")->required();
    command->callback([options] { RunInstall(*options); });
}
