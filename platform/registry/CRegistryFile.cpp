#include "platform/registry/CRegistryFile.h"

#include <system_error>

#include "platform/ipc/XdgPaths.h"
#include "platform/registry/RegistryText.h"

std::string RegistryFilePath() {
    return OrvaneConfigFolder() + "/registry.reg";
}

std::optional<std::string> RegistryReadProblem() {
    try {
        CRegistryFile(RegistryFilePath()).Load();
    } catch (const CRegistryFormatError& error) {
        return error.what();
    } catch (const std::system_error& error) {
        return error.what();
    }
    return std::nullopt;
}

CRegistryTree CRegistryFile::Load() const {
    std::string text;
    if (!m_file.Read(text)) {
        return {};
    }
    return ParseRegistryText(text, Path());
}

void CRegistryFile::Update(const Change& change) {
    m_file.Update([&](std::string& text) {
        CRegistryTree tree = ParseRegistryText(text, Path());
        if (!change(tree)) {
            return false;
        }
        text = FormatRegistryText(tree);
        return true;
    });
}
