#pragma once

#include <memory>
#include <string>

#include <CLI/CLI.hpp>

// The data folder of the HotSync user of that name; ends the command with an error when there is
// no such user.
std::string UserDataFolderOfUser(const std::string& userName);

// The user data folder a command works on: --data DIR, or --user NAME for that HotSync user's
// data folder (the one the desktop program and the conduit use). Exactly one of them.
class CDataFolderOption {
public:
    // Adds both options to the command; `holds` names what the folder must hold, for the help.
    static std::shared_ptr<CDataFolderOption> AddTo(CLI::App& command, const std::string& holds);

    // The folder; ends the command with an error when neither option was given or no such
    // HotSync user exists.
    std::string Folder() const;

private:
    std::string m_strData;
    std::string m_strUser;
};
