#pragma once

#include <optional>
#include <string>

// The icon bitmaps of an application are "<folder><icon name>_S.bmp" (16 × 16) and
// "<folder><icon name>_L.bmp" (32 × 32). The icon name comes from the handheld, so it is checked
// before it becomes part of a path: both the reader and the writer of the bitmaps go through
// IconBitmapPath.
enum IconSize : int {
    kIconSmall = 0,
    kIconLarge = 1,
};

// Whether the name can stand in a file name inside the folder: not empty, not "." or "..", and
// free of "/", NUL and control characters. Any other byte is kept as it is.
bool IsSafeIconName(const std::string& name);

// The bitmap file of that name and size in the folder (the folder's separator added when it
// lacks one); nothing when the name is not safe. Any size other than kIconSmall is large.
std::optional<std::string> IconBitmapPath(const std::string& folder, const std::string& name,
                                          int size);
