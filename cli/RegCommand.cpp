#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/CommandFailure.h"
#include "cli/Commands.h"
#include "platform/registry/CRegistryKey.h"
#include "platform/registry/RegistryText.h"

namespace {

// Turns a failed registry result into the command's error line.
void Check(ERegResult result, const CRegistryKey& key) {
    if (result != ERegResult::Success) {
        throw CCommandFailure(key.LastErrorText() + " (" + key.FilePath() + ")");
    }
}

std::string ShowJson(const nlohmann::json& json) {
    // Registry strings are bytes; text that is not UTF-8 is shown with replacement characters.
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json ValueJson(const SRegistryValue& value) {
    if (value.IsDword()) {
        return {
            {"name", value.name}, {"type", "dword"}, {"data", std::get<std::uint32_t>(value.data)}};
    }
    return {{"name", value.name}, {"type", "string"}, {"data", std::get<std::string>(value.data)}};
}

void ListKey(const std::string& path, bool json) {
    CRegistryKey key;
    Check(key.Open(path), key);
    std::vector<std::string> subkeys;
    std::vector<SRegistryValue> values;
    Check(key.ListSubkeys(subkeys), key);
    Check(key.ListValues(values), key);
    if (json) {
        nlohmann::json out = {
            {"key", path}, {"subkeys", subkeys}, {"values", nlohmann::json::array()}};
        for (const SRegistryValue& value : values) {
            out["values"].push_back(ValueJson(value));
        }
        std::printf("%s\n", ShowJson(out).c_str());
        return;
    }
    for (const std::string& subkey : subkeys) {
        std::printf("%s\\\n", subkey.c_str());
    }
    for (const SRegistryValue& value : values) {
        std::printf("%s\n", FormatRegistryValueLine(value).c_str());
    }
}

void GetValue(const std::string& path, const std::string& name, bool json) {
    CRegistryKey key;
    Check(key.Open(path), key);
    SRegistryValue value;
    const ERegResult read = key.ReadValue(name, value);
    if (read == ERegResult::NotFound) {
        throw CCommandFailure("no value \"" + name + "\" in " + path + " (" + key.FilePath() + ")");
    }
    Check(read, key);
    if (json) {
        std::printf("%s\n", ShowJson(ValueJson(value)).c_str());
    } else if (value.IsDword()) {
        std::printf("%u\n", std::get<std::uint32_t>(value.data));
    } else {
        std::printf("%s\n", std::get<std::string>(value.data).c_str());
    }
}

std::uint32_t ParseDword(const std::string& text) {
    try {
        std::size_t used = 0;
        const unsigned long long number = std::stoull(text, &used, 0);
        if (used == text.size() && number <= 0xFFFFFFFFull && text.front() != '-') {
            return static_cast<std::uint32_t>(number);
        }
    } catch (const std::logic_error&) {
    }
    throw CCommandFailure("not a 32-bit number: " + text + " (decimal, or hex with 0x)");
}

void SetValue(const std::string& path, const std::string& name, const std::string& text,
              bool dword) {
    const std::uint32_t number = dword ? ParseDword(text) : 0;
    CRegistryKey key;
    Check(key.Create(path), key);
    Check(dword ? key.WriteDword(name, number) : key.WriteString(name, text), key);
}

void DeleteEntry(const std::string& path, const std::string& name, bool deleteValue) {
    CRegistryKey key;
    if (!deleteValue) {
        Check(key.DeleteKey(path), key);
        return;
    }
    Check(key.Open(path), key);
    Check(key.DeleteValue(name), key);
}

} // namespace

void AddRegCommand(CLI::App& app) {
    CLI::App* reg = app.add_subcommand(
        "reg", "Inspect and change the registry file (keys like Software\\Orvane\\User)");
    reg->require_subcommand(1);

    struct SOptions {
        std::string key;
        std::string name;
        std::string value;
        bool json = false;
        bool dword = false;
    };
    auto options = std::make_shared<SOptions>();

    CLI::App* list = reg->add_subcommand("list", "List a key's subkeys and values");
    list->add_option("KEY", options->key, "The key, e.g. Software\\Orvane\\Converters")->required();
    list->add_flag("--json", options->json, "Print JSON");
    list->callback([options] { ListKey(options->key, options->json); });

    CLI::App* get = reg->add_subcommand("get", "Print one value");
    get->add_option("KEY", options->key, "The key")->required();
    get->add_option("NAME", options->name, "The value's name")->required();
    get->add_flag("--json", options->json, "Print JSON with the value's type");
    get->callback([options] { GetValue(options->key, options->name, options->json); });

    CLI::App* set = reg->add_subcommand("set", "Write a value, creating the key when missing");
    set->add_option("KEY", options->key, "The key")->required();
    set->add_option("NAME", options->name, "The value's name")->required();
    set->add_option("VALUE", options->value, "The text, or the number with --dword")->required();
    set->add_flag("--dword", options->dword, "Write a 32-bit number (decimal, or hex with 0x)");
    set->callback(
        [options] { SetValue(options->key, options->name, options->value, options->dword); });

    CLI::App* remove =
        reg->add_subcommand("delete", "Delete a value, or without NAME the key and its subkeys");
    remove->add_option("KEY", options->key, "The key")->required();
    CLI::Option* name = remove->add_option("NAME", options->name, "The value's name");
    remove->callback(
        [options, name] { DeleteEntry(options->key, options->name, name->count() > 0); });
}
