#pragma once

#include <string>

// A shared library loaded by path (dlopen) whose entry points are found by name (dlsym); the
// entry points are extern "C" functions. Released by Release() or when the object goes; every
// pointer resolved from it must be taken as invalid afterwards (the module itself stays mapped
// until the process ends). Failures leave the loader's message in ErrorText().
class CDynamicLibrary {
public:
    CDynamicLibrary() = default;
    ~CDynamicLibrary();
    CDynamicLibrary(CDynamicLibrary&& other) noexcept;
    CDynamicLibrary& operator=(CDynamicLibrary&& other) noexcept;
    CDynamicLibrary(const CDynamicLibrary&) = delete;
    CDynamicLibrary& operator=(const CDynamicLibrary&) = delete;

    // Loads the library, releasing one loaded before. All symbols are bound at once, so a
    // library with a missing dependency fails here rather than at a later call.
    bool Load(const std::string& path);
    bool IsLoaded() const { return m_handle != nullptr; }
    void Release();

    // The entry point's address, or nullptr when the library has none of that name.
    void* Resolve(const std::string& name);
    // The entry point as a function pointer, e.g. Entry<int (*)()>("OV_IsModuleInstalled").
    template <typename Function>
    Function Entry(const std::string& name) {
        return reinterpret_cast<Function>(Resolve(name));
    }

    const std::string& ErrorText() const { return m_error; }

private:
    void* m_handle = nullptr;
    std::string m_error;
};
