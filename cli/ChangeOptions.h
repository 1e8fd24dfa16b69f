#pragma once

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/CUserDataSession.h"

class COVDeskConfig;

// The options every orvane command that changes a user's data takes: whose data (--user NAME
// or --data DIR, one of them), and how questions are answered (--yes, --no, or asked).
struct SChangeOptions {
    SUserDataTarget target;
    bool yes = false;
    bool no = false;

    // The answer to every question, when one was given.
    std::optional<bool> Answer() const;
};

// Whether a command also works on a user data folder given directly (--data DIR), without a
// HotSync user; installing needs the user, whose install queue gets the files.
enum class EDataFolderOption { Allowed, UserOnly };

void AddChangeOptions(CLI::App& command, SChangeOptions& options,
                      EDataFolderOption dataFolder = EDataFolderOption::Allowed);
// The ENTRY words naming the files a command works on (EntriesOfWords); at least one.
void AddEntryArguments(CLI::App& command, std::vector<std::string>& words);
// Installs the message box backend that answers as the options say; for the command's run.
void InstallAnswers(const SChangeOptions& options);

// The destination words of --to: ram, card1, card2 (or 0, 1, 2).
std::map<std::string, int> DestinationNames();
// The destination's name ("RAM", "SD Card"), after checking that the handheld had that card
// at the last HotSync; ends the command with exit code 2 otherwise.
std::string CheckedDestinationName(const COVDeskConfig& settings, int destination);
