#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "conduit/icons/CBitmapFamily.h"
#include "conduit/icons/ISyncLogSink.h"

// What converting one bitmap family gave: the member choice and, when a member was chosen,
// the BMP file's bytes.
struct CIconConversion {
    MemberChoice m_choice = MemberChoice::kUnusable;
    std::vector<std::uint8_t> m_bmp;
};

// Turns an exported Palm OS bitmap family into the BMP file of a small (16 × 16) or large
// (32 × 32) icon, in memory. The walk's sync-log lines go to log, headed by the icon name.
class CIconConverter {
public:
    static CIconConversion Convert(std::span<const std::uint8_t> family, bool large,
                                   const std::string& iconName, ISyncLogSink& log);
};
