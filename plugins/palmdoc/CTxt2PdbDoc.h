#pragma once

#include <string>

// Debian's txt2pdbdoc, run as a program: turns a text file into a Palm DOC document (creator
// 'REAd', type 'TEXt'). The program is the value "Txt2PdbDocPath" of the plug-in's key, else
// "txt2pdbdoc" found in PATH.
class CTxt2PdbDoc {
public:
    static constexpr const char* kPackage = "txt2pdbdoc";

    CTxt2PdbDoc();

    // Whether the program is there and may be run.
    bool IsAvailable() const;
    // Writes the document `title` made from the text file to pdbPath. Empty on success, else
    // why not, in words.
    std::string Convert(const std::string& title, const std::string& textPath,
                        const std::string& pdbPath) const;

private:
    std::string m_strProgram;
};
