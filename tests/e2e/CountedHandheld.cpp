/*
 * Plays the handheld's side of a sync on a second thread, so that a test can run the desktop's
 * side in its own, and tallies the requests that arrive. The session task owns the device, the
 * socket, the transport and the counter, and shares none of them with the calling thread; the
 * tally leaves it only as the result of the future that Requests waits on.
 */
#include "tests/e2e/CountedHandheld.h"

#include <thread>

#include "handheld/dlpserver/CSimulatedHandheld.h"
#include "handheld/pdb/CPalmDatabase.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/HandheldSideTransport.h"
#include "palm/FourCharCode.h"

namespace {

using namespace std::chrono_literals;

int CallDesktop(std::uint16_t port) {
    // The deadline is looked at only after a failed attempt, so a last attempt begun at 29 s may
    // still use its own 5 s before the error goes to the caller.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (;;) {
        try {
            return CSocketStream::Connect("127.0.0.1", port, 5s);
        } catch (const CDlpProtocolError&) {
            if (std::chrono::steady_clock::now() >= deadline) {
                throw;
            }
        }
        std::this_thread::sleep_for(5ms);
    }
}

// Passes everything on and counts each request by its command (a request's first byte).
class CCommandCounter : public ITransport {
public:
    explicit CCommandCounter(ITransport& inner) : m_inner(inner) {}

    void Open() override { m_inner.Open(); }
    void Send(std::span<const std::uint8_t> message) override { m_inner.Send(message); }
    std::vector<std::uint8_t> Receive() override {
        std::vector<std::uint8_t> request = m_inner.Receive();
        // An empty message has no first byte to index by; it is passed on uncounted.
        if (!request.empty()) {
            ++m_counts.byCommand[request[0]];
        }
        return request;
    }
    void Close() override { m_inner.Close(); }

    const SRequestCounts& Counts() const { return m_counts; }

private:
    ITransport& m_inner;
    SRequestCounts m_counts;
};

} // namespace

std::uint64_t SRequestCounts::Total() const {
    std::uint64_t total = 0;
    for (const std::uint64_t count : byCommand) {
        total += count;
    }
    return total;
}

// The launch policy matters: a deferred task would not call the desktop until Requests is called.
// Destroying the object also waits, because a future from std::async blocks until its task has
// ended.
CCountedHandheld::CCountedHandheld(std::string deviceFolder, std::uint16_t desktopPort,
                                   EConnectionForm form)
    : m_served(
          std::async(std::launch::async, [folder = std::move(deviceFolder), desktopPort, form] {
              CSimulatedHandheld handheld(CHandheldDevice::Open(folder));
              CSocketStream stream(CallDesktop(desktopPort));
              const std::unique_ptr<ITransport> transport =
                  MakeHandheldSideTransport(form, stream, 30s);
              CCommandCounter counted(*transport);
              counted.Open();
              handheld.Server().Serve(counted);
              return counted.Counts();
          })) {}

SRequestCounts CCountedHandheld::Requests() {
    // The future gives its result up once, so call this a single time per object.
    return m_served.get();
}

std::uint16_t FreeLoopbackPort() {
    return CListeningSocket("127.0.0.1", 0).Port();
}

void AddRecordDatabases(const std::string& deviceFolder, int count, int records,
                        std::size_t recordSize) {
    CHandheldDevice device = CHandheldDevice::Open(deviceFolder);
    device.HoldForHotSync();
    for (int i = 0; i < count; ++i) {
        CPalmDatabase db;
        db.m_strName = "Counted " + std::to_string(i);
        db.m_dwType = PalmCode("DATA");
        db.m_dwCreator = PalmCode("CnTd");
        db.m_appInfo.assign(64, 0x11);
        for (int r = 0; r < records; ++r) {
            // Each record is filled with its own index modulo 256: record 1 holds 0x01 bytes,
            // record 256 holds zeros again.
            db.AddRecord(std::vector<std::uint8_t>(recordSize, static_cast<std::uint8_t>(r)), 0);
        }
        device.Ram().Save(db);
    }
}
