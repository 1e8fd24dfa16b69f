#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Writes a new file from pieces of any size in whole blocks of kBlockSize bytes. The file
// system takes a file arriving in pieces of 32,000 bytes, which straddle its pages, at half
// the speed of the same bytes in large aligned writes.
class CBlockFileWriter {
public:
    static constexpr std::size_t kBlockSize = 256 * 1024;

    CBlockFileWriter() = default;
    ~CBlockFileWriter() { Abandon(); }
    CBlockFileWriter(CBlockFileWriter&& other) noexcept;
    CBlockFileWriter& operator=(CBlockFileWriter&& other) noexcept;

    // Creates or empties the file; false when it cannot be opened.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_fd >= 0; }
    // False when a write failed; the file is then incomplete.
    bool Append(std::span<const std::uint8_t> bytes);
    // Writes what is held and closes the file; false when that failed.
    bool Close();
    // Closes the file without writing what is held.
    void Abandon() noexcept;

private:
    bool WriteHeld();

    int m_fd = -1;
    std::vector<std::uint8_t> m_held;
};
