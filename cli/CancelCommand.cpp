#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/BatchReport.h"
#include "cli/ChangeOptions.h"
#include "cli/CommandFailure.h"
#include "cli/Commands.h"
#include "cli/EntryWords.h"
#include "platform/messagebox/CMessageBoxService.h"

namespace {

struct SCancelOptions {
    SChangeOptions change;
    std::vector<std::string> entries;
};

void RunCancel(const SCancelOptions& options) {
    InstallAnswers(options.change);
    CUserDataSession session(options.change.target);
    std::vector<SPendingChain> chains = session.Session().PendingChanges();
    std::vector<CFileEntry> shown;
    for (const SPendingChain& chain : chains) {
        shown.push_back(chain.shown);
    }
    std::vector<SPendingChain> chosen;
    for (const std::size_t index :
         ChoicesOfWords(shown, options.entries, "with a pending change",
                        "orvane list shows the files; a HotSync carries their changes out")) {
        chosen.push_back(chains[index]);
    }
    const STakeBackResult result = session.Session().Cancel(chosen);
    for (const std::string& refusal : result.refusals) {
        ShowMessageBox(refusal);
    }
    session.CheckSaved(result.bSaved);
    // The files named whose changes are still there to take back.
    std::size_t left = 0;
    for (const SPendingChain& still : session.Session().PendingChanges()) {
        left += static_cast<std::size_t>(
            std::count_if(chosen.begin(), chosen.end(),
                          [&](const SPendingChain& named) { return named.shown == still.shown; }));
    }
    std::printf("%s taken back to before their pending changes\n",
                FilesText(chosen.size() - left).c_str());
    if (left > 0) {
        throw CCommandFailure(FilesText(left) + " left as they are (see the messages above)");
    }
}

} // namespace

void AddCancelCommand(CLI::App& app) {
    auto options = std::make_shared<SCancelOptions>();
    auto* command = app.add_subcommand(
        "cancel", "Take back the pending changes of handheld files before the next HotSync: "
                  "installs, moves and deletions queued by the desktop program or orvane, as "
                  "the desktop program's Cancel Pending Change does");
    AddChangeOptions(*command, options->change);
    AddEntryArguments(*command, options->entries);
    command->callback([options] { RunCancel(*options); });
}
