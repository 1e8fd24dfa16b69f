#include "cli/ChangeOptions.h"

#include <memory>

#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "catalog/NodeKind.h"
#include "cli/CCommandLineMessageBox.h"
#include "cli/CommandFailure.h"
#include "platform/messagebox/CMessageBoxService.h"

std::optional<bool> SChangeOptions::Answer() const {
    if (yes || no) {
        return yes;
    }
    return std::nullopt;
}

void AddChangeOptions(CLI::App& command, SChangeOptions& options, EDataFolderOption dataFolder) {
    if (dataFolder == EDataFolderOption::UserOnly) {
        command.add_option("--user", options.target.user, "the HotSync user")->required();
    } else {
        // Exactly one of the two.
        auto* whose = command.add_option_group("whose data", "whose data is changed (one of them)");
        whose->add_option("--user", options.target.user, "the HotSync user");
        whose->add_option("--data", options.target.data,
                          "a user data folder (holds files.dat) instead: no HotSync user is "
                          "known, so pending installs stay out of the install queue");
        whose->require_option(1);
    }
    auto* yes = command.add_flag("--yes", options.yes, "answer Yes to every question");
    auto* no = command.add_flag("--no", options.no, "answer No to every question");
    yes->excludes(no);
}

void AddEntryArguments(CLI::App& command, std::vector<std::string>& words) {
    command
        .add_option("ENTRY", words,
                    "an entry id, a RAM database's name, a card file's name or its path")
        ->required();
}

void InstallAnswers(const SChangeOptions& options) {
    CMessageBoxService::Instance().InstallBackend(
        std::make_shared<CCommandLineMessageBox>(options.Answer()));
}

std::map<std::string, int> DestinationNames() {
    return {{"ram", 0}, {"card1", 1}, {"card2", 2}};
}

std::string CheckedDestinationName(const COVDeskConfig& settings, int destination) {
    constexpr int kBadArgument = 2;
    if (destination == kStorageRam) {
        return "RAM";
    }
    const std::uint16_t kind =
        destination == kStorageCard1 ? settings.m_wCard1Kind : settings.m_wCard2Kind;
    if (!IsCardPresent(kind)) {
        throw CCommandFailure("the handheld had no card in slot " + std::to_string(destination) +
                                  " at the last HotSync",
                              kBadArgument);
    }
    return CardDisplayName(kind);
}
