#pragma once

#include <cstdint>
#include <string>
#include <variant>

// One named value of a registry key: a string (8-bit text kept as bytes) or a 32-bit number.
// The empty name is the key's default value, written "@" in the registry file.
struct SRegistryValue {
    std::string name;
    std::variant<std::string, std::uint32_t> data;

    bool IsString() const { return std::holds_alternative<std::string>(data); }
    bool IsDword() const { return std::holds_alternative<std::uint32_t>(data); }
};
