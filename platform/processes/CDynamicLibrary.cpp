#include "platform/processes/CDynamicLibrary.h"

#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <utility>
#include <vector>

namespace {

// Why the file cannot be mapped whole, when it is a 64-bit ELF file cut short: the loader maps
// its segments as the headers give them, and touching a page past the end of the file would end
// the process with SIGBUS instead of failing the load. Empty for every other file, which the
// loader judges itself.
std::string TruncationProblem(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return {};
    }
    const auto size = static_cast<std::uint64_t>(file.tellg());
    Elf64_Ehdr header{};
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr)) {
        return {};
    }
    const std::string truncated = path + ": the file is cut short (damaged or still being copied)";
    if (header.e_phoff > size || header.e_phnum > (size - header.e_phoff) / sizeof(Elf64_Phdr)) {
        return truncated;
    }
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    file.seekg(static_cast<std::streamoff>(header.e_phoff));
    if (!file.read(reinterpret_cast<char*>(segments.data()),
                   static_cast<std::streamsize>(segments.size() * sizeof(Elf64_Phdr)))) {
        return truncated;
    }
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type == PT_LOAD &&
            (segment.p_offset > size || segment.p_filesz > size - segment.p_offset)) {
            return truncated;
        }
    }
    return {};
}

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
    if (path.find('/') != std::string::npos) {
        if (std::string problem = TruncationProblem(path); !problem.empty()) {
            m_error = std::move(problem);
            return false;
        }
    }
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
