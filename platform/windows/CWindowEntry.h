#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One window's record in the window list: a folder in the runtime folder where every
// registered top-level window has a file <id>.entry (class, title, process id) next to the
// socket <id>.sock on which it takes the close message. Entries are replaced atomically, so
// a reader sees the old title or the new one, never a mix.
struct CWindowEntry {
    std::string m_strId;
    std::uint32_t m_dwProcessId = 0;
    std::string m_strClass;
    std::string m_strTitle;

    // The window list folder, created (mode 0700) when missing.
    static std::string Folder();
    static std::string EntryPath(const std::string& folder, const std::string& id);
    static std::string SocketPath(const std::string& folder, const std::string& id);
    // Ids are made by CWindowRegistration from digits and dashes; anything else names no
    // window and must not reach a path.
    static bool IsWellFormedId(const std::string& id);
    // The ids of all entries in the folder, live or not.
    static std::vector<std::string> ListIds(const std::string& folder);

    // Nothing when the entry is missing or damaged.
    static std::optional<CWindowEntry> Read(const std::string& folder, const std::string& id);
    bool Write(const std::string& folder) const;
    // Removes the entry and its socket file.
    static void Remove(const std::string& folder, const std::string& id);
    // Removes what windows of ended processes left in the folder (entries, sockets, temporary
    // files of an entry's write): the process id an id starts with names a process that no
    // longer runs. Returns how many files went.
    static std::size_t RemoveLeftovers(const std::string& folder);
};
