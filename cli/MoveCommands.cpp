#include <memory>
#include <string>
#include <vector>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "catalog/FreeSpace.h"
#include "cli/BatchReport.h"
#include "cli/ChangeOptions.h"
#include "cli/CommandFailure.h"
#include "cli/Commands.h"
#include "cli/DataFolder.h"
#include "cli/EntryWords.h"
#include "desktop/conversion/CPcLinkMap.h"
#include "desktop/storage/CPendingInstallQueue.h"
#include "desktop/storage/CStorageMover.h"

namespace {

constexpr int kBadArgument = 2;

struct SMoveOptions {
    SChangeOptions change;
    int destination = 0;
    std::vector<std::string> entries;
    std::uint32_t folderId = 0;
    int kind = kNodeUserFolder;
    int storage = kStorageEverywhere;
    bool hidden = false;
};

// Runs one batch of moves against the session's stores, with the free figures kept in the
// settings record.
template <typename Batch>
void RunMoves(const SMoveOptions& options, Batch&& batch) {
    InstallAnswers(options.change);
    CUserDataSession session(options.change.target);
    const std::string destination = CheckedDestinationName(session.Settings(), options.destination);
    CPendingInstallQueue installs(session.UserName(), session.Settings().m_wCard1Kind);
    CStorageMover mover(session.Catalog(), installs,
                        [&](std::uint32_t bytes, bool toRam, int card) {
                            AdjustFreeSpace(session.Settings(), bytes, toRam, card);
                            session.SaveSettings();
                        });
    const SBatchResult result = batch(session, mover);
    if (!result.renamed.empty()) {
        CPcLinkMap(session.DataFolder()).FollowRenames(result.renamed);
    }
    ReportBatch(result, "moved to " + destination, session);
}

void AddDestinationOption(CLI::App& command, SMoveOptions& options) {
    command.add_option("--to", options.destination, "where the files go: ram, card1 or card2")
        ->required()
        ->transform(CLI::CheckedTransformer(DestinationNames(), CLI::ignore_case).description(""));
}

} // namespace

void AddMoveCommands(CLI::App& app) {
    auto options = std::make_shared<SMoveOptions>();
    auto* move = app.add_subcommand(
        "move", "Queue moves of handheld files between RAM and the cards for the next HotSync, "
                "with the desktop program's rules and messages");
    AddChangeOptions(*move, options->change);
    AddDestinationOption(*move, *options);
    AddEntryArguments(*move, options->entries);
    move->callback([options] {
        RunMoves(*options, [&](CUserDataSession& session, CStorageMover& mover) {
            const std::vector<CFileEntry*> entries =
                EntriesOfWords(session.Catalog(), options->entries);
            return options->destination == kStorageRam
                       ? mover.MoveToRam(entries)
                       : mover.MoveToCard(entries,
                                          static_cast<std::uint16_t>(options->destination));
        });
    });

    auto* folder = app.add_subcommand(
        "move-folder", "Queue moves of the files of one folder that a filter lets through, as "
                       "the folder tree's Move To commands do");
    AddChangeOptions(*folder, options->change);
    AddDestinationOption(*folder, *options);
    folder->add_option("--folder", options->folderId, "the folder's id (orvane folders)")
        ->required();
    folder
        ->add_option("--kind", options->kind,
                     "only files of this category: applications, documents, memos, "
                     "spreadsheets, databases, palmnet, outlines, other (default: all)")
        ->transform(CLI::CheckedTransformer(NodeKindNames(), CLI::ignore_case).description(""))
        ->check(CLI::Range(0, 11));
    folder
        ->add_option("--storage", options->storage,
                     "only files now on ram, card1, card2 or all (default all)")
        ->transform(CLI::CheckedTransformer(StorageNames(), CLI::ignore_case).description(""));
    folder->add_flag("--hidden", options->hidden, "move hidden files too");
    folder->callback([options] {
        RunMoves(*options, [&](CUserDataSession& session, CStorageMover& mover) {
            if (options->folderId == 0 ||
                session.Folders().FindNode(options->folderId) == nullptr) {
                throw CCommandFailure("no folder with id " + std::to_string(options->folderId) +
                                          " (orvane folders lists them)",
                                      kBadArgument);
            }
            CListFilter filter;
            filter.m_nKind = options->kind;
            filter.m_nStorage = options->storage;
            filter.m_bShowHidden = options->hidden ? 1 : 0;
            return mover.MoveFolderFiles(options->folderId,
                                         static_cast<std::uint16_t>(options->destination), filter);
        });
    });
}
