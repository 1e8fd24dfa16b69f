/*
 * Counts the items of a transfer and redraws one progress line; Begin must come before Part, which
 * reuses its number and name.
 */
#include "hotsync/manager/CTransferProgress.h"

void CTransferProgress::Begin(const std::string& name) {
    ++m_current;
    m_strName = name;
    m_line.ShowText(Text(0, 0), true);
}

void CTransferProgress::Part(std::size_t done, std::size_t total) {
    m_line.ShowText(Text(done, total), false);
}

std::string CTransferProgress::Text(std::size_t done, std::size_t total) const {
    std::string text =
        "[" + std::to_string(m_current) + "/" + std::to_string(m_total) + "] " + m_strName;
    // A total of 0, as Begin passes, leaves the counts out: "[3/40] MemoDB".
    if (total > 0) {
        text += " " + std::to_string(done) + "/" + std::to_string(total);
    }
    return text;
}
