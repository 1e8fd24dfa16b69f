#pragma once

#include <string>

// A file in the user data folder that stands while a HotSync is under way: it is made, and
// flushed to the disk, before the first stage changes either side, and removed only once every
// stage has run and saved its store. Found at the start of a HotSync, it tells that the last
// one did not finish (it was killed, or a store could not be saved), so that the handheld's
// change marks may already be gone while the desktop's stores are old: the stages then compare
// every record instead of only the marked ones.
class CUnfinishedSyncMarker {
public:
    static constexpr const char* kFileName = "OVSync.unfinished";

    explicit CUnfinishedSyncMarker(const std::string& folder);

    bool Exists() const;
    // False when the file cannot be written; the HotSync must not go on then.
    bool Set() const;
    void Clear() const;

    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};
