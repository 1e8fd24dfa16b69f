#pragma once

#include <cstdint>
#include <string>
#include <vector>

class COVDeskConfig;

struct SStatusPane {
    int nId;
    std::string strText;
    int nWidth; // pixels; the message pane (id 0) stretches and reports 0
};

// A memory pane's usage bar, beside its figures.
struct SUsageBar {
    int nId; // the memory pane's
    int nUsedPercent;
    std::string strToolTip; // "Ram: 15.9 M free of 16.0 M (1% used)"
};

// The status bar's panes for a user and a settings record: the message pane, the user, RAM and,
// by card presence, card 1 and card 2. Pane widths follow their texts, 6 pixels a character.
class CStatusBarPanes {
public:
    static constexpr int kPixelsPerCharacter = 6;

    // Pane ids with their initial texts, as many as the cards present call for.
    static std::vector<SStatusPane> Indicators(const COVDeskConfig& config);
    // The panes with their texts for the user, in the same number as Indicators.
    static std::vector<SStatusPane> Panes(const COVDeskConfig& config, const std::string& userName);
    // The usage bars of RAM and the cards present, in pane order.
    static std::vector<SUsageBar> UsageBars(const COVDeskConfig& config);

    // Kilobytes as megabytes with one digit after the point: 1536 KB is "1.5". The digit is the
    // tenth the remainder makes, so it never reaches 10.
    static std::string FormatMegabytes(std::uint32_t kilobytes);

private:
    static SStatusPane Pane(int id, std::string text);
};
