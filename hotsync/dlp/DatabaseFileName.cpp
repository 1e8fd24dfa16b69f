/*
 * Builds file names from the handheld's names by escaping what a path could misread.
 */
#include "hotsync/dlp/DatabaseFileName.h"

#include "palm/DisplayText.h"
#include "palm/EscapedText.h"

std::string DatabaseFileName(const std::string& databaseName, bool resourceDatabase) {
    std::string name =
        EscapeControls(DisplayText(databaseName), "%%%02X", [](char c, std::size_t i) {
            // Escaping '%' too keeps names distinct: "a/b" becomes "a%2Fb", a literal "a%2Fb"
            // becomes "a%252Fb".
            return c == '/' || c == '%' || (i == 0 && c == '.');
        });
    if (name.empty()) {
        name = "%00";
    }
    return name + (resourceDatabase ? ".prc" : ".pdb");
}

std::string CardFileNamePart(const std::string& name) {
    return EscapeControls(DisplayText(name), "%%%02X");
}
