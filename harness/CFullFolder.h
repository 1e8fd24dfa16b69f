#pragma once

#include <cstdint>
#include <string>

// A folder moved onto a small tmpfs of its own that is full but for a given number of bytes:
// its content is copied onto the new file system, and a filler file takes the rest of the
// room. Needs the right to mount (root); CanMount tells. The file system goes with the object,
// and with it the folder's content.
class CFullFolder {
public:
    static bool CanMount();

    // Throws std::runtime_error when the folder cannot be moved onto a tmpfs.
    CFullFolder(std::string folder, std::uint64_t freeBytes);
    ~CFullFolder();
    CFullFolder(const CFullFolder&) = delete;
    CFullFolder& operator=(const CFullFolder&) = delete;

    // Removes the filler: the room comes back.
    void FreeRoom() const;

private:
    std::string m_strFolder;
    bool m_bMounted = false;
};
