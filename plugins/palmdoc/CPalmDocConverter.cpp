#include "plugins/palmdoc/CPalmDocConverter.h"

#include <cstdlib>
#include <filesystem>

#include "platform/hotsync/InstallAide.h"
#include "plugins/common/PcPathText.h"
#include "plugins/common/PluginMessage.h"
#include "plugins/palmdoc/CTxt2PdbDoc.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxTitleBytes = 31;

// A folder of its own for the document while it is queued; removed with everything in it.
class CScratchFolder {
public:
    CScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "ovpalmdoc-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~CScratchFolder() {
        std::error_code error;
        if (!m_path.empty()) {
            fs::remove_all(m_path, error);
        }
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

} // namespace

std::string CPalmDocConverter::TitleFor(const std::string& pcPath) {
    const std::string fileName = FileNameOf(pcPath);
    std::string title = WithoutLastExtension(fileName);
    if (title.empty()) {
        title = fileName;
    }
    if (title.size() > kMaxTitleBytes) {
        std::size_t end = kMaxTitleBytes;
        // Never cut a UTF-8 character in two.
        while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) {
            --end;
        }
        title.resize(end);
    }
    return title;
}

bool CPalmDocConverter::Convert(const std::string& pcPath, const std::string& userName,
                                std::string& title) const {
    const std::string name = TitleFor(pcPath);
    const CScratchFolder scratch;
    if (scratch.Path().empty()) {
        ShowPluginMessage("Could not convert " + pcPath + ": no temporary folder");
        return false;
    }
    // The install aide queues the file under its own name, so the file is named after the title.
    const std::string pdbPath = (scratch.Path() / (name + ".pdb")).string();
    const std::string problem = CTxt2PdbDoc().Convert(name, pcPath, pdbPath);
    if (!problem.empty()) {
        ShowPluginMessage("Could not convert " + pcPath + " to a Palm DOC document: " + problem);
        return false;
    }
    if (std::string why; QueueFileForInstall(userName, pdbPath, &why) != 0) {
        ShowPluginMessage("Could not queue " + name + ".pdb for the HotSync user " + userName +
                          ": " + why);
        return false;
    }
    title = name;
    return true;
}
