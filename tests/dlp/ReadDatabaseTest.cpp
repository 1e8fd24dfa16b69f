// CDlpSession::ReadDatabase against the simulated handheld's DLP server, called directly: what
// it asks for and what it reads.
#include <gtest/gtest.h>
#include <map>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/dlpserver/CDeviceDlpServer.h"
#include "hotsync/dlp/CDlpSession.h"
#include "hotsync/dlp/DlpCalls.h"
#include "hotsync/dlp/DlpMessage.h"
#include "tests/support/TempDir.h"

namespace {

// Each request answered at once by the server, in this thread; the calls counted by command.
class CDirectTransport : public ITransport {
public:
    explicit CDirectTransport(CDeviceDlpServer& server) : m_server(server) {}

    void Open() override {}
    void Send(std::span<const std::uint8_t> message) override {
        const SDlpRequest request = SDlpRequest::Decode(message);
        ++m_calls[request.m_bCommand];
        m_answer = m_server.Answer(request).Encode();
    }
    std::vector<std::uint8_t> Receive() override { return m_answer; }

    std::map<std::uint8_t, int> m_calls;

private:
    CDeviceDlpServer& m_server;
    std::vector<std::uint8_t> m_answer;
};

struct SBlocksCase {
    const char* m_what;
    bool m_bResources;
    std::size_t m_appInfo;
    std::size_t m_sortInfo;
};

// A block the handheld's sizes say is absent is not asked for; one that is there is read, in a
// resource database too.
TEST(ReadDatabaseTest, AsksForTheBlocksADatabaseHasAndNoOthers) {
    const SBlocksCase cases[] = {
        {"records, no blocks", false, 0, 0},     {"records, app block", false, 40, 0},
        {"records, both blocks", false, 40, 12}, {"resources, no blocks", true, 0, 0},
        {"resources, app block", true, 30, 0},
    };
    for (const SBlocksCase& c : cases) {
        const CTempDir dir;
        const CHandheldDevice device = CHandheldDevice::Create(dir.File("palm"), {});
        CPalmDatabase db;
        db.m_strName = c.m_what;
        db.m_dwType = 0x44415441;
        db.m_appInfo.assign(c.m_appInfo, 0x11);
        db.m_sortInfo.assign(c.m_sortInfo, 0x22);
        if (c.m_bResources) {
            db.m_wAttributes = PalmDbAttr::kResource;
            db.m_resources.push_back({0x636f6465, 1, {1, 2, 3}});
        } else {
            db.AddRecord({4, 5, 6}, 0);
        }
        device.Ram().Save(db);

        CDeviceDlpServer server(device);
        CDirectTransport transport(server);
        CDlpSession session(transport);
        const CPalmDatabase read =
            session.ReadDatabase(session.ListDatabases(DlpListFlags::kRam).at(0));
        EXPECT_EQ(read.m_appInfo, db.m_appInfo) << c.m_what;
        EXPECT_EQ(read.m_sortInfo, db.m_sortInfo) << c.m_what;
        EXPECT_EQ(read.EntryCount(), 1u) << c.m_what;
        EXPECT_EQ(transport.m_calls[DlpCommand::kReadAppBlock], c.m_appInfo != 0 ? 1 : 0)
            << c.m_what;
        EXPECT_EQ(transport.m_calls[DlpCommand::kReadSortBlock], c.m_sortInfo != 0 ? 1 : 0)
            << c.m_what;
    }
}

} // namespace
