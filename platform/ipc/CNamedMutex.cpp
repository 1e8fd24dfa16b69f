#include "platform/ipc/CNamedMutex.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "palm/EscapedText.h"
#include "platform/ipc/XdgPaths.h"

namespace {

// How long a take waits for a record of who holds the mutex. An owner writes it just after
// it got the lock, and IsHeld holds the lock for a moment without writing one: a refusal with
// no running owner on record is tried again until then, so that neither counts as an owner.
constexpr int kTakeAttempts = 100;
constexpr std::chrono::milliseconds kTakeRetryPause{2};

} // namespace

std::string CNamedMutex::LockFilePath(const std::string& name) {
    if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos) {
        throw std::invalid_argument("invalid mutex name \"" + name + "\"");
    }
    return OrvaneRuntimeFolder() + "/" + name + ".lock";
}

CNamedMutex::CNamedMutex(const std::string& name, std::string doing)
    : m_lock(std::make_unique<CLockFile>(LockFilePath(name))) {
    m_owned = Take(doing);
}

CNamedMutex::~CNamedMutex() {
    if (m_owned) {
        // Before the lock goes with the file: no later owner finds this record.
        m_lock->WriteContent({});
    }
}

bool CNamedMutex::Take(const std::string& doing) {
    for (int attempt = 1;; ++attempt) {
        if (m_lock->TryLock(CLockFile::EMode::Exclusive)) {
            m_lock->WriteContent(CLockHolder::ThisProcess(doing).Record());
            return true;
        }
        m_holder = CLockHolder::RunningFromRecord(m_lock->ReadContent());
        if (m_holder || attempt == kTakeAttempts) {
            return false;
        }
        std::this_thread::sleep_for(kTakeRetryPause);
    }
}

std::string CNamedMutex::HolderText() const {
    return m_holder ? m_holder->Text() : "another process holds " + EscapedText(m_lock->Path());
}

bool CNamedMutex::IsHeld(const std::string& name) {
    CLockFile probe(LockFilePath(name));
    if (!probe.TryLock(CLockFile::EMode::Shared)) {
        return true;
    }
    probe.Unlock();
    return false;
}
