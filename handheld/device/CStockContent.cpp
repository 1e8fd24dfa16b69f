#include "handheld/device/CStockContent.h"

#include <iterator>

#include "handheld/device/CBitmapFamilyBuilder.h"
#include "handheld/pdb/CPalmDatabaseWriter.h"
#include "palm/BigEndian.h"
#include "palm/FourCharCode.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text, bool terminated = true) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (terminated) {
        bytes.push_back(0);
    }
    return bytes;
}

// Saturated colours of the handheld's 8-bit system palette (red, blue, green, orange, purple,
// teal, yellow, sky blue) and its black.
constexpr std::uint8_t kIconColours[] = {125, 95, 210, 122, 41, 104, 120, 74};
constexpr std::uint8_t kPaletteBlack = 0xFF;

// Whether the point (x, y), relative to the centre and in units of the radius, lies inside the
// shape: a disc, a diamond, a square, a triangle or a ring.
bool InsideShape(unsigned shape, double x, double y) {
    switch (shape) {
    case 0:
        return x * x + y * y <= 1.0;
    case 1:
        return (x < 0 ? -x : x) + (y < 0 ? -y : y) <= 1.0;
    case 2:
        return x >= -0.85 && x <= 0.85 && y >= -0.85 && y <= 0.85;
    case 3:
        return y >= -0.9 && y <= 0.9 && (x < 0 ? -x : x) <= (y + 0.9) * 0.55;
    default: {
        const double d = x * x + y * y;
        return d <= 1.0 && d >= 0.3;
    }
    }
}

// An application's icon: a filled shape with a black outline, the shape and its colour chosen
// by the creator code so that every application looks different. 8-bit members use the system
// palette with 0 (white) transparent; 1-bit members fill the shape with a halftone.
CBitmapMember Icon(std::uint16_t width, std::uint16_t height, std::uint8_t depth,
                   std::uint32_t creator, bool compressed) {
    CBitmapMember member;
    member.m_wWidth = width;
    member.m_wHeight = height;
    member.m_bPixelSize = depth;
    member.m_bCompressed = compressed;
    member.m_bTransparent = depth == 8;
    const std::size_t rowBytes = member.RowBytes();
    member.m_pixels.assign(rowBytes * height, 0);
    const unsigned shape = (creator >> 8) % 5;
    const std::uint8_t colour = kIconColours[creator % std::size(kIconColours)];
    const double radius = (height < width ? height : width) / 2.0 - 0.5;
    const auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height &&
               InsideShape(shape, (x + 0.5 - width / 2.0) / radius,
                           (y + 0.5 - height / 2.0) / radius);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!inside(x, y)) {
                continue;
            }
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (depth == 8) {
                member.m_pixels[y * rowBytes + x] = edge ? kPaletteBlack : colour;
            } else if (edge || (x + y) % 2 == 0) {
                member.m_pixels[y * rowBytes + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return member;
}

std::vector<std::uint8_t> IconFamily(std::uint16_t width, std::uint16_t height,
                                     std::uint32_t creator, bool compressed) {
    CBitmapFamilyBuilder family;
    family.Add(Icon(width, height, 1, creator, false));
    family.Add(Icon(width, height, 8, creator, compressed));
    return family.Build();
}

// The standard category block of a record database's app info: renamed flags, 16 names of 16
// bytes, 16 ids, the last id, padding.
std::vector<std::uint8_t> CategoryAppInfo(const std::vector<std::string>& names) {
    CBigEndianWriter out;
    out.WriteWord(0);
    for (std::size_t i = 0; i < 16; ++i) {
        out.WriteFixedText(i < names.size() ? names[i] : "", 16);
    }
    for (std::uint8_t i = 0; i < 16; ++i) {
        out.WriteByte(i < names.size() ? i : 0);
    }
    out.WriteByte(static_cast<std::uint8_t>(names.size() - 1));
    out.WriteByte(0);
    return out.Take();
}

} // namespace

