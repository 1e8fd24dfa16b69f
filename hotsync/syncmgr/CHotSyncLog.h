#pragma once

#include <string>
#include <vector>

// The HotSync log of one user: a text file that holds the entries of the last HotSync, one line
// each ("YYYY-MM-DD HH:MM:SS " first when time-stamped). A line that cannot be written is lost;
// the HotSync goes on.
class CHotSyncLog {
public:
    // Starts the log of a new HotSync: the file is emptied (made when absent).
    explicit CHotSyncLog(std::string path);

    const std::string& Path() const { return m_strPath; }
    // One entry; text with several lines gives several lines. The activity shows as a word
    // for the known codes and as a number otherwise.
    void Add(const std::string& text, int activity, bool timeStamp);
    // The texts of the error entries (kLogActivityError) so far, in order; kept also when the
    // file could not be written.
    const std::vector<std::string>& Errors() const { return m_errors; }

    // The line an entry gives, without its line end.
    static std::string FormatEntry(const std::string& text, int activity, const std::string& stamp);

private:
    std::string m_strPath;
    std::vector<std::string> m_errors;
};
