#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "hotsync/dlp/CSessionDecoder.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/HotSyncCommands.h"
#include "palm/DisplayText.h"
#include "palm/EscapedText.h"
#include "palm/FourCharCode.h"

namespace {

using Json = nlohmann::json;

std::string Hex(const std::vector<std::uint8_t>& bytes, std::size_t most) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size() && i < most; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0f];
    }
    return bytes.size() > most ? text + "..." : text;
}

// Text from the handheld as UTF-8 with its controls escaped, so it cannot steer the terminal.
std::string Quoted(const std::string& text) {
    return "\"" + EscapedText(DisplayText(text), true) + "\"";
}

Json FieldsJson(const CDlpFields& fields);

Json ValueJson(const SDlpValue& value) {
    switch (value.m_kind) {
    case EDlpField::FourCC:
        return PalmCodeOrHex(value.m_dwNumber);
    case EDlpField::Date:
        return FormatDlpDate(value.m_bytes);
    case EDlpField::Text:
    case EDlpField::TextOfLength:
        return DisplayText(value.m_text);
    case EDlpField::Bytes:
    case EDlpField::BytesOfLength:
        return Hex(value.m_bytes, value.m_bytes.size());
    case EDlpField::Entries:
    case EDlpField::SizedEntries:
    case EDlpField::SizedEntry: {
        Json entries = Json::array();
        for (const CDlpFields& entry : value.m_entries) {
            entries.push_back(FieldsJson(entry));
        }
        return entries;
    }
    default:
        return value.m_dwNumber;
    }
}

Json FieldsJson(const CDlpFields& fields) {
    Json object = Json::object();
    for (const SDlpValue& value : fields.m_values) {
        object[value.m_name] = ValueJson(value);
    }
    return object;
}

std::string ValueText(const SDlpValue& value) {
    switch (value.m_kind) {
    case EDlpField::FourCC:
        return "'" + PalmCodeOrHex(value.m_dwNumber) + "'";
    case EDlpField::Date:
        return FormatDlpDate(value.m_bytes);
    case EDlpField::Text:
    case EDlpField::TextOfLength:
        return Quoted(value.m_text);
    case EDlpField::Bytes:
    case EDlpField::BytesOfLength:
        return std::to_string(value.m_bytes.size()) + " bytes " + Hex(value.m_bytes, 16);
    case EDlpField::Entries:
    case EDlpField::SizedEntries:
    case EDlpField::SizedEntry:
        return std::to_string(value.m_entries.size()) + " entries";
    default:
        break;
    }
    // Bit sets read best in hex.
    for (const char* bits : {"flags", "Flags", "attributes", "options", "mode", "Version"}) {
        if (value.m_name.find(bits) != std::string::npos) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%X", value.m_dwNumber);
            return hex;
        }
    }
    return std::to_string(value.m_dwNumber);
}

// The fields on one line, then each entry of a list on its own line below, indented.
void PrintFields(const CDlpFields& fields, const std::string& indent) {
    std::string line;
    for (const SDlpValue& value : fields.m_values) {
        line += " " + value.m_name + "=" + ValueText(value);
    }
    std::printf("%s\n", line.c_str());
    for (const SDlpValue& value : fields.m_values) {
        for (std::size_t i = 0; i < value.m_entries.size(); ++i) {
            std::printf("%s  %s[%zu]:", indent.c_str(), value.m_name.c_str(), i);
            PrintFields(value.m_entries[i], indent + "  ");
        }
    }
}