CPalmDatabase CStockContent::RecordDatabase(const std::string& name, std::uint32_t type,
                                            std::uint32_t creator, std::uint16_t attributes) const {
    CPalmDatabase db;
    db.m_strName = name;
    db.m_wAttributes = attributes;
    db.m_wVersion = 1;
    db.m_dwCreationDate = db.m_dwModificationDate = m_dwDate;
    db.m_dwType = type;
    db.m_dwCreator = creator;
    return db;
}

CPalmDatabase CStockContent::Resources(const std::string& name, std::uint32_t type,
                                       std::uint32_t creator, std::uint16_t attributes) const {
    CPalmDatabase db = RecordDatabase(name, type, creator, attributes | PalmDbAttr::kResource);
    db.m_resources.push_back({PalmCode("tver"), 1000, Bytes("1.0")});
    db.m_resources.push_back({PalmCode("code"), 0, std::vector<std::uint8_t>(24, 0)});
    db.m_resources.push_back({PalmCode("code"), 1, std::vector<std::uint8_t>(512, 0x4E)});
    return db;
}

CPalmDatabase CStockContent::Application(const std::string& name, std::uint32_t creator,
                                         std::uint16_t attributes, bool compressedIcons) const {
    CPalmDatabase app = Resources(name, PalmCode("appl"), creator, attributes);
    app.m_resources.push_back({PalmCode("tAIN"), 1000, Bytes(name)});
    app.m_resources.push_back(
        {PalmCode("tAIB"), 1000, IconFamily(32, 22, creator, compressedIcons)});
    app.m_resources.push_back(
        {PalmCode("tAIB"), 1001, IconFamily(15, 9, creator, compressedIcons)});
    return app;
}

CPalmDatabase CStockContent::MemoDatabase() const {
    CPalmDatabase memos =
        RecordDatabase("MemoDB", PalmCode("DATA"), PalmCode("memo"), PalmDbAttr::kBackup);
    memos.m_appInfo = CategoryAppInfo({"Unfiled", "Business", "Personal"});
    // Memo Pad's own part, as the real MemoDB has it: two reserved words, the sort order and
    // a pad byte.
    memos.m_appInfo.insert(memos.m_appInfo.end(), {0, 0, 0, 0, 1, 0});
    const std::pair<const char*, std::uint8_t> texts[] = {
        {"Shopping\nMilk\nBread\nCoffee", 2},
        {"Meeting notes\nBudget review on Friday", 1},
        {"Books to read\nThe long list", 2},
        {"Phone numbers\nOffice 555-0100", 0},
    };
    for (const auto& [text, category] : texts) {
        memos.AddRecord(Bytes(text), category);
    }
    return memos;
}

CPalmDatabase CStockContent::TextDocument(const std::string& name, const std::string& text) const {
    CPalmDatabase doc =
        RecordDatabase(name, PalmCode("TEXt"), PalmCode("REAd"), PalmDbAttr::kBackup);
    CBigEndianWriter header; // an uncompressed document: version 1, length, record count, 4096
    header.WriteWord(1);
    header.WriteWord(0);
    header.WriteDword(static_cast<std::uint32_t>(text.size()));
    header.WriteWord(1);
    header.WriteWord(4096);
    header.WriteDword(0);
    doc.AddRecord(header.Take(), 0);
    doc.AddRecord(Bytes(text, false), 0);
    return doc;
}

