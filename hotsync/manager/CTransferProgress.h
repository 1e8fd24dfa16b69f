#pragma once

#include <cstddef>
#include <string>

#include "hotsync/manager/CProgressLine.h"

// Progress of a transfer of many databases or files ("[3/40] MemoDB 5/12"), drawn on a progress
// line of standard error when it is a terminal (and nothing otherwise, so scripts see only the
// results).
class CTransferProgress {
public:
    explicit CTransferProgress(std::size_t total)
        : m_line(stderr, CProgressLine::IsTerminal(stderr)), m_total(total) {}

    // The next item, named as the terminal shows it.
    void Begin(const std::string& name);
    // Records or bytes of the current item.
    void Part(std::size_t done, std::size_t total);

private:
    std::string Text(std::size_t done, std::size_t total) const;

    CProgressLine m_line;
    std::size_t m_total;
    std::size_t m_current = 0;
    std::string m_strName;
};
