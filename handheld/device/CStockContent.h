#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "handheld/device/CHandheldDevice.h"
#include "handheld/pdb/CPalmDatabase.h"

// The databases and card files a new handheld comes with, all made here: ROM applications and
// system files (read-only), RAM applications with their icons ('tAIB' 1000 large, 1001 small,
// bitmap families with 1-bit and 8-bit members, some scan-line compressed), the memo database,
// documents, spreadsheets and databases of the kinds the desktop sorts into categories, hidden
// databases, and on card 1 a few files in /PALM/Launcher/.
class CStockContent {
public:
    explicit CStockContent(std::uint32_t date) : m_dwDate(date) {}

    // Saves every stock database into RAM (on a stock device, all but the handheld
    // application) and the card files onto card 1 (when inserted).
    // Throws CPalmFileError.
    void Fill(const CHandheldDevice& device) const;

    std::vector<CPalmDatabase> Databases() const;
    // An application with name, version, code and icon resources; the icon shapes follow
    // from the creator code.
    CPalmDatabase Application(const std::string& name, std::uint32_t creator,
                              std::uint16_t attributes, bool compressedIcons) const;

private:
    CPalmDatabase RecordDatabase(const std::string& name, std::uint32_t type, std::uint32_t creator,
                                 std::uint16_t attributes) const;
    CPalmDatabase Resources(const std::string& name, std::uint32_t type, std::uint32_t creator,
                            std::uint16_t attributes) const;
    CPalmDatabase MemoDatabase() const;
    CPalmDatabase TextDocument(const std::string& name, const std::string& text) const;

    std::uint32_t m_dwDate;
};