std::vector<CPalmDatabase> CStockContent::Databases() const {
    using namespace PalmDbAttr;
    std::vector<CPalmDatabase> dbs;
    // ROM: read-only applications and system files.
    dbs.push_back(Application("Memo Pad", PalmCode("memo"), kReadOnly, false));
    dbs.push_back(Application("Address", PalmCode("addr"), kReadOnly, false));
    dbs.push_back(Application("Date Book", PalmCode("date"), kReadOnly, true));
    dbs.push_back(Application("Calculator", PalmCode("calc"), kReadOnly, false));
    dbs.push_back(Application("Preferences", PalmCode("pref"), kReadOnly, true));
    dbs.push_back(Resources("System", PalmCode("rsrc"), PalmCode("psys"), kReadOnly));
    dbs.push_back(
        Resources("Net Library", PalmCode("libr"), PalmCode("netl"), kReadOnly | kHidden));
    dbs.push_back(Resources("Date Panel", PalmCode("panl"), PalmCode("dttm"), kReadOnly));
    dbs.push_back(
        Resources("Serial Driver", PalmCode("sdrv"), PalmCode("sers"), kReadOnly | kHidden));
    // RAM applications, the handheld application among them.
    dbs.push_back(Application("Orvane", PalmCode("OVRQ"), kBackup, true));
    dbs.push_back(Application("Sheet Pro", PalmCode("TsH2"), kBackup, false));
    dbs.push_back(Application("Doc Reader", PalmCode("REAd"), kBackup, true));
    dbs.push_back(Application("Puzzle", PalmCode("Pzl1"), kBackup, false));
    // Data.
    dbs.push_back(MemoDatabase());
    dbs.push_back(TextDocument("Field Notes", "Notes taken in the field.\nDay one: rain."));
    dbs.push_back(TextDocument("Travel Guide", "Where to eat and where to sleep."));
    CPalmDatabase report =
        RecordDatabase("Quarterly Report", PalmCode("BDOC"), PalmCode("WrdS"), kBackup);
    report.AddRecord(Bytes("Quarterly figures"), 0);
    dbs.push_back(report);
    CPalmDatabase budget = RecordDatabase("Budget", PalmCode("Dat2"), PalmCode("TsH2"), kBackup);
    budget.AddRecord(Bytes("A1=Rent;B1=800"), 0);
    budget.AddRecord(Bytes("A2=Food;B2=300"), 0);
    dbs.push_back(budget);
    CPalmDatabase expenses =
        RecordDatabase("Expenses", PalmCode("DATA"), PalmCode("Sprd"), kBackup);
    expenses.AddRecord(Bytes("Taxi;12.50"), 0);
    dbs.push_back(expenses);
    CPalmDatabase inventory =
        RecordDatabase("Inventory", PalmCode("DATA"), PalmCode("PmDB"), kBackup);
    inventory.m_appInfo = CategoryAppInfo({"Unfiled", "Tools"});
    inventory.AddRecord(Bytes("Hammer;3"), 1);
    dbs.push_back(inventory);
    // Hidden.
    // Applications' preferences: a resource each, typed by the application's creator, holding
    // the preference's version and its bytes.
    CPalmDatabase saved = RecordDatabase("Saved Preferences", PalmCode("sprf"), PalmCode("psys"),
                                         kHidden | kBackup | kResource);
    std::vector<std::uint8_t> puzzlePrefs = {0, 1};
    puzzlePrefs.resize(18, 1);
    saved.m_resources.push_back({PalmCode("Pzl1"), 0, puzzlePrefs});
    dbs.push_back(saved);
    CPalmDatabase scores =
        RecordDatabase("Puzzle Scores", PalmCode("DATA"), PalmCode("Pzl1"), kHidden);
    scores.AddRecord(Bytes("Anna 120"), 0);
    dbs.push_back(scores);
    return dbs;
}

void CStockContent::Fill(const CHandheldDevice& device) const {
    for (const CPalmDatabase& db : Databases()) {
        // A stock handheld comes without the handheld application.
        if (!device.Settings().m_bStock || db.m_dwCreator != PalmCode("OVRQ")) {
            device.Ram().Save(db);
        }
    }
    const CCardStore* card = device.Card(1);
    if (card == nullptr) {
        return;
    }
    card->Write("/PALM/Launcher/Chess.prc",
                CPalmDatabaseWriter(Application("Chess", PalmCode("ChsG"), 0, true)).Write());
    card->Write("/PALM/Launcher/Atlas.pdb",
                CPalmDatabaseWriter(TextDocument("Atlas", "Maps of the world.")).Write());
    CPalmDatabase dictionary = RecordDatabase("Dictionary", PalmCode("DATA"), PalmCode("THNK"), 0);
    dictionary.AddRecord(Bytes("aardvark"), 0);
    card->Write("/PALM/Launcher/Dictionary.pdb", CPalmDatabaseWriter(dictionary).Write());
    const std::string notes = "Card notes\n";
    card->Write("/PALM/Launcher/Notes.txt",
                {reinterpret_cast<const std::uint8_t*>(notes.data()), notes.size()});
}
