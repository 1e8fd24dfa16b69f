#pragma once

#include <cstddef>
#include <string>

// Progress of a transfer of many databases or files, drawn on one line of standard error when
// it is a terminal (and nothing otherwise, so scripts see only the results).
class CTransferProgress {
public:
    explicit CTransferProgress(std::size_t total);
    ~CTransferProgress();
    CTransferProgress(const CTransferProgress&) = delete;
    CTransferProgress& operator=(const CTransferProgress&) = delete;

    // The next item, named as the terminal shows it.
    void Begin(const std::string& name);
    // Records or bytes of the current item.
    void Part(std::size_t done, std::size_t total);

private:
    void Draw(std::size_t done, std::size_t total);

    bool m_bShown;
    std::size_t m_total;
    std::size_t m_current = 0;
    std::string m_strName;
};
