/*
 * Plays the part of USB handhelds for tests: a bus that lists and opens them, a device that
 * answers control requests from a table, and pipes that replay a recorded session. The opened
 * device keeps no state of its own; it works on the test's SFakeUsbHandheld, so that object must
 * outlive it and shows afterwards what was asked. Bulk transfers pass a check of countdown and
 * endpoint, then go on to the handheld's byte stream. CRecordingPipes is such a stream: reads and
 * writes move one shared position through the recorded chunks, so the desktop must write its part
 * before the handheld's next bytes come.
 */
#include "tests/dlp/FakeUsbBus.h"

#include <algorithm>
#include <string>
#include <thread>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/usb/CPalmUsbRequests.h"
#include "hotsync/usb/CUsbError.h"

namespace {

class CFakeUsbDevice : public IUsbDevice {
public:
    explicit CFakeUsbDevice(SFakeUsbHandheld& handheld) : m_handheld(handheld) {}

    std::size_t ControlIn(const SUsbControlSetup& setup, std::span<std::uint8_t> into,
                          std::chrono::milliseconds) override {
        // Noted before the check below, so m_requests also holds the requests that were stalled.
        m_handheld.m_requests.push_back(setup.m_bRequest);
        const auto answer = m_handheld.m_answers.find(setup.m_bRequest);
        if (setup.m_bRequestType != CPalmUsbRequests::kRequestType ||
            answer == m_handheld.m_answers.end()) {
            throw CUsbError("the request stalled");
        }
        // A caller's buffer shorter than the answer gets its beginning, a longer one is filled in
        // part, and the count returned tells how much.
        const std::size_t count = std::min(into.size(), answer->second.size());
        std::copy_n(answer->second.begin(), count, into.begin());
        return count;
    }

    std::size_t BulkIn(std::uint8_t endpoint, std::span<std::uint8_t> into,
                       std::chrono::milliseconds timeout) override {
        Transfer(endpoint, m_handheld.m_bIn);
        return m_handheld.m_pPipes->ReadSome(into, timeout);
    }

    void BulkOut(std::uint8_t endpoint, std::span<const std::uint8_t> bytes,
                 std::chrono::milliseconds) override {
        Transfer(endpoint, m_handheld.m_bOut);
        m_handheld.m_pPipes->Write(bytes);
    }

private:
    void Transfer(std::uint8_t endpoint, std::uint8_t piped) {
        // With 2 set, two transfers in either direction pass and the third throws. A negative
        // count skips both tests, so the handheld stays. A transfer to a wrong endpoint uses up
        // one of the count too.
        if (m_handheld.m_transfersBeforeLeaving == 0) {
            throw CUsbError("the handheld has left the USB bus");
        }
        if (m_handheld.m_transfersBeforeLeaving > 0) {
            --m_handheld.m_transfersBeforeLeaving;
        }
        if (endpoint != piped) {
            throw CUsbError("endpoint " + std::to_string(endpoint) + " has no pipe");
        }
    }

    SFakeUsbHandheld& m_handheld;
};

} // namespace

std::vector<std::uint8_t> ExtConnectionInfo(std::uint8_t port) {
    return {1, 0, 0, 0, 'c', 'n', 'y', 's', port, 0, 0, 0};
}

std::vector<std::uint8_t> OlderConnectionInfo(std::uint8_t port) {
    return {1, 0, 0x02, port};
}

SFakeUsbHandheld FakeHandheldOfForm(EConnectionForm form, IByteStream& pipes) {
    SFakeUsbHandheld handheld;
    handheld.m_pPipes = &pipes;
    if (form == EConnectionForm::NetSync) {
        handheld.m_id = {0x054c, 0x0066, 1, 5}; // a Sony Clié of Palm OS 4.0, as recorded
        handheld.m_answers[CPalmUsbRequests::kExtConnectionInfo] = ExtConnectionInfo(2);
        handheld.m_bIn = 0x82;
        handheld.m_bOut = 0x02;
    } else {
        handheld.m_id = {0x082d, 0x0100, 1, 6}; // Handspring Visor
        handheld.m_answers[CPalmUsbRequests::kConnectionInfo] = OlderConnectionInfo(1);
        handheld.m_answers[CPalmUsbRequests::kBytesAvailable] = {0, 0};
        handheld.m_answers[CPalmUsbRequests::kCloseNotification] = {0, 0};
        handheld.m_bIn = 0x81;
        handheld.m_bOut = 0x01;
    }
    return handheld;
}

