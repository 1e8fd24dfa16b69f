#pragma once

class CHandheldApp;

// The folders a new handheld's owner has already made, with some of the stock files filed in
// them: "Games", "Work" and "Work/Reading". Applied once after the stock content is in place;
// files that are not on the device are left out.
class CStockFolders {
public:
    static void Apply(CHandheldApp& app);
};