void PrintText(const SDecodedSession& session) {
    std::printf("connection: %s\n",
                session.m_form == EConnectionForm::Serial ? "serial (SLP, PADP, CMP)" : "NetSync");
    for (const SDecodedPacket& packet : session.m_packets) {
        std::printf("[chunk %zu] %-8s %s\n", packet.m_chunk,
                    packet.m_bFromHandheld ? "handheld" : "desktop", packet.m_framing.c_str());
        if (!packet.m_dlp) {
            continue;
        }
        const SDecodedDlp& dlp = *packet.m_dlp;
        if (dlp.m_bResponse) {
            std::printf("    %s response: %s\n", dlp.m_name.c_str(),
                        DlpErrorName(dlp.m_wError).c_str());
        } else {
            std::printf("    %s request\n", dlp.m_name.c_str());
        }
        for (const SDecodedArgument& arg : dlp.m_args) {
            std::printf("      %s (0x%02X):", arg.m_name.c_str(), arg.m_bId);
            if (arg.m_fields.m_values.empty()) {
                std::printf(" %zu bytes %s\n", arg.m_raw.size(), Hex(arg.m_raw, 32).c_str());
            } else {
                PrintFields(arg.m_fields, "        ");
            }
            if (!arg.m_problem.empty()) {
                std::printf("        ! %s\n", arg.m_problem.c_str());
            }
        }
    }
    if (session.m_problems.empty()) {
        std::printf("all bytes decoded\n");
    }
    for (const std::string& problem : session.m_problems) {
        std::printf("! %s\n", problem.c_str());
    }
}

Json SessionJson(const SDecodedSession& session) {
    Json packets = Json::array();
    for (const SDecodedPacket& packet : session.m_packets) {
        Json item = {{"from", packet.m_bFromHandheld ? "handheld" : "desktop"},
                     {"chunk", packet.m_chunk},
                     {"framing", packet.m_framing}};
        if (packet.m_dlp) {
            const SDecodedDlp& dlp = *packet.m_dlp;
            Json args = Json::array();
            for (const SDecodedArgument& arg : dlp.m_args) {
                Json argument = {{"id", arg.m_bId},
                                 {"name", arg.m_name},
                                 {"fields", FieldsJson(arg.m_fields)},
                                 {"leftover", arg.m_leftover}};
                if (!arg.m_problem.empty()) {
                    argument["problem"] = arg.m_problem;
                    argument["raw"] = Hex(arg.m_raw, arg.m_raw.size());
                }
                args.push_back(argument);
            }
            item["dlp"] = {{"kind", dlp.m_bResponse ? "response" : "request"},
                           {"call", dlp.m_name},
                           {"command", dlp.m_bCommand},
                           {"arguments", args}};
            if (dlp.m_bResponse) {
                item["dlp"]["error"] = dlp.m_wError;
                item["dlp"]["errorName"] = DlpErrorName(dlp.m_wError);
            }
        }
        packets.push_back(item);
    }
    return {{"connection", session.m_form == EConnectionForm::Serial ? "serial" : "netsync"},
            {"packets", packets},
            {"problems", session.m_problems}};
}

} // namespace

void AddNetDecodeCommand(CLI::App& net) {
    CLI::App* decode = net.add_subcommand(
        "decode", "Decode a recorded HotSync session: its framing and every DLP request and "
                  "response with their arguments by name");
    auto file = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    decode
        ->add_option("SESSION.json", *file,
                     "The recording: [{\"type\": \"read\"|\"write\", "
                     "\"data\": HEX}, ...]")
        ->required();
    decode->add_flag("--json", *json, "Print JSON");
    decode->callback([=] {
        SSessionRecording recording;
        try {
            recording = SSessionRecording::Load(*file);
        } catch (const std::runtime_error& error) {
            throw CHotSyncFailure(error.what());
        }
        const SDecodedSession session = CSessionDecoder(recording).Decode();
        if (*json) {
            // Texts are UTF-8 (DisplayText); the replacement only guards against one that is not.
            std::printf(
                "%s\n",
                SessionJson(session).dump(2, ' ', false, Json::error_handler_t::replace).c_str());
        } else {
            PrintText(session);
        }
        if (!session.m_problems.empty()) {
            throw CHotSyncFailure(std::to_string(session.m_problems.size()) + " parts of " + *file +
                                  " did not decode");
        }
    });
}

void AddNetCommand(CLI::App& app) {
    CLI::App* net = app.add_subcommand(
        "net", "Reach a handheld that connects (network, serial line, USB) without its "
               "conduits: its information, databases and card files, backups and installs");
    net->require_subcommand(1);
    AddNetSyncCommands(*net);
    AddNetDecodeCommand(*net);
}
