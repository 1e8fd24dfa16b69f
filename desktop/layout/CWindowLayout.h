#pragma once

#include <optional>
#include <string>
#include <vector>

// The main window's layout as the user left it: the size of the window when not maximised and
// whether it was maximised, the folder tree's width beside the file list, and the widths of
// the file list's details columns. The view mode is the settings record's (per HotSync user);
// this is the PC user's, kept in the registry.
struct SWindowLayout {
    int nWidth = 0; // 0: not kept, the window keeps the size it starts with
    int nHeight = 0;
    bool bMaximized = true;
    int nTreeWidth = 0;            // 0: not kept
    std::vector<int> columnWidths; // 0 for a column whose width is not kept

    bool operator==(const SWindowLayout&) const = default;
};

// Reads and writes the layout under Software\Orvane\Desktop\Window: the 32-bit values Width,
// Height, Maximized and TreeWidth, and ColumnWidths as numbers separated by commas. A value
// out of its range (a window under 200 or over 16384 pixels a side, a column over 4000) or
// not a number is not kept, so a registry edited by hand cannot make the window unusable.
class CWindowLayout {
public:
    static constexpr const char* kKey = "Software\\Orvane\\Desktop\\Window";
    static constexpr int kMinSide = 200;
    static constexpr int kMaxSide = 16384;
    static constexpr int kMaxColumnWidth = 4000;

    // None when nothing is kept yet, or the registry cannot be read.
    static std::optional<SWindowLayout> Load();
    // False when the registry cannot be written; the window goes on regardless.
    static bool Save(const SWindowLayout& layout);

    // "200,35,100" and back; an entry that is no width in range reads as 0.
    static std::string ColumnWidthsText(const std::vector<int>& widths);
    static std::vector<int> ParseColumnWidths(const std::string& text);
};
