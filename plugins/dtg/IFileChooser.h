#pragma once

#include <optional>
#include <string>

class QWidget;

// Asks the user for one existing file, as an open-file dialog does. The locate dialog asks
// through it, so that what the user picks can be scripted.
class IFileChooser {
public:
    struct SRequest {
        std::string m_strTitle;
        std::string m_strStartFolder;
        std::string m_strFilter; // one filter entry, "Label (pattern)"
    };

    virtual ~IFileChooser() = default;

    // The full path of the file picked, or none when the user cancelled.
    virtual std::optional<std::string> ChooseFile(const SRequest& request, QWidget* parent) = 0;
};