std::vector<SUsbDeviceId> CFakeUsbBus::Devices() {
    std::vector<SUsbDeviceId> ids;
    for (const SFakeUsbHandheld* handheld : m_handhelds) {
        // 0 lists the handheld from the start, 1 after the first WaitForArrival.
        if (handheld->m_arrivesAfterWaits <= m_waits) {
            ids.push_back(handheld->m_id);
        }
    }
    return ids;
}

std::unique_ptr<IUsbDevice> CFakeUsbBus::Open(const SUsbDeviceId& id) {
    for (SFakeUsbHandheld* handheld : m_handhelds) {
        if (handheld->m_id != id) {
            continue;
        }
        if (handheld->m_accessDenials != 0) {
            // A positive count falls by one with each refusal, so 2 refuses twice and the third
            // Open succeeds; a negative one is left as it is and refuses for good.
            handheld->m_accessDenials -= handheld->m_accessDenials > 0 ? 1 : 0;
            throw CUsbError("access denied");
        }
        ++handheld->m_opens;
        return std::make_unique<CFakeUsbDevice>(*handheld);
    }
    throw CUsbError("it has left the USB bus");
}

void CFakeUsbBus::WaitForArrival(std::chrono::milliseconds timeout) {
    // Worked out before m_waits goes up, so the wait that brings the device returns at once. With
    // m_arrivesAfterWaits at 2, the first and second waits do not sleep and the third does.
    const bool arrivalDue =
        std::any_of(m_handhelds.begin(), m_handhelds.end(),
                    [&](const SFakeUsbHandheld* h) { return h->m_arrivesAfterWaits > m_waits; });
    ++m_waits;
    if (!arrivalDue) {
        std::this_thread::sleep_for(timeout);
    }
}

std::size_t CRecordingPipes::ReadSome(std::span<std::uint8_t> into,
                                      std::chrono::milliseconds timeout) {
    const auto& chunks = m_recording.m_chunks;
    // Must come before the chunk is indexed below.
    if (m_chunk == chunks.size()) {
        throw CDlpProtocolError("the handheld has left the USB bus");
    }
    if (!chunks[m_chunk].m_bFromHandheld || !m_failure.empty()) {
        // Waiting for the desktop's recorded bytes, which did not come.
        std::this_thread::sleep_for(timeout);
        return 0;
    }
    const std::vector<std::uint8_t>& chunk = chunks[m_chunk].m_bytes;
    // One call gives bytes of a single chunk: a chunk of 10 bytes read into 4 comes as 4, 4 and 2.
    const std::size_t count = std::min(into.size(), chunk.size() - m_offset);
    std::copy_n(chunk.begin() + static_cast<long>(m_offset), count, into.begin());
    m_offset += count;
    if (m_offset == chunk.size()) {
        ++m_chunk;
        m_offset = 0;
    }
    return count;
}

void CRecordingPipes::Write(std::span<const std::uint8_t> bytes) {
    const auto& chunks = m_recording.m_chunks;
    // Compared byte by byte, as one write may span several recorded chunks and one chunk may be
    // written in pieces.
    for (const std::uint8_t byte : bytes) {
        // The first failure sticks: later writes compare nothing and throw the same message again.
        if (!m_failure.empty()) {
            break;
        }
        if (m_chunk == chunks.size() || chunks[m_chunk].m_bFromHandheld) {
            m_failure = "the desktop wrote byte " + std::to_string(m_written) +
                        " where the recording has the handheld speak (chunk " +
                        std::to_string(m_chunk) + ")";
        } else if (chunks[m_chunk].m_bytes[m_offset] != byte) {
            m_failure = "the desktop's byte " + std::to_string(m_written) + " differs (chunk " +
                        std::to_string(m_chunk) + ")";
        } else {
            ++m_written;
            if (++m_offset == chunks[m_chunk].m_bytes.size()) {
                ++m_chunk;
                m_offset = 0;
            }
        }
    }
    if (!m_failure.empty()) {
        throw CDlpProtocolError(m_failure);
    }
}

std::string CRecordingPipes::Failure() const {
    // A chunk played in part still counts as unplayed, since m_chunk moves on with its last byte.
    if (!m_failure.empty() || m_chunk == m_recording.m_chunks.size()) {
        return m_failure;
    }
    return "the session ended at chunk " + std::to_string(m_chunk) + " of " +
           std::to_string(m_recording.m_chunks.size());
}
