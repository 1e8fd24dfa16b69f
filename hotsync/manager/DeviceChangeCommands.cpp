// The changes a person makes on the handheld itself, carried out by its application: folders
// made, renamed and deleted, files filed into folders.

#include <cstdio>
#include <memory>
#include <string>

#include "handheld/app/CHandheldApp.h"
#include "hotsync/manager/DeviceAccess.h"
#include "hotsync/manager/HotSyncCommands.h"
#include "palm/EscapedText.h"

namespace {

// One type holds the options of all the change commands, so that AddChange can serve them all; a
// command reads the fields it registers and the others keep their defaults.
struct SChange {
    std::string folder;
    std::string name;
    std::uint32_t id = 0;
    std::uint32_t target = 0; // parent of a new folder, folder to file into
    std::uint16_t card = 0;
};

void CreateFolder(const SChange& change) {
    const CHandheldDevice device = OpenDeviceOrFail(change.folder);
    // Filled by CreateFolder and printed, because rename and delete take a folder by its id and
    // not by its name.
    std::uint32_t id = 0;
    CheckApp(CHandheldApp(device).CreateFolder(change.name, change.target, &id),
             "cannot make folder \"" + change.name + "\"");
    std::printf("Made folder \"%s\" (id %u)\n", TerminalName(change.name).c_str(), id);
}

void RenameFolder(const SChange& change) {
    const CHandheldDevice device = OpenDeviceOrFail(change.folder);
    CheckApp(CHandheldApp(device).RenameFolder(change.id, change.name),
             "cannot rename folder " + std::to_string(change.id));
    std::printf("Renamed folder %u to \"%s\"\n", change.id, TerminalName(change.name).c_str());
}

void DeleteFolder(const SChange& change) {
    const CHandheldDevice device = OpenDeviceOrFail(change.folder);
    CheckApp(CHandheldApp(device).DeleteFolder(change.id),
             "cannot delete folder " + std::to_string(change.id));
    std::printf("Deleted folder %u; its files are unfiled\n", change.id);
}

void FileIntoFolder(const SChange& change) {
    const CHandheldDevice device = OpenDeviceOrFail(change.folder);
    CHandheldApp app(device);
    // FindFileOrFail runs first, being an argument, and throws when the file is missing, so
    // nothing is filed then. The id it finds is used on the same application object that made the
    // scan.
    CheckApp(app.FileIntoFolder(FindFileOrFail(app, change.card, change.name), change.target),
             "cannot file " + change.name);
    std::printf("Filed %s into folder %u\n", TerminalName(change.name).c_str(), change.target);
}

// Registers one subcommand and hands its new options object back through change, so that the
// caller can bind further options to it.
CLI::App* AddChange(CLI::App& parent, const char* name, const char* description,
                    void (*run)(const SChange&), std::shared_ptr<SChange>& change) {
    change = std::make_shared<SChange>();
    CLI::App* command = parent.add_subcommand(name, description);
    command->add_option("DIR", change->folder, "The device folder")->required();
    // Captured by value, which keeps the options alive until the command runs. The caller reuses
    // its change variable for the next command, so a reference would not stay with this command's
    // options.
    command->callback([change, run] { run(*change); });
    return command;
}

void AddFolderCommands(CLI::App& device) {
    CLI::App* folder = device.add_subcommand("folder", "Change the handheld's folder tree");
    folder->require_subcommand(1);
    // Replaced by each AddChange call, so a command's options must be bound before the next call;
    // --parent bound after rename was added would land in the options of rename.
    std::shared_ptr<SChange> change;

    CLI::App* create = AddChange(*folder, "create", "Make a folder", CreateFolder, change);
    create->add_option("NAME", change->name, "The folder's name")->required();
    // When not given, target stays 0, the top of the tree.
    create->add_option("--parent", change->target, "The parent folder's id (default: top)");

    CLI::App* rename = AddChange(*folder, "rename", "Rename a folder", RenameFolder, change);
    rename->add_option("ID", change->id, "The folder's id")->required();
    rename->add_option("NAME", change->name, "The new name")->required();

    CLI::App* remove =
        AddChange(*folder, "delete", "Delete a folder with its subfolders", DeleteFolder, change);
    remove->add_option("ID", change->id, "The folder's id")->required();
}

} // namespace

void AddDeviceChangeCommands(CLI::App& device) {
    AddFolderCommands(device);
    std::shared_ptr<SChange> change;
    CLI::App* file = AddChange(device, "file", "File a file into a folder of the handheld",
                               FileIntoFolder, change);
    file->add_option("NAME", change->name, "A RAM database name, or with --card a card path")
        ->required();
    // Being required, it keeps a forgotten option from unfiling the file through the default of 0.
    file->add_option("--folder", change->target, "The folder's id (0: unfiled)")->required();
    // The range leaves out 0, which stands for RAM and is what an absent option already means.
    file->add_option("--card", change->card, "The file is on the card in this slot (1 or 2)")
        ->check(CLI::Range(1, 2));
}
