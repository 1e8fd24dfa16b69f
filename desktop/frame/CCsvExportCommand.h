#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

// "Export File List To CSV...": the user names a file (the chooser asks before an existing file
// is replaced) and the whole open catalog is written to it. Without an open catalog the user is
// told so; a write that fails is told with its reason and leaves an existing file as it was.
class CCsvExportCommand {
public:
    // The file the user chose, or none when the dialog was cancelled.
    using FileChooser = std::function<std::optional<std::string>()>;

    CCsvExportCommand(std::string card1Name, std::string card2Name)
        : m_strCard1Name(std::move(card1Name)), m_strCard2Name(std::move(card2Name)) {}

    // True when a file was written.
    bool Run(const FileChooser& chooseFile) const;

private:
    std::string m_strCard1Name;
    std::string m_strCard2Name;
};

inline constexpr const char* kMsgProblemAccessingFileList = "Problem accessing file list";
// The save dialog's filter: the label, with the pattern it names.
inline constexpr const char* kCsvFileFilter = "Comma Separated Value(*.csv)";
