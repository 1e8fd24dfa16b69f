#include "plugins/common/PcPathText.h"

std::optional<std::string> ExtensionAfterLastDot(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(path.substr(dot + 1));
}

std::string FileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string WithoutLastExtension(std::string_view name) {
    return std::string(name.substr(0, name.rfind('.')));
}
