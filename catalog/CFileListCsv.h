#pragma once

#include <string>
#include <string_view>

class CFileCatalog;
class CFileEntry;

// The file list export: a header line, then one line per catalog entry in the catalog's
// iteration order (the delete list is left out), every field in double quotation marks, lines
// ending in CR LF, the names' bytes as stored. A quotation mark inside a value is written
// doubled so that any CSV reader gets the value back; commas stay as they are. So that a
// spreadsheet runs nothing and every entry is one line, a value starting with =, +, -, @, tab
// or CR gets a single quote before it, control bytes and the backslash are written as \xNN
// (EscapedText), and a code ends at its first NUL byte.
class CFileListCsv {
public:
    static constexpr std::string_view kHeader =
        "\"FileName\",\"Size\",\"Date\",\"Storage\",\"Creator\",\"Type\",\"Path\"\r\n";

    // The card names shown in the Storage field for entries on card 1 and card 2.
    CFileListCsv(std::string card1Name, std::string card2Name);

    std::string Line(const CFileEntry& entry) const;
    // The whole export; walks the catalog's shared cursor.
    std::string Text(CFileCatalog& catalog) const;
    // Saves the export as SaveUserFile does: a regular file (or a symlink's target) is replaced
    // crash-safely, so a failure leaves it as it was; a FIFO or a device is written through.
    // Throws std::system_error naming the file and the reason.
    void Write(CFileCatalog& catalog, const std::string& path) const;

private:
    std::string m_strCard1Name;
    std::string m_strCard2Name;
};
