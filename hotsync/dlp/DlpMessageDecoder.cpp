/*
 * Decodes a DLP message into named fields with the layouts of its call, keeping what goes wrong as
 * text where it can. Broken argument framing throws, but past that point each argument is decoded
 * by itself, so one that does not fit leaves the others readable. A request of a known call is
 * then encoded again and compared with its input, which shows whether the decoded fields account
 * for the whole message.
 */
#include "hotsync/dlp/DlpMessageDecoder.h"

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/dlp/DlpMessage.h"

namespace {

SDecodedArgument DecodeArgument(const SDlpArgSpec* spec, const SDlpArgument& arg) {
    SDecodedArgument decoded;
    decoded.m_bId = arg.m_bId;
    decoded.m_raw = arg.m_data;
    if (spec == nullptr) {
        decoded.m_name = "unknown";
        decoded.m_problem = "argument the call does not know";
        return decoded;
    }
    decoded.m_name = spec->m_pszName;
    try {
        std::size_t consumed = 0;
        decoded.m_fields = DecodeDlpFields(spec->m_fields, arg.m_data, consumed);
        // Leftover bytes are a problem, but the decoded fields are kept: 10 bytes whose fields
        // take 8 report "2 bytes left over at byte 8".
        decoded.m_leftover = arg.m_data.size() - consumed;
        if (decoded.m_leftover != 0) {
            decoded.m_problem = std::to_string(decoded.m_leftover) + " bytes left over at byte " +
                                std::to_string(consumed);
        }
    } catch (const CDlpProtocolError& error) {
        // The throw comes before the assignment, so m_fields stays empty here and only m_raw holds
        // the content.
        decoded.m_problem = error.what();
    }
    return decoded;
}

bool Reencodes(const SDecodedDlp& decoded, std::span<const std::uint8_t> message,
               const SDlpCallSpec& call) {
    SDlpRequest again;
    again.m_bCommand = decoded.m_bCommand;
    for (const SDecodedArgument& arg : decoded.m_args) {
        const SDlpArgSpec* spec = call.RequestArg(arg.m_bId);
        // Such an argument cannot be rebuilt from its fields: leftover bytes are not among them,
        // and fields that failed to decode are empty.
        if (spec == nullptr || !arg.m_problem.empty()) {
            return false;
        }
        again.m_args.push_back({arg.m_bId, EncodeDlpFields(spec->m_fields, arg.m_fields)});
    }
    const std::vector<std::uint8_t> bytes = again.Encode();
    // This form of std::equal compares the lengths too. A short argument sent with a 16-bit size
    // comes out two bytes shorter and so counts as different.
    return std::equal(bytes.begin(), bytes.end(), message.begin(), message.end());
}

} // namespace

std::vector<std::string> SDecodedDlp::Problems() const {
    std::vector<std::string> problems;
    const std::string where = m_name + (m_bResponse ? " response" : " request");
    // An unknown call is recognised by its name alone, so this depends on how DlpCallName words
    // it.
    if (m_name.rfind("unknown", 0) == 0) {
        problems.push_back(where + ": call this desktop does not know");
    }
    for (const SDecodedArgument& arg : m_args) {
        if (!arg.m_problem.empty()) {
            problems.push_back(where + ", argument " + arg.m_name + ": " + arg.m_problem);
        }
    }
    if (!m_bReencodes) {
        problems.push_back(where + ": does not encode again to the same bytes");
    }
    return problems;
}

SDecodedDlp DecodeDlpMessage(std::span<const std::uint8_t> message, bool response) {
    SDecodedDlp decoded;
    decoded.m_bResponse = response;
    std::vector<SDlpArgument> args;
    if (response) {
        SDlpResponse parsed = SDlpResponse::Decode(message);
        decoded.m_bCommand = parsed.m_bCommand;
        decoded.m_wError = parsed.m_wError;
        args = std::move(parsed.m_args);
    } else {
        SDlpRequest parsed = SDlpRequest::Decode(message);
        decoded.m_bCommand = parsed.m_bCommand;
        args = std::move(parsed.m_args);
    }
    decoded.m_name = DlpCallName(decoded.m_bCommand);
    const SDlpCallSpec* call = FindDlpCall(decoded.m_bCommand);
    for (const SDlpArgument& arg : args) {
        const SDlpArgSpec* spec = call == nullptr ? nullptr
                                  : response      ? call->ResponseArg(arg.m_bId)
                                                  : call->RequestArg(arg.m_bId);
        decoded.m_args.push_back(DecodeArgument(spec, arg));
    }
    // Responses and unknown calls keep the default true, so Problems reports no encoding
    // difference for them.
    if (!response && call != nullptr) {
        decoded.m_bReencodes = Reencodes(decoded, message, *call);
    }
    return decoded;
}
