#include "desktop/frame/CStatusBarPanes.h"

#include "catalog/COVDeskConfig.h"
#include "catalog/CardKind.h"
#include "catalog/FreeSpace.h"
#include "desktop/frame/FrameResourceIds.h"

namespace {

std::string MemoryText(const std::string& label, std::uint32_t freeKb, std::uint32_t totalKb) {
    return label + ": " + CStatusBarPanes::FormatMegabytes(freeKb) + "/" +
           CStatusBarPanes::FormatMegabytes(totalKb) + " M";
}

bool HasCard1(const COVDeskConfig& config) {
    return IsCardPresent(config.m_wCard1Kind);
}

bool HasCard2(const COVDeskConfig& config) {
    return HasCard1(config) && IsCardPresent(config.m_wCard2Kind);
}

} // namespace

SStatusPane CStatusBarPanes::Pane(int id, std::string text) {
    const int width = static_cast<int>(text.size()) * kPixelsPerCharacter;
    return {id, std::move(text), width};
}

std::vector<SStatusPane> CStatusBarPanes::Indicators(const COVDeskConfig& config) {
    std::vector<SStatusPane> panes{{ID_PANE_MESSAGE, "", 0},
                                   Pane(ID_PANE_USER, "Some status text to put here"),
                                   Pane(ID_PANE_RAM, "Ram Info")};
    if (HasCard1(config)) {
        panes.push_back(Pane(ID_PANE_CARD1, "Card 1 Info"));
    }
    if (HasCard2(config)) {
        panes.push_back(Pane(ID_PANE_CARD2, "Card 2 Info"));
    }
    return panes;
}

std::vector<SStatusPane> CStatusBarPanes::Panes(const COVDeskConfig& config,
                                                const std::string& userName) {
    std::vector<SStatusPane> panes{
        {ID_PANE_MESSAGE, "", 0},
        Pane(ID_PANE_USER, "Current User: " + userName),
        Pane(ID_PANE_RAM, MemoryText("Ram", config.m_dwRamFree, config.m_dwRamTotal))};
    if (HasCard1(config)) {
        panes.push_back(Pane(ID_PANE_CARD1, MemoryText(config.m_strCard1Name, config.m_dwCard1Free,
                                                       config.m_dwCard1Total)));
    }
    if (HasCard2(config)) {
        panes.push_back(Pane(ID_PANE_CARD2, MemoryText(config.m_strCard2Name, config.m_dwCard2Free,
                                                       config.m_dwCard2Total)));
    }
    return panes;
}

std::vector<SUsageBar> CStatusBarPanes::UsageBars(const COVDeskConfig& config) {
    const auto bar = [](int id, const std::string& label, std::uint32_t freeKb,
                        std::uint32_t totalKb) {
        const int used = UsedPercent(freeKb, totalKb);
        return SUsageBar{id, used,
                         label + ": " + FormatMegabytes(freeKb) + " M free of " +
                             FormatMegabytes(totalKb) + " M (" + std::to_string(used) + "% used)"};
    };
    std::vector<SUsageBar> bars{bar(ID_PANE_RAM, "Ram", config.m_dwRamFree, config.m_dwRamTotal)};
    if (HasCard1(config)) {
        bars.push_back(
            bar(ID_PANE_CARD1, config.m_strCard1Name, config.m_dwCard1Free, config.m_dwCard1Total));
    }
    if (HasCard2(config)) {
        bars.push_back(
            bar(ID_PANE_CARD2, config.m_strCard2Name, config.m_dwCard2Free, config.m_dwCard2Total));
    }
    return bars;
}

std::string CStatusBarPanes::FormatMegabytes(std::uint32_t kilobytes) {
    const std::uint32_t tenths = (kilobytes % 1024) * 10 / 1024;
    return std::to_string(kilobytes / 1024) + "." + std::to_string(tenths);
}
