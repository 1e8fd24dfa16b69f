#pragma once

#include <cstdint>
#include <map>

#include "handheld/pdb/CPalmDatabase.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/DlpFields.h"

// A call's arguments by id, each decoded with the call's layout for that id.
using DlpCallArgs = std::map<std::uint8_t, CDlpFields>;

// Ends the call being answered with a DLP error code (the handheld's side of a session).
[[noreturn]] void FailDlpCall(std::uint16_t error);
// The argument of that id, or the call fails with "argument missing".
const CDlpFields& RequiredArg(const DlpCallArgs& args, std::uint8_t id);
// An answer whose only argument is the first one.
SDlpResult FirstArgAnswer(CDlpFields fields);
// A byte count as a 32-bit DLP field holds it: at most 4 GB less one.
std::uint32_t DwordBytes(std::uint64_t bytes);
// A record as a read answers with it: its id, index, whole size, attributes and category,
// and the data asked for.
CDlpFields RecordFields(const CPalmRecord& record, std::size_t index,
                        std::vector<std::uint8_t> data);
