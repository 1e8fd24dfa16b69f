#pragma once

#include <optional>
#include <string>

// The folder the program's file dialogs open in: the one the last file was chosen from, in any
// of them, remembered in the registry under Software\Orvane\Desktop as "FileDialogFolder", so
// that it outlives the program. Paths are in the file system's encoding.
class CFileDialogFolder {
public:
    static constexpr const char* kKey = "Software\\Orvane\\Desktop";
    static constexpr const char* kValue = "FileDialogFolder";

    // The remembered folder; none when nothing was remembered or it is no folder any more.
    std::optional<std::string> Folder() const;
    // Remembers the folder of a chosen file; nothing for a name without a folder.
    void Remember(const std::string& chosenPath);
};
