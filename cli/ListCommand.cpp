#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "catalog/CFileCatalog.h"
#include "catalog/CFolderTree.h"
#include "catalog/COVDeskConfig.h"
#include "catalog/DataFile.h"
#include "catalog/EntryText.h"
#include "cli/CommandFailure.h"
#include "cli/Commands.h"
#include "cli/DataFolder.h"
#include "cli/DataFolderOption.h"
#include "cli/JsonArrayStream.h"
#include "cli/JsonFields.h"
#include "palm/DisplayText.h"
#include "palm/EscapedText.h"

namespace {

struct ListOptions {
    std::string data;
    int kind = kNodeUserFolder;
    std::uint32_t folderId = 0;
    int storage = kStorageEverywhere;
    bool hidden = false;
    std::optional<int> sortKey;
    int direction = 0;
    bool json = false;
};

// The rows the file list shows, with their row numbers, handed over one by one once the stores
// are open (opened is called then): folder rows first for user folders and the Device node, then
// the entries the filter lets through, fetched row by row as the list would.
struct RowVisitor {
    std::function<void()> opened;
    std::function<void(std::size_t row, const CFolderNode& node)> folder;
    std::function<void(std::size_t row, const CFileEntry& entry)> file;
};

void VisitRows(const ListOptions& options, const RowVisitor& visit) {
    const auto catalogStore = OpenCatalogOrFail(options.data);
    CFileCatalog& catalog = *catalogStore;
    CListFilter filter;
    filter.m_nKind = options.kind;
    filter.m_nStorage = options.storage;
    filter.m_dwFolderId = options.kind == kNodeUnassigned ? 0 : options.folderId;
    filter.m_bShowHidden = options.hidden ? 1 : 0;

    std::size_t rowNumber = 0;
    const bool withFolders = options.kind == kNodeUserFolder || options.kind == kNodeDevice;
    const auto treeStore = withFolders ? OpenFolderTreeOrFail(options.data) : nullptr;
    visit.opened();
    if (treeStore) {
        const CFolderTree& tree = *treeStore;
        const std::uint32_t parent = options.kind == kNodeDevice ? 0 : filter.m_dwFolderId;
        for (const CFolderNode* node = tree.FirstChild(parent); node != nullptr;
             node = tree.NextSibling(*node)) {
            visit.folder(rowNumber++, *node);
        }
    }
    catalog.ResetListing();
    if (!filter.ListsFolderGroup()) {
        catalog.BuildFilteredList(filter);
    }
    if (options.sortKey) {
        catalog.SortVisible(filter, options.direction, *options.sortKey);
    }
    const int count = catalog.CountVisible(filter);
    for (int i = 0; i < count; ++i) {
        if (const CFileEntry* entry = catalog.GetVisibleAt(filter, i)) {
            visit.file(rowNumber++, *entry);
        }
    }
}

// The text padded with spaces to a width in characters (not bytes) of UTF-8.
std::string Padded(const std::string& text, std::size_t width) {
    std::size_t characters = 0;
    for (char c : text) {
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters < width ? text + std::string(width - characters, ' ') : text;
}

// The details view's columns, for people.
void PrintTable(const ListOptions& options) {
    const CardNames cards = ReadCardNames(options.data);
    const auto header = [] {
        std::printf("%-5s %-32s %-5s %10s %-8s %s\n", "ROW", "NAME", "FILED", "SIZE", "DATE",
                    "STORAGE");
    };
    const auto folder = [](std::size_t row, const CFolderNode& node) {
        std::printf("%-5zu %s/\n", row, TerminalName(node.m_strName).c_str());
    };
    const auto file = [&](std::size_t row, const CFileEntry& entry) {
        std::printf("%-5zu %s %-5s %10s %-8s %s\n", row,
                    Padded(TerminalName(entry.m_strName), 32).c_str(),
                    entry.m_dwFolderId != 0 ? "yes" : "", ShownSizeText(entry).c_str(),
                    ShownDateText(entry).c_str(),
                    TerminalName(StorageText(entry.m_wStorage, cards.card1, cards.card2)).c_str());
    };
    VisitRows(options, {header, folder, file});
}

void PrintJson(const ListOptions& options) {
    CJsonArrayStream out;
    const auto folder = [&](std::size_t row, const CFolderNode& node) {
        out.Add({{"row", row},
                 {"kind", "folder"},
                 {"folderId", node.m_dwFolderId},
                 {"name", DisplayText(node.m_strName)}});
    };
    // Rows printed straight from the entries: a listing may have a hundred thousand.
    const auto file = [&](std::size_t row, const CFileEntry& entry) {
        out.AddFlat([&](CFlatJsonObject& object) {
            object.Field("row", row);
            object.Field("kind", "file");
            ForEachEntryField(
                entry, [&](const char* key, const auto& value) { object.Field(key, value); },
                EEntryFigures::kShown);
        });
    };
    VisitRows(options, {[] {}, folder, file});
    out.Finish();
}

} // namespace

void AddListCommand(CLI::App& app) {
    auto* command = app.add_subcommand(
        "list", "Print the rows the file list shows for a tree node, storage place and sort");
    auto options = std::make_shared<ListOptions>();
    auto sortName = std::make_shared<std::string>();
    const auto dataFolder = CDataFolderOption::AddTo(*command, "files.dat");
    command
        ->add_option("--kind", options->kind,
                     "node kind: 0 folder, 1 Applications, 2 Documents, 3 Memos, 4 Spreadsheets, "
                     "5 Databases, 6 Palm.Net, 7 Outlines, 8 Other Files, 9 Unassigned, "
                     "10 Filters, 11 Device (default 0)")
        ->transform(CLI::CheckedTransformer(NodeKindNames(), CLI::ignore_case).description(""))
        ->check(CLI::Range(0, 11));
    command->add_option("--folder", options->folderId,
                        "folder id for kind 0 (default 0: the top level and unfiled files)");
    command
        ->add_option("--storage", options->storage,
                     "0 RAM, 1 card 1, 2 card 2, 3 everywhere (default 3)")
        ->transform(CLI::CheckedTransformer(StorageNames(), CLI::ignore_case).description(""));
    command->add_flag("--hidden", options->hidden, "list hidden files too");
    command
        ->add_option("--sort", *sortName,
                     "sort once before listing: name, filed, size, date or storage")
        ->check(CLI::IsMember(SortKeyNames(), CLI::ignore_case));
    command
        ->add_option("--direction", options->direction,
                     "0 or 1, as the sort flag (default 0: names Z to A, numbers ascending)")
        ->check(CLI::Range(0, 1));
    command->add_flag("--json", options->json, "print JSON");
    command->callback([=] {
        options->data = dataFolder->Folder();
        if (!sortName->empty()) {
            options->sortKey = SortKeyOf(*sortName);
        }
        if (options->json) {
            PrintJson(*options);
        } else {
            PrintTable(*options);
        }
    });
}
