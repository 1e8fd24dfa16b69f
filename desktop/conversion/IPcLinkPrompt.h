#pragma once

#include <optional>
#include <string>

// The buttons of the "Link to PC File" dialog (146), by their identifiers.
enum class ELinkChoice : int { LinkToPcFile = 1040, ShowProperties = 1042, Cancel = 2 };

// What launching an entry without a link asks the user; the desktop program answers with its
// dialogs, tests with a script.
class IPcLinkPrompt {
public:
    virtual ~IPcLinkPrompt() = default;

    // The "Link to PC File" dialog for the entry's name.
    virtual ELinkChoice AskToLink(const std::string& entryName) = 0;
    // The open-file dialog; the picked file's full path, or none when the user cancelled.
    virtual std::optional<std::string> ChoosePcFile() = 0;
    // The file list's Properties command for the entry.
    virtual void ShowFileProperties() = 0;
};
