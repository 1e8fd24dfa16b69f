#include "plugins/palmdoc/CTxt2PdbDoc.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/processes/CChildProcess.h"
#include "plugins/common/CPluginKey.h"
#include "plugins/palmdoc/PalmDocFormats.h"

namespace {

bool IsRunnable(const std::string& path) {
    return ::access(path.c_str(), X_OK) == 0;
}

// The program's path found in PATH, as the shell would find it; empty when it is not there.
std::string FindInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        const std::string candidate = std::string(folder.empty() ? "." : folder) + "/" + name;
        if (IsRunnable(candidate)) {
            return candidate;
        }
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    }
    return {};
}

} // namespace

CTxt2PdbDoc::CTxt2PdbDoc() {
    const std::string configured = CPluginKey(PalmDoc::kRegistryName).Text("Txt2PdbDocPath", "");
    m_strProgram = configured.empty() ? FindInPath(kPackage) : configured;
}

bool CTxt2PdbDoc::IsAvailable() const {
    return !m_strProgram.empty() && IsRunnable(m_strProgram);
}

std::string CTxt2PdbDoc::Convert(const std::string& title, const std::string& textPath,
                                 const std::string& pdbPath) const {
    // "--" ends the options: a title or path that starts with '-' stays a name.
    CChildProcess process = CChildProcess::Start({m_strProgram, "--", title, textPath, pdbPath});
    if (!process.Started()) {
        return process.ErrorText();
    }
    const int status = process.Wait();
    if (status != 0) {
        return "txt2pdbdoc failed (exit status " + std::to_string(status) + ")";
    }
    return {};
}
