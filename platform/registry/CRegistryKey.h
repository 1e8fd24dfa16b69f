#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/CRegistryFile.h"
#include "platform/registry/SRegistryValue.h"

// Results of CRegistryKey. Success is 0; every other value is a failure, so callers that only
// need "did it work" compare with ERegResult::Success.
enum class ERegResult {
    Success = 0,
    NotFound,      // no such key or value (also: the open key was deleted by someone else)
    WrongType,     // the value exists with the other type (string versus 32-bit)
    MoreData,      // the string is longer than the reader accepts
    NoMoreItems,   // EnumSubkey: the index is at or past the number of subkeys
    NotOpen,       // a value operation without an open key
    InvalidName,   // a key path, key name or value name the registry cannot hold
    InvalidData,   // string data with CR, LF or NUL
    FileMalformed, // the registry file cannot be parsed; it is left untouched
    FileError,     // the registry file or its folder cannot be read or written
};

// The current user's registry, as the programs use it: keys are named by their path below the
// root ("Software\Orvane\User"); values are read and written on the key last opened or
// created. Every operation reads the file anew and every write goes through CRegistryFile, so
// several processes may use the registry at once. Failures are results, never exceptions;
// LastErrorText() tells what went wrong in words (for a malformed file: "FILE:LINE: ...").
class CRegistryKey {
public:
    // Strings read through ReadString are at most this long unless the caller allows more.
    static constexpr std::size_t kMaxStringLength = 260;

    // The current user's registry file (RegistryFilePath()).
    CRegistryKey();
    // Another registry file, for tests and tools.
    explicit CRegistryKey(std::string filePath);

    // Creates the key with its missing parents (an existing key is fine) and opens it.
    ERegResult Create(std::string_view subkey);
    // Opens an existing key; "" opens the root.
    ERegResult Open(std::string_view subkey);
    // Forgets the open key; harmless when none is open.
    void Close();
    bool IsOpen() const { return m_openKey.has_value(); }
    // The open key's path, "" for the root or when none is open.
    std::string OpenKeyPath() const;

    // Whether the key exists; false as well when the file cannot be read (see LastErrorText).
    bool KeyExists(std::string_view subkey) const;
    // Deletes the key with all its subkeys. The root cannot be deleted (InvalidName).
    ERegResult DeleteKey(std::string_view subkey);

    // Value operations on the open key. Reads leave the output unchanged unless they succeed.
    ERegResult ReadString(std::string_view name, std::string& value,
                          std::size_t maxLength = kMaxStringLength) const;
    ERegResult ReadDword(std::string_view name, std::uint32_t& value) const;
    // The value with its type, whichever type it has; NotFound when there is none.
    ERegResult ReadValue(std::string_view name, SRegistryValue& value) const;
    ERegResult WriteString(std::string_view name, std::string_view value);
    ERegResult WriteDword(std::string_view name, std::uint32_t value);
    ERegResult DeleteValue(std::string_view name);
    // The name of the open key's subkey at `index`, subkeys taken in case-insensitive
    // alphabetical order; NoMoreItems past the last one.
    ERegResult EnumSubkey(std::size_t index, std::string& name) const;
    // All subkey names and all values of the open key from one reading of the file.
    ERegResult ListSubkeys(std::vector<std::string>& names) const;
    ERegResult ListValues(std::vector<SRegistryValue>& values) const;

    const std::string& FilePath() const { return m_file.Path(); }
    const std::string& LastErrorText() const { return m_lastError; }

private:
    using KeyPath = CRegistryTree::KeyPath;

    // Loads the file into `tree`; a failure sets the error text and gives the result.
    ERegResult Load(CRegistryTree& tree) const;
    // Loads the file and checks that the open key is still there.
    ERegResult LoadOpenKey(CRegistryTree& tree) const;
    // Runs the change under the writers' lock; the change returns the operation's result and
    // the file is written only when that is Success.
    ERegResult Update(const std::function<ERegResult(CRegistryTree&)>& change);
    ERegResult WriteValue(SRegistryValue value);
    ERegResult Fail(ERegResult result, std::string text) const;
    ERegResult ParsePath(std::string_view subkey, KeyPath& path) const;
    // Parses the key path and loads the file.
    ERegResult LoadForPath(std::string_view subkey, KeyPath& path, CRegistryTree& tree) const;

    CRegistryFile m_file;
    std::optional<KeyPath> m_openKey;
    mutable std::string m_lastError;
};
