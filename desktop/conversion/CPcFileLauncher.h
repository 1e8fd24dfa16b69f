#pragma once

#include <string>

class CConverterRegistry;
class CFileEntry;
class CPcLinkMap;
class IPcLinkPrompt;

// How a linked PC file was opened, or why not.
enum class ELaunchResult {
    OpenedByPlugin, // the converter plug-in that lists the entry's creator opened it
    OpenedByShell,  // the desktop shell was given it
    ShellFailed,    // the shell could not open it (the user has been told)
    NotLinked,      // the entry has no link and none was made
};

// Opens the PC file linked to a catalog entry, through the installed converter plug-in that
// lists the entry's creator code (which hands it to the desktop shell when it declines), or
// with the desktop shell. The registry may be absent: then the shell opens every file.
class CPcFileLauncher {
public:
    CPcFileLauncher(CPcLinkMap& links, const CConverterRegistry* registry);

    // The file list's double-click and "Launch PC File...": an entry without a link first
    // asks the user to link one (or to see the entry's properties).
    ELaunchResult LaunchPcFile(const CFileEntry& entry, IPcLinkPrompt& prompt);
    // The same without questions: an entry without a link is not opened.
    ELaunchResult OpenLinked(const CFileEntry& entry);
    // Opens a PC path for an entry of that creator code.
    ELaunchResult OpenPath(const std::string& path, std::uint32_t creator);

private:
    CPcLinkMap& m_links;
    const CConverterRegistry* m_pRegistry;
};
