#include "handheld/dlpserver/CFailingCalls.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "hotsync/dlp/DlpCalls.h"

namespace {

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return c == '-' || c == '_' ? ' ' : static_cast<char>(std::tolower(c));
    });
    return text;
}

// A number in decimal or, after "0x", in hex; nullopt when the text is not one.
std::optional<std::uint64_t> Number(const std::string& text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    if (first == last || error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint8_t> CommandNamed(const std::string& name) {
    if (const std::optional<std::uint64_t> byte = Number(name)) {
        if (*byte <= 0xff && FindDlpCall(static_cast<std::uint8_t>(*byte)) != nullptr) {
            return static_cast<std::uint8_t>(*byte);
        }
        return std::nullopt;
    }
    for (unsigned command = 0; command <= 0xff; ++command) {
        const SDlpCallSpec* call = FindDlpCall(static_cast<std::uint8_t>(command));
        if (call != nullptr && Lowered(call->m_pszName) == Lowered(name)) {
            return call->m_bCommand;
        }
    }
    return std::nullopt;
}

// By its name ("not enough space", "system error" or just "system") or its code.
std::optional<std::uint16_t> ErrorNamed(const std::string& name) {
    if (const std::optional<std::uint64_t> code = Number(name)) {
        if (*code > 0 && *code <= 0xffff) {
            return static_cast<std::uint16_t>(*code);
        }
        return std::nullopt;
    }
    const std::string wanted = Lowered(name);
    for (std::uint16_t code = 1; code < 0x100; ++code) {
        const std::string known = DlpErrorName(code);
        if (known.starts_with("handheld error")) {
            break;
        }
        if (wanted == known || wanted + " error" == known) {
            return code;
        }
    }
    return std::nullopt;
}

// A handheld whose memory is full is the likely failure of a call that writes.
std::uint16_t DefaultError(std::uint8_t command) {
    switch (command) {
    case DlpCommand::kCreateDb:
    case DlpCommand::kWriteRecord:
    case DlpCommand::kWriteResource:
    case DlpCommand::kWriteAppBlock:
    case DlpCommand::kWriteSortBlock:
    case DlpCommand::kWriteAppPreference:
    case DlpCommand::kAddSyncLogEntry:
    case DlpCommand::kVfsFileCreate:
    case DlpCommand::kVfsFileWrite:
    case DlpCommand::kVfsDirCreate:
        return DlpError::kNotEnoughSpace;
    default:
        return DlpError::kSystem;
    }
}

} // namespace

void CFailingCalls::Add(const std::string& text) {
    const auto refuse = [&](const std::string& why) {
        throw std::invalid_argument("\"" + text + "\": " + why);
    };
    const std::size_t firstColon = text.find(':');
    if (firstColon == std::string::npos) {
        refuse("give CALL:N or CALL:N:ERROR");
    }
    const std::size_t secondColon = text.find(':', firstColon + 1);
    const std::string callText = text.substr(0, firstColon);
    const std::string nthText = text.substr(firstColon + 1, secondColon == std::string::npos
                                                                ? std::string::npos
                                                                : secondColon - firstColon - 1);
    const std::optional<std::uint8_t> command = CommandNamed(callText);
    if (!command) {
        refuse("no DLP call \"" + callText + "\" (a name such as ReadRecord, or 0xNN)");
    }
    const std::optional<std::uint64_t> nth = Number(nthText);
    if (!nth || *nth == 0) {
        refuse("N must be a number from 1, not \"" + nthText + "\"");
    }
    std::uint16_t error = DefaultError(*command);
    if (secondColon != std::string::npos) {
        const std::string errorText = text.substr(secondColon + 1);
        const std::optional<std::uint16_t> named = ErrorNamed(errorText);
        if (!named) {
            refuse("no DLP error \"" + errorText +
                   "\" (a name such as system, not-found, not-enough-space, or a code)");
        }
        error = *named;
    }
    m_failures.push_back({*command, *nth, error});
}

std::optional<std::uint16_t> CFailingCalls::Next(std::uint8_t command) {
    if (m_failures.empty()) {
        return std::nullopt;
    }
    const std::uint64_t arrival = ++m_arrivals[command];
    for (const SFailure& failure : m_failures) {
        if (failure.m_bCommand == command && failure.m_qwNth == arrival) {
            return failure.m_wError;
        }
    }
    return std::nullopt;
}
