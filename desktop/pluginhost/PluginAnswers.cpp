#include "desktop/pluginhost/PluginAnswers.h"

#include <algorithm>

bool IsValidPluginExtension(std::string_view extension) {
    return !extension.empty() && extension.size() <= kMaxPluginExtensionLength &&
           std::none_of(extension.begin(), extension.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return c == '.' || c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
           });
}

std::string ExtensionTableProblem(const SPluginAnswers& answers) {
    const std::size_t count = answers.extensions.size();
    if (count > kMaxPluginExtensions) {
        return "it lists " + std::to_string(count) + " extensions (at most " +
               std::to_string(kMaxPluginExtensions) + ")";
    }
    if (answers.creators.size() != count || answers.types.size() != count) {
        return "its extension table's lists differ in length (extensions " + std::to_string(count) +
               ", creator codes " + std::to_string(answers.creators.size()) + ", type codes " +
               std::to_string(answers.types.size()) + ")";
    }
    const auto bad = std::find_if_not(
        answers.extensions.begin(), answers.extensions.end(),
        [](const std::string& extension) { return IsValidPluginExtension(extension); });
    if (bad != answers.extensions.end()) {
        return "its extension " + std::to_string(bad - answers.extensions.begin() + 1) +
               " is empty, longer than " + std::to_string(kMaxPluginExtensionLength) +
               " bytes, or holds '.', '/', '\\' or a control character";
    }
    return {};
}

std::string TextAnswerProblem(const char* what, const std::string& text) {
    if (text.size() <= kMaxPluginTextLength) {
        return {};
    }
    return std::string("its ") + what + " is " + std::to_string(text.size()) +
           " bytes long (at most " + std::to_string(kMaxPluginTextLength) + ")";
}

std::string AnswersProblem(const SPluginAnswers& answers) {
    for (std::string problem :
         {TextAnswerProblem("module info", answers.moduleInfo), ExtensionTableProblem(answers),
          TextAnswerProblem("vendor message", answers.vendorMessage)}) {
        if (!problem.empty()) {
            return problem;
        }
    }
    return {};
}
