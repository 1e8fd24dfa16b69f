#include <algorithm>
#include <string>
#include <vector>

#include "catalog/FilesDatFormat.h"
#include "catalog/FolderDatFormat.h"
#include "catalog/HotSyncConfigFormat.h"
#include "catalog/IconListDatFormat.h"
#include "catalog/OVDeskConfigFormat.h"
#include "catalog/TextCompare.h"
#include "cli/CommandFailure.h"
#include "cli/Commands.h"
#include "cli/DataFileInput.h"
#include "cli/JsonFields.h"
#include "cli/RecordPrinter.h"
#include "desktop/conversion/PcMapDatFormat.h"
#include "palm/DisplayText.h"

namespace {

Json DecodeFilesDat(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    Json entries = Json::array();
    const FilesDatHeader header = ReadFilesDat(bytes, path, [&](std::unique_ptr<CFileEntry> entry) {
        entries.push_back(EntryJson(*entry));
    });
    return {{"signature", DisplayText(header.signature)},
            {"version", header.version},
            {"count", header.count},
            {"entries", std::move(entries)}};
}

Json DecodeFolderDat(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    const CFolderDatContent content = ReadFolderDat(bytes, path);
    Json folders = Json::array();
    for (const CFolderNode& node : content.m_nodes) {
        folders.push_back(FolderJson(node));
    }
    return {{"signature", DisplayText(content.m_header.m_strSignature)},
            {"version", content.m_header.m_dwVersion},
            {"count", content.m_header.m_dwCount},
            {"folders", std::move(folders)}};
}

// An empty ovdskc.dat holds no record: it shows the values a record starts with, as version 0.
Json DecodeOvdskcDat(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    COVDeskConfigFields settings;
    const std::uint32_t version = bytes.empty() ? 0 : ReadOvdskcDat(bytes, path, settings);
    return SettingsJson(version, settings);
}

Json DecodeIconListDat(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    Json items = Json::array();
    const IconListDatHeader header =
        ReadIconListDat(bytes, path, [&](std::uint32_t creator, std::string&& name) {
            items.push_back(IconItemJson(creator, name));
        });
    return {{"name", DisplayText(header.storedFileName)},
            {"version", header.version},
            {"items", std::move(items)}};
}

// An empty ovhsc.dat holds no options: it shows the defaults, as version 0.
Json DecodeOvhscDat(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    HotSyncConfigFields options;
    const std::uint32_t version = bytes.empty() ? 0 : ReadOvhscDat(bytes, path, options);
    return {{"version", version},
            {"folderPalmWins", options.m_dwFolderPalmWins},
            {"filePalmWins", options.m_dwFilePalmWins},
            {"showSupportDialogs", options.m_dwShowSupportDialogs}};
}

Json DecodePcMapDat(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    Json links = Json::array();
    const PcMapDatHeader header =
        ReadPcMapDat(bytes, path, [&](std::string&& name, std::string&& pcPath) {
            links.push_back({{"name", DisplayText(name)}, {"path", DisplayText(pcPath)}});
        });
    return {{"name", DisplayText(header.name)},
            {"version", header.version},
            {"count", header.count},
            {"links", std::move(links)}};
}

// A data file kind: its --format name, the file name that implies it, and its decoder.
struct DataFileKind {
    const char* format;
    const char* fileName;
    Json (*decode)(const std::vector<std::uint8_t>&, const std::string&);
};

const DataFileKind kKinds[] = {
    {"files", "files.dat", DecodeFilesDat},      {"folders", "folder.dat", DecodeFolderDat},
    {"settings", "ovdskc.dat", DecodeOvdskcDat}, {"icons", "iconList.dat", DecodeIconListDat},
    {"conduit", "ovhsc.dat", DecodeOvhscDat},    {"links", "pcmap.dat", DecodePcMapDat},
};

std::string FormatNames() {
    std::string names;
    for (const DataFileKind& kind : kKinds) {
        names += (names.empty() ? "" : ", ") + std::string(kind.format);
    }
    return names;
}

const DataFileKind& KindOf(const std::string& path, const std::string& format) {
    const std::string base = path.substr(path.find_last_of('/') + 1);
    for (const DataFileKind& kind : kKinds) {
        if (format.empty() ? EqualsNoCase(base, kind.fileName) : format == kind.format) {
            return kind;
        }
    }
    if (!format.empty()) {
        throw CCommandFailure("unknown format " + format + " (known: " + FormatNames() + ")", 2);
    }
    throw CCommandFailure(path + ": cannot tell the kind of file from its name; use --format (" +
                              FormatNames() + ")",
                          2);
}

} // namespace

void AddDumpCommand(CLI::App& app) {
    auto* command = app.add_subcommand(
        "dump", "Decode a desktop data file and print its records in file order");
    auto path = std::make_shared<std::string>();
    auto format = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    command
        ->add_option("FILE", *path,
                     "files.dat, folder.dat, ovdskc.dat, iconList.dat, ovhsc.dat or pcmap.dat")
        ->required();
    command->add_option("--format", *format,
                        "the file's kind when its name does not tell (" + FormatNames() + ")");
    command->add_flag("--json", *json, "print JSON");
    command->callback([=] {
        const DataFileKind& kind = KindOf(*path, *format);
        const std::vector<std::uint8_t> bytes = ReadInputFile(*path);
        PrintRecords(kind.decode(bytes, *path), *json);
    });
}
