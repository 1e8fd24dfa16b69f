#pragma once

#include <optional>
#include <string>
#include <vector>

class CConverterPlugin;
class CConverterRegistry;

// The buttons of "File Installation" (dialog 1057), by their identifiers.
enum class EFileInstallChoice : int {
    ProceedWithConverter = 1039,
    DirectInstall = 1047,
    Cancel = 2
};

// One entry of the install dialog's file-type filter: the label shown and its patterns, as
// "*.prc; *.pdb" (a pattern list ends in "; " when built from the converters).
struct SFileTypeFilter {
    std::string m_strLabel;
    std::string m_strPattern;

    bool operator==(const SFileTypeFilter&) const = default;
};

// One line of "Select Destination Memory": its text and the memory number it stands for.
struct SMemoryLine {
    std::string m_strLabel;
    int m_nMemory = 0;

    bool operator==(const SMemoryLine&) const = default;
};

// What installing PC files asks the user; the desktop program answers with its dialogs, the
// orvane command from its options, tests with a script.
class IInstallDialogs {
public:
    virtual ~IInstallDialogs() = default;

    // The open-file dialog for several files with this filter; the picked paths in the
    // dialog's order, or none when the user cancelled.
    virtual std::optional<std::vector<std::string>>
    PickFiles(const std::vector<SFileTypeFilter>& filters) = 0;
    // "Select Destination Memory" for the PC path, starting on the line of the preselected
    // memory: the memory number of the chosen line (0 with none chosen), or none when the user
    // cancelled. "RAM" is the first line.
    virtual std::optional<int> SelectMemory(const std::vector<SMemoryLine>& lines,
                                            const std::string& path, int preselected) = 0;
    // "File Installation": a converter that is not installed could take the file.
    virtual EFileInstallChoice AskFileInstall() = 0;
    // "Install File Type Converter" for the extension: the not-installed plug-in chosen, or
    // none.
    virtual CConverterPlugin* ChooseConverterToInstall(CConverterRegistry& registry,
                                                       const std::string& extension) = 0;
};
