/*
 * Runs a group of DLP calls and turns their errors into file or write errors that name what was
 * being handled; also checks names for length and control bytes.
 */
#include "hotsync/stock/DlpStoreErrors.h"

#include <algorithm>

#include "handheld/pdb/CDeviceWriteError.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"
#include "palm/CPalmFileError.h"

namespace DlpStoreErrors {

void Reading(const std::string& what, const std::function<void()>& calls) {
    try {
        calls();
    } catch (const CDlpCallError& error) {
        // Only "not found" becomes an error about one file.
        if (error.Code() != DlpError::kNotFound) {
            throw; // the handheld failing a call fails the HotSync
        }
        throw CPalmFileError(what, error.what());
    } catch (const CDlpLimitError& error) {
        throw CPalmFileError(what, error.what());
    }
}

void Writing(const std::string& what, const std::function<void()>& calls) {
    try {
        calls();
    } catch (const CDlpCallError& error) {
        throw CDeviceWriteError(what, error.what());
    } catch (const CDlpLimitError& error) {
        throw CDeviceWriteError(what, error.what());
    }
}

bool IsPlainName(const std::string& name, std::size_t maxBytes) {
    return !name.empty() && name.size() <= maxBytes &&
           std::none_of(name.begin(), name.end(), [](char c) {
               // Where char is signed, a byte such as 0xE9 would be -23, below 0x20, and an
               // accented name would be refused.
               const auto byte = static_cast<unsigned char>(c);
               return byte < 0x20 || byte == 0x7f;
           });
}

} // namespace DlpStoreErrors
