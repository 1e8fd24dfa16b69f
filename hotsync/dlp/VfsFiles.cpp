/*
 * Puts a file on a handheld's card through a DLP session, one VFS call after another.
 * MakeCardFolders comes first, since WriteCardFile expects the folder to exist, and it falls back
 * on CardPathOpens when a create call fails with an unfamiliar error. The set of made folders
 * belongs to the caller and saves repeated calls when several files share folders.
 */
#include "hotsync/dlp/VfsFiles.h"

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"
#include "palm/EscapedText.h"

bool CardPathOpens(CDlpSession& session, std::uint16_t volRefNum, const std::string& path) {
    const SDlpResult opened = session.TryCall(
        DlpCommand::kVfsFileOpen, {{DlpArg::kFirst, CDlpFields()
                                                        .SetNumber("volRefNum", volRefNum)
                                                        .SetNumber("openMode", VfsOpenMode::kRead)
                                                        .SetText("path", path)}});
    if (opened.m_wError != DlpError::kNone) {
        return false;
    }
    session.CloseFile(opened.Arg(DlpArg::kFirst).Number("fileRef"));
    return true;
}

void MakeCardFolders(CDlpSession& session, std::uint16_t volRefNum, const std::string& path,
                     std::set<std::string>& made) {
    // The search starts after the leading slash, so no empty folder name arises. "/A/B/c.prc"
    // gives "/A" and then "/A/B"; the file's own name has no slash behind it and is never made a
    // folder.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (made.contains(folder)) {
            continue;
        }
        const std::uint16_t error = session.CreateFolder(volRefNum, folder);
        if (error != DlpError::kNone && error != DlpError::kAlreadyExists) {
            // A handheld may say "exists" with an error of its own: the folder is there when it
            // opens as one.
            if (!CardPathOpens(session, volRefNum, folder)) {
                throw CDlpCallError("VFSDirCreate " + TerminalName(folder), error);
            }
        }
        // Reached only for a folder that was made or found, so a failed one never enters the set.
        made.insert(folder);
    }
}

void WriteCardFile(CDlpSession& session, std::uint16_t volRefNum, const std::string& path,
                   std::span<const std::uint8_t> bytes) {
    const SDlpResult created = session.TryCall(
        DlpCommand::kVfsFileCreate,
        {{DlpArg::kFirst, CDlpFields().SetNumber("volRefNum", volRefNum).SetText("path", path)}});
    // An existing file is deleted and created anew, so nothing of a longer old file remains behind
    // the new bytes.
    if (created.m_wError == DlpError::kAlreadyExists) {
        session.DeleteFile(volRefNum, path);
        session.CreateFile(volRefNum, path);
    } else if (created.m_wError != DlpError::kNone) {
        throw CDlpCallError("VFSFileCreate", created.m_wError);
    }
    const std::uint32_t fileRef = session.OpenFile(volRefNum, path, VfsOpenMode::kWrite);
    session.WriteFile(fileRef, {bytes.begin(), bytes.end()});
    session.CloseFile(fileRef);
}
