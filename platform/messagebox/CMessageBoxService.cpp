#include "platform/messagebox/CMessageBoxService.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/messagebox/CNonInteractiveMessageBox.h"
#include "platform/messagebox/CTerminalMessageBox.h"

bool IsNonInteractive() {
    const char* value = std::getenv("ORVANE_NONINTERACTIVE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

CMessageBoxService& CMessageBoxService::Instance() {
    static CMessageBoxService service;
    return service;
}

std::shared_ptr<IMessageBoxBackend>
CMessageBoxService::InstallBackend(std::shared_ptr<IMessageBoxBackend> backend) {
    std::lock_guard lock(m_mutex);
    std::swap(m_backend, backend);
    return backend;
}

void CMessageBoxService::InstallInteractiveBackend(std::shared_ptr<IMessageBoxBackend> backend) {
    if (!IsNonInteractive()) {
        InstallBackend(std::move(backend));
    }
}

std::shared_ptr<IMessageBoxBackend> CMessageBoxService::DefaultBackend() const {
    if (!IsNonInteractive() && ::isatty(STDIN_FILENO) == 1) {
        return std::make_shared<CTerminalMessageBox>();
    }
    return std::make_shared<CNonInteractiveMessageBox>();
}

EMessageBoxAnswer CMessageBoxService::Show(EMessageBoxKind kind, const std::string& text) {
    std::lock_guard lock(m_mutex);
    const std::shared_ptr<IMessageBoxBackend> backend = m_backend ? m_backend : DefaultBackend();
    return backend->Show(kind, text);
}

void CMessageBoxService::ShowOk(const std::string& text) {
    Show(EMessageBoxKind::Ok, text);
}

bool CMessageBoxService::AskYesNo(const std::string& text) {
    return Show(EMessageBoxKind::YesNo, text) == EMessageBoxAnswer::Yes;
}

void ShowMessageBox(const std::string& text) {
    CMessageBoxService::Instance().ShowOk(text);
}

bool AskYesNo(const std::string& text) {
    return CMessageBoxService::Instance().AskYesNo(text);
}
