#include <memory>
#include <string>
#include <vector>

#include "cli/BatchReport.h"
#include "cli/ChangeOptions.h"
#include "cli/CommandFailure.h"
#include "cli/Commands.h"
#include "cli/EntryWords.h"
#include "desktop/storage/DeleteConfirmText.h"
#include "platform/messagebox/CMessageBoxService.h"

namespace {

struct SDeleteOptions {
    SChangeOptions change;
    bool shortcut = false;
    std::vector<std::string> entries;
};

void RunDelete(const SDeleteOptions& options) {
    InstallAnswers(options.change);
    CUserDataSession session(options.change.target);
    const std::vector<CFileEntry*> entries = EntriesOfWords(session.Catalog(), options.entries);
    // Unfiling deletes nothing; deleting files is asked first, as the desktop program does.
    if (!options.shortcut && !AskYesNo(DeleteFilesQuestion(entries.size()))) {
        throw CCommandFailure("nothing deleted: the deletion was not confirmed (--yes confirms "
                              "it)");
    }
    const SBatchResult batch = session.Session().Delete(
        entries, options.shortcut ? EDeleteChoice::DeleteShortcut : EDeleteChoice::DeleteFile);
    ReportBatch(batch, options.shortcut ? "moved to Unassigned" : "deleted (at the next HotSync)",
                session);
}

} // namespace

void AddDeleteCommand(CLI::App& app) {
    auto options = std::make_shared<SDeleteOptions>();
    auto* command = app.add_subcommand(
        "delete", "Queue the deletion of handheld files for the next HotSync, or with "
                  "--shortcut only unfile them, with the desktop program's rules and messages");
    AddChangeOptions(*command, options->change);
    command->add_flag("--shortcut", options->shortcut,
                      "Delete Shortcut: move the files to Unassigned and delete nothing");
    AddEntryArguments(*command, options->entries);
    command->callback([options] { RunDelete(*options); });
}
