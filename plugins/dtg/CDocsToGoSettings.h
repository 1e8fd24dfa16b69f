#pragma once

#include <chrono>
#include <string>

#include "plugins/common/CPluginKey.h"

// The Documents To Go plug-in's values, read afresh from its key: the converter path that the
// locate dialog stored, and the settings that have defaults (tests shorten the waits).
//   "DocsToGoPath"    string  the converter program's full path
//   "VendorAddress"   string  the vendor's web address (default www.dataviz.com)
//   "WindowWaitMs"    dword   one wait for the program's window (default 2500)
//   "WindowWaitCount" dword   how many such waits at most (default 5)
//   "SlideWaitMs"     dword   the further wait after a slide file (default 10000)
//   "HandOverWaitMs"  dword   the longest wait for the start that hands over the file to end
//                             (default 10000, the bound of the running program's answer)
//   "LocateFolder"    string  where the open-file dialog starts (default: the folder
//                             "Documents To Go" beside the plug-in's library)
class CDocsToGoSettings {
public:
    // Longest converter path read: the 255-byte buffer of the value keeps its NUL.
    static constexpr std::size_t kMaxConverterPathLength = 254;

    CDocsToGoSettings();

    // The stored path when it contains "DocsToGo.exe" (letter case counts), else empty.
    std::string ConverterPath() const;
    std::string VendorAddress() const;
    std::chrono::milliseconds WindowWait() const;
    unsigned WindowWaitCount() const;
    std::chrono::milliseconds SlideWait() const;
    std::chrono::milliseconds HandOverWait() const;
    std::string LocateFolder() const;

    const CPluginKey& Key() const { return m_key; }

private:
    CPluginKey m_key;
};

// Whether a path names the converter program by the plug-in's rule: it contains the text
// "DocsToGo.exe", anywhere and in exactly that letter case.
bool NamesDocsToGoProgram(const std::string& path);
