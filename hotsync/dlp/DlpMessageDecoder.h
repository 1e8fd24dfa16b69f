#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "hotsync/dlp/DlpFields.h"

// One argument of a DLP message read with the call's layout. An argument the call does not
// know, or one whose fields do not fit, keeps its raw bytes and says why.
struct SDecodedArgument {
    std::uint8_t m_bId = 0;
    std::string m_name;
    CDlpFields m_fields;
    std::vector<std::uint8_t> m_raw;
    std::size_t m_leftover = 0; // bytes after the known fields
    std::string m_problem;      // empty when the argument decoded fully
};

// A DLP request or response with every argument by name.
struct SDecodedDlp {
    bool m_bResponse = false;
    std::uint8_t m_bCommand = 0;
    std::string m_name;
    std::uint16_t m_wError = 0;
    std::vector<SDecodedArgument> m_args;
    // Requests: whether encoding the decoded fields again gives the same bytes.
    bool m_bReencodes = true;
    // Problems found: unknown call or argument, leftover bytes, fields that do not fit.
    std::vector<std::string> Problems() const;
};

// Decodes a whole DLP message; throws CDlpProtocolError when its argument framing is broken.
SDecodedDlp DecodeDlpMessage(std::span<const std::uint8_t> message, bool response);
