#pragma once

#include <functional>
#include <string>

// A text file that several processes read and change. Readers take no lock: writers replace
// the file atomically, so a reader sees the state before or after a write, never a part.
// Writers serialise on an flock of PATH.lock beside it and read the file again under that lock,
// so no change of another process is lost.
class CLockedFile {
public:
    // Receives the current content ("" when the file is missing) and changes it; returns true
    // when the file must be written.
    using Change = std::function<bool(std::string& text)>;

    explicit CLockedFile(std::string path);

    const std::string& Path() const { return m_path; }

    // The file's content; false when it does not exist. Throws std::system_error when it
    // exists but cannot be read.
    bool Read(std::string& text) const;
    // Creates the missing folders above the file (mode 0700), takes the writers' lock, reads
    // the file and writes what the change made of it. Exceptions from the change pass through
    // and leave the file untouched; std::system_error when a step fails.
    void Update(const Change& change);

private:
    std::string m_path;
};
