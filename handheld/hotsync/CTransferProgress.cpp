#include "handheld/hotsync/CTransferProgress.h"

#include <cstdio>
#include <unistd.h>

CTransferProgress::CTransferProgress(std::size_t total)
    : m_bShown(::isatty(STDERR_FILENO) == 1), m_total(total) {}

CTransferProgress::~CTransferProgress() {
    if (m_bShown && m_current > 0) {
        std::fprintf(stderr, "\r\033[K");
    }
}

void CTransferProgress::Begin(const std::string& name) {
    ++m_current;
    m_strName = name;
    Draw(0, 0);
}

void CTransferProgress::Part(std::size_t done, std::size_t total) {
    Draw(done, total);
}

void CTransferProgress::Draw(std::size_t done, std::size_t total) {
    if (!m_bShown) {
        return;
    }
    std::fprintf(stderr, "\r\033[K[%zu/%zu] %s", m_current, m_total, m_strName.c_str());
    if (total > 0) {
        std::fprintf(stderr, " %zu/%zu", done, total);
    }
    std::fflush(stderr);
}
