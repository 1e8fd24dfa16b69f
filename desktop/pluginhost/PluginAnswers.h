#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a converter plug-in answers when it is asked what it is: the five queries of the plug-in
// interface, in their calling order.
struct SPluginAnswers {
    std::string moduleInfo;              // OV_GetModuleInfo
    std::int32_t expInstall = 0;         // OV_IsExpInstallSupported
    std::vector<std::string> extensions; // OV_GetExtensions, index-parallel to the codes
    std::vector<std::uint32_t> creators;
    std::vector<std::uint32_t> types;
    std::string vendorMessage; // OV_GetVendorPurchaseMessage
    bool installed = false;    // OV_IsModuleInstalled

    bool operator==(const SPluginAnswers&) const = default;
};

// The bounds the answers keep. An extension names a registry key (Software\Orvane\Assoc\EXT)
// and a file filter; real plug-ins list a dozen, and every one costs the program a key.
inline constexpr std::size_t kMaxPluginExtensionLength = 254;
inline constexpr std::size_t kMaxPluginExtensions = 1000;
inline constexpr std::size_t kMaxPluginTextLength = 4096;

// An extension a plug-in may list: 1 to kMaxPluginExtensionLength bytes, no '.', '/', '\' and no
// control character.
bool IsValidPluginExtension(std::string_view extension);

// Why the extension table is out of range ("it lists 100000 extensions (at most 1000)"), empty
// when it is within its bounds.
std::string ExtensionTableProblem(const SPluginAnswers& answers);
// Why a text answer is out of range ("its module info is 5000 bytes long (at most 4096)"),
// empty when it is within its bounds. `what` names the answer.
std::string TextAnswerProblem(const char* what, const std::string& text);
// The first problem of all the answers, empty when there is none.
std::string AnswersProblem(const SPluginAnswers& answers);
