#pragma once

#include <string>

// What the Documents To Go stand-in does with one PC file: makes a Palm database with the
// plug-in's creator and type codes for the file's extension (text and CSV files as text records,
// the others as their bytes), names it after the PC file as the desktop program names a file
// installed into RAM (the file name cut at its first dot, unless the name starts with it), and
// queues it for the HotSync user's handheld.
class CDocsToGoConversion {
public:
    struct SOutcome {
        bool m_bOk = false;
        // What happened, for the program's window and its terminal; for a failure, why (the PC
        // file is not named).
        std::string m_strText;
    };

    static SOutcome Convert(const std::string& pcPath, const std::string& userName);
    static std::string DatabaseNameFor(const std::string& pcPath);
};
