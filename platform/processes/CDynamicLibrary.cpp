#include "platform/processes/CDynamicLibrary.h"

#include <dlfcn.h>
#include <utility>

namespace {

std::string LoaderMessage(const std::string& fallback) {
    const char* message = ::dlerror();
    return message != nullptr ? message : fallback;
}

} // namespace

CDynamicLibrary::~CDynamicLibrary() {
    Release();
}

CDynamicLibrary::CDynamicLibrary(CDynamicLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_error(std::move(other.m_error)) {}

CDynamicLibrary& CDynamicLibrary::operator=(CDynamicLibrary&& other) noexcept {
    if (this != &other) {
        Release();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_error = std::move(other.m_error);
    }
    return *this;
}

bool CDynamicLibrary::Load(const std::string& path) {
    Release();
    ::dlerror();
    // Modules stay mapped after their release: those that link the GUI toolkit cannot be
    // unloaded cleanly, and a module loaded again gets the same copy.
    m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (m_handle == nullptr) {
        m_error = LoaderMessage("cannot load " + path);
        return false;
    }
    m_error.clear();
    return true;
}

void CDynamicLibrary::Release() {
    if (m_handle != nullptr) {
        ::dlclose(m_handle);
        m_handle = nullptr;
    }
}

void* CDynamicLibrary::Resolve(const std::string& name) {
    if (m_handle == nullptr) {
        m_error = "no library is loaded";
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(m_handle, name.c_str());
    if (address == nullptr) {
        m_error = LoaderMessage("no entry point " + name);
    }
    return address;
}
