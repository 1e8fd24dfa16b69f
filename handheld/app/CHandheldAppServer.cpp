#include "handheld/app/CHandheldAppServer.h"

#include "handheld/pdb/CPalmDatabase.h"

CAppAnswer CHandheldAppServer::Call(std::uint16_t action, std::span<const std::uint8_t> params) {
    const CAppResult result = m_app.CallRemote(action, params);
    std::string text;
    const auto line = [&text](const std::string& entry) { text += entry + '\n'; };
    if (!result.Ok()) {
        line(result.m_strMessage);
    }
    for (const std::string& note : result.m_notes) {
        line(note);
    }
    for (const std::string& file : result.m_leftOut) {
        if (m_leftOut.insert(file).second) {
            line("Left out of the file catalog, which holds at most " +
                 std::to_string(kPalmEntryMax) + " files: " + file);
        }
    }
    return {result.m_bWriteFailed ? AppResultCode::kWriteFailed : result.m_dwCode,
            {text.begin(), text.end()}};
}

std::optional<std::string> CHandheldAppServer::LeftOutProblem(std::size_t leftOut) {
    if (leftOut == 0) {
        return std::nullopt;
    }
    return "the handheld's file catalog is full: " + std::to_string(leftOut) +
           (leftOut == 1 ? " file is" : " files are") +
           " left out of it (named in the HotSync log)";
}

std::optional<std::string> CHandheldAppServer::WriteBack() {
    const CAppResult result = m_app.WriteBack();
    if (result.Ok()) {
        return std::nullopt;
    }
    return result.m_strMessage;
}
