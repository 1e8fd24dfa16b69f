#pragma once

#include <string>
#include <string_view>

// Find by typing: whether a stored name, as the list shows it (palm/DisplayText.h), contains
// the typed text regardless of letter case. Case is folded for the letters of the Latin,
// Greek and Cyrillic alphabets (ASCII, Latin-1, Latin Extended-A, the basic Greek and
// Cyrillic capitals); other characters compare as they are. An empty text lets every name
// through.
class CNameFilter {
public:
    CNameFilter() = default;
    // The text in UTF-8, as typed.
    explicit CNameFilter(std::string_view text);

    bool IsEmpty() const { return m_strFolded.empty(); }
    const std::string& Text() const { return m_strText; }

    // The stored bytes of a name (UTF-8, or Windows-1252 when they are not valid UTF-8).
    bool Matches(std::string_view storedName) const;
    // Whether every name this filter lets through passes the earlier one too, so that the
    // rows it keeps can be looked for among the earlier filter's rows alone (a letter typed
    // at the end, or anywhere inside the text).
    bool Narrows(const CNameFilter& earlier) const;

    // The text with its letters folded to small letters.
    static std::string Fold(std::string_view utf8);

private:
    std::string m_strText;
    std::string m_strFolded;
    mutable std::string m_scratch; // the folded name, kept to spare an allocation per name
};
