#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Reads a file that must be a regular file, such as a PC file named long ago (a queued install)
// that may have become anything since. A FIFO, a device, a socket or a folder is refused
// before anything waits on it: the file is opened without blocking (an open of a FIFO without a
// writer would wait for one for good) and the type of the opened descriptor is checked, so that
// a file swapped in between a check and the open cannot slip through.
class CRegularFileReader {
public:
    // Opens the file; Problem() tells why when it could not be opened.
    explicit CRegularFileReader(const std::string& path);
    ~CRegularFileReader();
    CRegularFileReader(const CRegularFileReader&) = delete;
    CRegularFileReader& operator=(const CRegularFileReader&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Why the file could not be opened or read, in words that follow its name ("is a folder,
    // not a file", "cannot be opened: Permission denied"); empty while all went well.
    const std::string& Problem() const { return m_strProblem; }
    // The file's length when it was opened.
    std::uint64_t Size() const { return m_qwSize; }

    // Fills the buffer from the file; fewer bytes only at the end of the file or after a read
    // error (Problem() then says so).
    std::size_t Read(std::span<std::uint8_t> buffer);

private:
    int m_fd = -1;
    std::uint64_t m_qwSize = 0;
    std::string m_strProblem;
};
