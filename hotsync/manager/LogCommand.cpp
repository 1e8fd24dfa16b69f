#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/HotSyncCommands.h"
#include "hotsync/manager/UserPlace.h"
#include "palm/EscapedText.h"
#include "platform/files/AtomicFile.h"

void AddLogCommand(CLI::App& app) {
    CLI::App* log = app.add_subcommand("log", "Show the HotSync log of the user's last HotSync");
    auto user = std::make_shared<std::string>();
    log->add_option("--user", *user, "The HotSync user")->required();
    log->callback([=] {
        const SUserPlace place = FindUserOrFail(*user);
        std::string text;
        if (!ReadWholeFile(place.folderPath + kHotSyncLogFileName, text)) {
            throw CHotSyncFailure("\"" + *user + "\" has no HotSync log yet");
        }
        // Line by line: the entries hold names from the handheld.
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            std::printf("%s\n",
                        TerminalName(std::string_view(text).substr(start, end - start)).c_str());
            start = end + 1;
        }
    });
}
