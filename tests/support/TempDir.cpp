#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
const char* const kUnset = "\x01";
}

CTempDir::CTempDir() {
    std::string pattern = (fs::temp_directory_path() / "orvane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = pattern;
}

CTempDir::~CTempDir() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

CTempHome::CTempHome() {
    const std::pair<const char*, std::string> variables[] = {
        {"HOME", m_dir.Path()},
        {"XDG_CONFIG_HOME", m_dir.Path() + "/.config"},
        {"XDG_DATA_HOME", m_dir.Path() + "/.local/share"},
        {"XDG_CACHE_HOME", m_dir.Path() + "/.cache"},
        {"XDG_RUNTIME_DIR", m_dir.Path() + "/run"},
    };
    for (const auto& [name, value] : variables) {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old != nullptr ? old : kUnset);
        fs::create_directories(value);
        ::setenv(name, value.c_str(), 1);
    }
    fs::permissions(m_dir.Path() + "/run", fs::perms::owner_all);
}

CTempHome::~CTempHome() {
    for (const auto& [name, value] : m_saved) {
        if (value == kUnset) {
            ::unsetenv(name.c_str());
        } else {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}
