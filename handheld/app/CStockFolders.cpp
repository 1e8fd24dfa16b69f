#include "handheld/app/CStockFolders.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "handheld/app/CHandheldApp.h"

namespace {

struct StockFile {
    std::uint16_t storage;
    const char* key; // database name in RAM, card path on a card
};

void FileAll(CHandheldApp& app, std::uint32_t folderId, std::initializer_list<StockFile> files) {
    for (const StockFile& file : files) {
        if (const auto id = app.FindFile(file.storage, file.key)) {
            app.FileIntoFolder(*id, folderId);
        }
    }
}

} // namespace

void CStockFolders::Apply(CHandheldApp& app) {
    app.FileScan();
    std::uint32_t games = 0;
    std::uint32_t work = 0;
    std::uint32_t reading = 0;
    app.CreateFolder("Games", 0, &games);
    app.CreateFolder("Work", 0, &work);
    app.CreateFolder("Reading", work, &reading);
    FileAll(app, games, {{0, "Puzzle"}, {0, "Puzzle Scores"}, {1, "/PALM/Launcher/Chess.prc"}});
    FileAll(app, work, {{0, "Quarterly Report"}, {0, "Budget"}, {0, "Expenses"}});
    FileAll(app, reading, {{0, "Travel Guide"}, {1, "/PALM/Launcher/Atlas.pdb"}});
}
