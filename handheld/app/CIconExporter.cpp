#include "handheld/app/CIconExporter.h"

#include <cctype>
#include <cstdio>

#include "handheld-interface/CIconTempRecord.h"
#include "handheld/app/AppDatabases.h"
#include "handheld/app/CAppResult.h"
#include "handheld/app/CFileScanner.h"
#include "handheld/pdb/CPalmDatabaseReader.h"
#include "palm/CPalmFileError.h"

std::string CIconExporter::IconNameFor(std::uint32_t creator) {
    const std::string text = PalmCodeText(creator);
    bool plain = true;
    for (char c : text) {
        plain = plain && std::isalnum(static_cast<unsigned char>(c)) != 0;
    }
    if (plain) {
        return text;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", creator);
    return hex;
}

std::optional<CPalmDatabase> CIconExporter::FindApplication(std::uint32_t creator) const {
    for (const CRamDatabaseInfo& info : m_device.Ram().List()) {
        if (info.m_dwType == OrvaneApp::kType && info.m_dwCreator == creator) {
            return m_device.Ram().Load(info.m_strName);
        }
    }
    for (std::uint16_t slot = 1; slot <= IHandheldStores::kSlotCount; ++slot) {
        const ICardFiles* card = m_device.Card(slot);
        for (const CCardFile& file : card ? card->List() : std::vector<CCardFile>{}) {
            const COrvaneRecord described = CFileScanner::Describe(file, *card);
            if (described.m_dwType == OrvaneApp::kType && described.m_dwCreator == creator) {
                try {
                    return CPalmDatabaseReader(card->Read(file.m_strCardPath), file.m_strCardPath)
                        .Read();
                } catch (const CPalmFileError&) {
                }
            }
        }
    }
    return std::nullopt;
}

void CIconExporter::Export(std::uint32_t creator, CPalmDatabase& temp) const {
    const std::optional<CPalmDatabase> app = FindApplication(creator);
    if (!app) {
        throw CAppRefusal(AppResultCode::kNotFound,
                          "no application with creator " + PalmCodeText(creator));
    }
    bool found = false;
    for (const auto& [id, size] : {std::pair{kLargeIconId, CIconTempRecord::kLarge},
                                   std::pair{kSmallIconId, CIconTempRecord::kSmall}}) {
        const CPalmResource* icon = app->FindResource(PalmCode("tAIB"), id);
        if (icon == nullptr) {
            continue;
        }
        CIconTempRecord record{creator, size, IconNameFor(creator), icon->m_data};
        temp.AddRecord(record.Pack(), PalmRecAttr::kDirty);
        found = true;
    }
    if (!found) {
        throw CAppRefusal(AppResultCode::kNotFound, app->m_strName + " has no icon");
    }
}
