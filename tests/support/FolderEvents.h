#pragma once

#include <cstdint>
#include <map>
#include <string>

// What happens to the files of one folder while the object lives, as the kernel reports it
// (inotify), whichever process does it: for the tests that count how often a program reads or
// replaces a file.
class CFolderEvents {
public:
    explicit CFolderEvents(const std::string& folder);
    ~CFolderEvents();
    CFolderEvents(const CFolderEvents&) = delete;
    CFolderEvents& operator=(const CFolderEvents&) = delete;

    // How often each file was opened without writing and closed again (read) since the object
    // was made, by file name.
    std::map<std::string, int> Reads();
    // How often a file was renamed into each name (replaced by a crash-safe save).
    std::map<std::string, int> Replacements();

private:
    void Collect();

    int m_fd = -1;
    std::map<std::string, int> m_reads;
    std::map<std::string, int> m_replacements;
};
