#pragma once

#include <optional>
#include <string>
#include <vector>

// The automation classes known to this user, in the registry under Software\Classes:
//   Software\Classes\<prog id>\CLSID                  default value: the class id
//   Software\Classes\CLSID\<class id>\ProgID          default value: the prog id
//   Software\Classes\CLSID\<class id>\LocalServer32   default value: the server command line
// The command line is an argument vector in the form of CommandLineWords.h; the server is
// started from it without a shell.
class CAutomationClassRegistry {
public:
    // False, with ErrorText(), when an id is not valid (CRunningObjectTable::IsValidClassName), the
    // command is empty or the registry cannot be written.
    bool Register(const std::string& progId, const std::string& classId,
                  const std::vector<std::string>& serverCommand);
    // Removes both keys of the class; false when it was not registered.
    bool Unregister(const std::string& progId);

    std::optional<std::string> ClassIdOf(const std::string& progId);
    // Nothing when the class or its command line is missing or cannot be read as words.
    std::optional<std::vector<std::string>> ServerCommandOf(const std::string& classId);

    const std::string& ErrorText() const { return m_strError; }

private:
    bool Fail(std::string text);

    std::string m_strError;
};
