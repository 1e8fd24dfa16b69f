#include "tests/e2e/CountedHandheld.h"

#include <thread>

#include "handheld/dlpserver/CSimulatedHandheld.h"
#include "handheld/link/CCountingTransport.h"
#include "handheld/pdb/CPalmDatabase.h"
#include "hotsync/dlp/CDlpProtocolError.h"
#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/HandheldSideTransport.h"
#include "palm/FourCharCode.h"

namespace {

using namespace std::chrono_literals;

int CallDesktop(std::uint16_t port) {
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

} // namespace

CCountedHandheld::CCountedHandheld(std::string deviceFolder, std::uint16_t desktopPort,
                                   EConnectionForm form)
    : m_served(
          std::async(std::launch::async, [folder = std::move(deviceFolder), desktopPort, form] {
              CSimulatedHandheld handheld(CHandheldDevice::Open(folder));
              CSocketStream stream(CallDesktop(desktopPort));
              const std::unique_ptr<ITransport> transport =
                  MakeHandheldSideTransport(form, stream, 30s);
              CCountingTransport counted(*transport);
              counted.Open();
              handheld.Server().Serve(counted);
              return counted.MessagesReceived();
          })) {}

std::uint64_t CCountedHandheld::Requests() {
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
            db.AddRecord(std::vector<std::uint8_t>(recordSize, static_cast<std::uint8_t>(r)), 0);
        }
        device.Ram().Save(db);
    }
}
