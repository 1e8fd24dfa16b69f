// The test converter plug-in. It finds its own key under Software\Orvane\Converters (the first
// whose "FilePath" is this library) and answers from the values there:
//
//   "Installed"      dword   OV_IsModuleInstalled (default 1)
//   "ModuleInfo"     string  OV_GetModuleInfo (default "Test Converter")
//   "VendorMessage"  string  OV_GetVendorPurchaseMessage (default "Ask the test suite.")
//   "Extensions"     string  OV_GetExtensions, comma-separated (default "tst"; "a,,b" lists an
//                            empty extension)
//   "Creators"       string  four-character codes, comma-separated (default "TstC" for each
//                            extension); "Types" likewise (default "TstT")
//   "ExpInstall"     dword   OV_IsExpInstallSupported (default 0)
//   "ConvertResult"  dword   OV_ConvertFile (default 1); "InstalledName" string, set when given
//   "OpenResult"     dword   OV_OpenPCFile (default 0)
//   "SpecialResult"  dword   OV_SpecialHandleDlg (default 0); non-zero also sets "Installed" 1
//   "CallLog"        string  a file that gets one line per call: the entry point's name and
//                            its text arguments, separated by tabs
//
// DllRegisterServer registers the library under its file name without the extension.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/CRegistryFile.h"
#include "platform/registry/CRegistryKey.h"
#include "platform/registry/NameCompare.h"
#include "plugin-interface/OVConverterPlugin.h"

namespace {

constexpr const char* kConvertersKey = "Software\\Orvane\\Converters";

std::string FindOwnPath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&OV_IsModuleInstalled), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::weakly_canonical(info.dli_fname, error);
    return error ? std::string(info.dli_fname) : path.string();
}

// The library's own path, found once: a loaded module does not move.
const std::string& OwnPath() {
    static const std::string path = FindOwnPath();
    return path;
}

// Paths as registered are compared as text first; only when none matches is each one asked
// whether it names this file by another path.
bool SameFile(const std::string& registered, const std::string& self, bool byText) {
    std::error_code error;
    return byText ? registered == self : std::filesystem::equivalent(registered, self, error);
}

// The plug-in's settings: the values of its key, from one reading of the registry file.
class CSettings {
public:
    CSettings() {
        try {
            const CRegistryTree tree = CRegistryFile(RegistryFilePath()).Load();
            const CRegistryTree::KeyPath converters{"Software", "Orvane", "Converters"};
            const std::string& self = OwnPath();
            for (const bool byText : {true, false}) {
                for (const std::string& name : tree.SubkeyNames(converters)) {
                    CRegistryTree::KeyPath path = converters;
                    path.push_back(name);
                    const std::optional<SRegistryValue> filePath = tree.FindValue(path, "FilePath");
                    if (filePath && filePath->IsString() &&
                        SameFile(std::get<std::string>(filePath->data), self, byText)) {
                        m_keyPath = std::string(kConvertersKey) + "\\" + name;
                        m_values = tree.Values(path).value_or(std::vector<SRegistryValue>());
                        return;
                    }
                }
            }
        } catch (const std::exception&) {
            // An unreadable registry leaves every answer at its default.
        }
    }
    std::uint32_t Number(const char* name, std::uint32_t fallback) const {
        const SRegistryValue* value = Find(name);
        return value != nullptr && value->IsDword() ? std::get<std::uint32_t>(value->data)
                                                    : fallback;
    }
    std::optional<std::string> Text(const char* name) const {
        const SRegistryValue* value = Find(name);
        if (value == nullptr || !value->IsString()) {
            return std::nullopt;
        }
        return std::get<std::string>(value->data);
    }
    std::string Text(const char* name, const char* fallback) const {
        return Text(name).value_or(fallback);
    }
    void SetNumber(const char* name, std::uint32_t value) const {
        CRegistryKey key;
        if (!m_keyPath.empty() && key.Open(m_keyPath) == ERegResult::Success) {
            key.WriteDword(name, value);
        }
    }
    // One line in the call log, when one is set.
    void Record(const std::vector<std::string>& words) const {
        const std::optional<std::string> log = Text("CallLog");
        if (!log) {
            return;
        }
        std::string line;
        for (const std::string& word : words) {
            line += (line.empty() ? "" : "\t") + word;
        }
        if (std::FILE* file = std::fopen(log->c_str(), "a")) {
            std::fprintf(file, "%s\n", line.c_str());
            std::fclose(file);
        }
    }

private:
    const SRegistryValue* Find(const char* name) const {
        for (const SRegistryValue& value : m_values) {
            if (NamesEqualNoCase(value.name, name)) {
                return &value;
            }
        }
        return nullptr;
    }

