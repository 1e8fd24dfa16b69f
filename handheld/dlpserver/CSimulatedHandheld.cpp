#include "handheld/dlpserver/CSimulatedHandheld.h"

#include <utility>

#include "handheld/app/CHandheldAppServer.h"
#include "palm/CPalmFileError.h"

CSimulatedHandheld::CSimulatedHandheld(CHandheldDevice device)
    : m_device(std::move(device)), m_server(m_device), m_transport(m_server) {
    m_device.HoldForHotSync();
}

std::vector<std::string> CSimulatedHandheld::Problems() {
    std::vector<std::string> failures = m_server.WriteFailures();
    try {
        m_device.FlushWrites(); // what the session wrote reaches the disk
    } catch (const CPalmFileError& error) {
        failures.emplace_back(error.what());
    }
    std::vector<std::string> problems;
    for (const std::string& failure : failures) {
        problems.push_back("the simulated handheld could not write " + failure);
    }
    if (std::optional<std::string> full =
            CHandheldAppServer::LeftOutProblem(m_server.LeftOutOfCatalog())) {
        problems.push_back(std::move(*full));
    }
    return problems;
}
