#pragma once

#include <cstdint>
#include <string>
#include <vector>

// OVIconTemp records as the handheld application exports them, written byte by byte.

// A one-member bitmap family: side × side pixels at 1 bit per pixel with the top-left pixel
// dark, uncompressed, version 1. A width above 32 makes a member no icon can be made from.
std::vector<std::uint8_t> OneBitIconFamily(std::uint16_t side);
// A family whose only member has 16 bits per pixel: no icon, and no failure either.
std::vector<std::uint8_t> DirectColourIconFamily();

// Creator, icon size (1 large, 0 small), the name as NUL-terminated text, then the family.
std::vector<std::uint8_t> IconTempRecord(std::uint32_t creator, bool large, const std::string& name,
                                         const std::vector<std::uint8_t>& family);
// The large (32 × 32) and the small (16 × 16) record of an application, in that order.
std::vector<std::vector<std::uint8_t>> ApplicationIconRecords(std::uint32_t creator,
                                                              const std::string& name);
