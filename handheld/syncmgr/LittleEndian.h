#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The conduit records the HotSync Manager fills are little-endian.
void PutLe16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value);
void PutLe32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value);
std::uint16_t GetLe16(std::span<const std::uint8_t> bytes, std::size_t offset);
std::uint32_t GetLe32(std::span<const std::uint8_t> bytes, std::size_t offset);
// Copies the text NUL-terminated into a field of `size` bytes; false when it does not fit.
bool PutText(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t size,
             const std::string_view text);
