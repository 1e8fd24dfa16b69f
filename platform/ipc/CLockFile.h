#pragma once

#include <string>
#include <string_view>

// An flock on a file that is opened (and created when missing) for the object's lifetime. The
// kernel drops the lock when the descriptor closes, also when the process dies, so a crash never
// leaves a stale lock behind. Two CLockFile objects conflict even inside one process, because
// each opens the file anew.
class CLockFile {
public:
    enum class EMode { Shared, Exclusive };

    // Throws std::system_error naming the file when it cannot be opened or created.
    explicit CLockFile(std::string path);
    ~CLockFile();
    CLockFile(const CLockFile&) = delete;
    CLockFile& operator=(const CLockFile&) = delete;

    // Waits until the lock is granted; throws std::system_error on failure.
    void Lock(EMode mode);
    // Does not wait: false when another open file holds a conflicting lock.
    bool TryLock(EMode mode);
    void Unlock();

    // The file's few bytes of content, which the holder of its lock may keep there (who holds
    // it, CLockHolder); the lock does not depend on them. A write replaces the content whole
    // and is best effort: a full disk leaves the content empty, the lock held all the same.
    void WriteContent(std::string_view content);
    std::string ReadContent() const;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
};
