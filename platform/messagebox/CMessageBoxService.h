#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/messagebox/IMessageBoxBackend.h"

// The one process-wide message box service. Until a program installs a backend, boxes go to
// the terminal backend when standard input is a terminal and to the non-interactive one
// otherwise; with ORVANE_NONINTERACTIVE=1 they always go to the non-interactive one, unless a
// backend was installed with InstallBackend (tests). Safe to use from any thread; boxes are
// shown one at a time.
class CMessageBoxService {
public:
    static CMessageBoxService& Instance();

    // Installs the backend for every later box, whatever the environment says (tests).
    // Returns the backend installed before (empty for the default). An empty pointer restores
    // the default.
    std::shared_ptr<IMessageBoxBackend> InstallBackend(std::shared_ptr<IMessageBoxBackend> backend);
    // Installs a backend that asks a person (the Qt one), unless ORVANE_NONINTERACTIVE=1 is
    // set: scripts and tests then keep the non-interactive backend.
    void InstallInteractiveBackend(std::shared_ptr<IMessageBoxBackend> backend);

    void ShowOk(const std::string& text);
    // True when the user answered Yes.
    bool AskYesNo(const std::string& text);
    EMessageBoxAnswer Show(EMessageBoxKind kind, const std::string& text);

private:
    CMessageBoxService() = default;
    std::shared_ptr<IMessageBoxBackend> DefaultBackend() const;

    std::mutex m_mutex;
    std::shared_ptr<IMessageBoxBackend> m_backend;
};

// Shorthands for CMessageBoxService::Instance().
void ShowMessageBox(const std::string& text);
bool AskYesNo(const std::string& text);

// Whether ORVANE_NONINTERACTIVE=1 is set.
bool IsNonInteractive();
