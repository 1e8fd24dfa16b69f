#pragma once

#include <string>

// Where running automation objects are published: a folder in the runtime folder with one
// socket <class id>.sock per class whose server is running, and <class id>.lock, held while a
// server takes the name. One object per class is published at a time.
class CRunningObjectTable {
public:
    // Class ids name files here and both ids name registry keys: 1 to 64 letters, digits and
    // the characters {}-._, not starting with a dot ("{8E27C92B-1264-101C-8A2F-040224009C02}",
    // "QuicksheetPC.Session").
    static bool IsValidClassName(const std::string& classId);

    // The folder, created (mode 0700) when missing. Throws std::runtime_error on failure.
    static std::string Folder();
    static std::string SocketPath(const std::string& classId);
    static std::string LockPath(const std::string& classId);
};