    std::string m_keyPath;
    std::vector<SRegistryValue> m_values;
};

std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) {
            return items;
        }
        start = comma + 1;
    }
}

std::uint32_t CodeOf(const std::string& text) {
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        code = code << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
    }
    return code;
}

std::vector<std::uint32_t> Codes(const CSettings& settings, const char* name, const char* fallback,
                                 std::size_t count) {
    const std::optional<std::string> text = settings.Text(name);
    std::vector<std::uint32_t> codes;
    if (!text) {
        codes.assign(count, CodeOf(fallback));
        return codes;
    }
    if (!text->empty()) {
        for (const std::string& item : SplitAtCommas(*text)) {
            codes.push_back(CodeOf(item));
        }
    }
    return codes;
}

} // namespace

extern "C" {

OV_EXPORT int32_t OV_IsModuleInstalled(void) {
    const CSettings settings;
    settings.Record({"OV_IsModuleInstalled"});
    return static_cast<int32_t>(settings.Number("Installed", 1));
}

OV_EXPORT int32_t OV_GetVendorPurchaseMessage(OV_String* message) {
    const CSettings settings;
    settings.Record({"OV_GetVendorPurchaseMessage"});
    OV_StringSet(message, settings.Text("VendorMessage", "Ask the test suite.").c_str());
    return 1;
}

OV_EXPORT int32_t OV_GetModuleInfo(OV_String* info) {
    const CSettings settings;
    settings.Record({"OV_GetModuleInfo"});
    OV_StringSet(info, settings.Text("ModuleInfo", "Test Converter").c_str());
    return 1;
}

OV_EXPORT int32_t OV_GetExtensions(OV_StringList* extensions, OV_CodeList* creators,
                                   OV_CodeList* types) {
    const CSettings settings;
    settings.Record({"OV_GetExtensions"});
    const std::vector<std::string> names = SplitAtCommas(settings.Text("Extensions", "tst"));
    for (const std::string& name : names) {
        OV_StringListAdd(extensions, name.c_str());
    }
    for (const std::uint32_t code : Codes(settings, "Creators", "TstC", names.size())) {
        OV_CodeListAdd(creators, code);
    }
    for (const std::uint32_t code : Codes(settings, "Types", "TstT", names.size())) {
        OV_CodeListAdd(types, code);
    }
    return 1;
}

OV_EXPORT int32_t OV_IsExpInstallSupported(void) {
    const CSettings settings;
    settings.Record({"OV_IsExpInstallSupported"});
    return static_cast<int32_t>(settings.Number("ExpInstall", 0));
}

OV_EXPORT int32_t OV_ConvertFile(const char* pcPath, const char* userName, int32_t destination,
                                 OV_String* installedName) {
    const CSettings settings;
    settings.Record({"OV_ConvertFile", pcPath, userName, std::to_string(destination),
                     OV_StringText(installedName)});
    if (const std::optional<std::string> name = settings.Text("InstalledName")) {
        OV_StringSet(installedName, name->c_str());
    }
    return static_cast<int32_t>(settings.Number("ConvertResult", 1));
}

OV_EXPORT int32_t OV_OpenPCFile(const char* pcPath) {
    const CSettings settings;
    settings.Record({"OV_OpenPCFile", pcPath});
    return static_cast<int32_t>(settings.Number("OpenResult", 0));
}

OV_EXPORT int32_t OV_SpecialHandleDlg(void) {
    const CSettings settings;
    settings.Record({"OV_SpecialHandleDlg"});
    const std::uint32_t result = settings.Number("SpecialResult", 0);
    if (result != 0) {
        settings.SetNumber("Installed", 1);
    }
    return static_cast<int32_t>(result);
}

OV_EXPORT int32_t DllRegisterServer(void) {
    const std::string& self = OwnPath();
    CRegistryKey key;
    const std::string name = std::filesystem::path(self).stem().string();
    if (name.empty() ||
        key.Create(std::string(kConvertersKey) + "\\" + name) != ERegResult::Success ||
        key.WriteString("FilePath", self) != ERegResult::Success) {
        return 1;
    }
    return 0;
}

OV_EXPORT int32_t DllUnregisterServer(void) {
    return 0;
}

} // extern "C"
