#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The current user's links from catalog entries to PC files, kept in pcmap.dat in the user
// data folder (layout in PcMapDatFormat.h). The key is an entry's name, compared exactly, so
// entries with the same name share one link; the value is the PC file's full path.
//
// Every change is saved at once, crash-safely (temporary file, then rename), so a program that
// ends abnormally loses no link; a save that fails is told to the user once and pcmap.dat keeps
// what it held. A damaged pcmap.dat is moved aside to pcmap.dat.damaged (the user is told) and
// the map starts with the links read before the damage, saved at once to a new pcmap.dat.
// Single-threaded.
class CPcLinkMap {
public:
    static constexpr const char* kDamagedSuffix = ".damaged";

    // Loads the folder's pcmap.dat; a missing file gives an empty map without a message.
    explicit CPcLinkMap(const std::string& userDataFolder);
    // Saves what a failed save or a deferral left unsaved.
    ~CPcLinkMap();
    CPcLinkMap(const CPcLinkMap&) = delete;
    CPcLinkMap& operator=(const CPcLinkMap&) = delete;

    // Whether the entry name has a link; its PC path in `path` when it has.
    bool Lookup(const std::string& name, std::string& path) const;
    // Adds the link or gives the existing one the new path.
    void SetLink(const std::string& name, const std::string& path);
    // Drops the link; nothing happens when there is none.
    void RemoveLink(const std::string& name);
    // Entries that were renamed (old name, new name): their links follow them, saved once.
    void FollowRenames(const std::vector<std::pair<std::string, std::string>>& renamed);

    // Writes pcmap.dat now; false when that failed (the old file is then left as it was, and
    // the first failure has been told to the user).
    bool Save();

    // Holds back the saves of a run of changes (a drop of many files) and saves once at its
    // end, so the run costs one write instead of one per link.
    class CDeferredSave {
    public:
        explicit CDeferredSave(CPcLinkMap& map);
        ~CDeferredSave();
        CDeferredSave(const CDeferredSave&) = delete;
        CDeferredSave& operator=(const CDeferredSave&) = delete;

    private:
        CPcLinkMap& m_map;
    };

    const std::map<std::string, std::string>& Links() const { return m_links; }
    const std::string& FilePath() const { return m_strPath; }
    // The header as read ("pcmap.dat", version 1 and 0 links before a file is read).
    const std::string& HeaderName() const { return m_strHeaderName; }
    std::uint32_t Version() const { return m_dwVersion; }
    std::uint32_t HeaderCount() const { return m_dwCount; }

private:
    void Load();
    // Moves a damaged file aside; false, with saves blocked, when it cannot be moved.
    bool KeepDamagedFile(const std::string& what);
    void Changed();

    std::string m_strPath;
    std::uint32_t m_dwCount = 0;
    std::uint32_t m_dwVersion = 1;
    std::string m_strHeaderName;
    std::map<std::string, std::string> m_links;
    bool m_bUnsaved = false;
    // A file that could not be read or moved aside is never written over.
    bool m_bSaveBlocked = false;
    bool m_bToldSaveFailure = false;
    int m_nDeferred = 0;
};

// The process-wide map that the main window owns for the current user: made for a user data
// folder (a map for another folder is released first), released when the user changes and
// when the window goes.
CPcLinkMap& GetPcLinkMap(const std::string& userDataFolder);
// The map, or none.
CPcLinkMap* PcLinkMap();
// Saves what is unsaved and destroys the map; harmless when there is none.
void ReleasePcLinkMap();
