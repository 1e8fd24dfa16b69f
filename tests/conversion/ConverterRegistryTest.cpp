// The converter registry against real plug-in libraries: copies of the test plug-in.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/conversion/IConvertWaitBox.h"
#include "palm/FourCharCode.h"
#include "platform/registry/CRegistryKey.h"
#include "tests/support/ConversionFixture.h"

namespace {

using Names = std::vector<std::string>;

// Reads the stored association straight from the registry, past the converter registry, so a test
// sees what was really saved. A missing key and a key without the value both give "(none)".
std::string AssocValue(const std::string& extension) {
    CRegistryKey key;
    std::string value;
    if (key.Open("Software\\Orvane\\Assoc\\" + extension) != ERegResult::Success ||
        key.ReadString("Converter", value) != ERegResult::Success) {
        return "(none)";
    }
    return value;
}

// Lists the associations as "extension=plug-in" in the registry's current order, so comparing the
// list also checks the sorting.
Names Associations(const CConverterRegistry& registry) {
    Names pairs;
    for (std::size_t i = 0; i < registry.AssociationCount(); ++i) {
        const CExtensionAssoc* association = registry.AssociationAt(i);
        pairs.push_back(association->m_strExtension + "=" + association->m_pPlugin->RegistryName());
    }
    return pairs;
}

class ConverterRegistryTest : public CConversionFixture {};

TEST_F(ConverterRegistryTest, LoadsInKeyOrderQueriesInOrderAndSortsByInstalled) {
    // Beta is registered first and reports its converter as not installed, so neither registration
    // order nor a load failure can explain where it ends up.
    AddPlugin("Beta", {{"Installed", 0u}, {"ModuleInfo", "Beta Converter"}});
    AddPlugin("alpha", {{"Extensions", "doc,txt"},
                        {"Creators", "DTGP,DTGP"},
                        {"Types", "RCH1,RCH2"},
                        {"ExpInstall", 1u},
                        {"VendorMessage", "Buy it."}});
    const CConverterRegistry registry;

    ASSERT_EQ(registry.InstalledCount(), 1u);
    ASSERT_EQ(registry.NotInstalledCount(), 1u);
    // An index past the end gives null, so callers can probe without checking the count first.
    EXPECT_EQ(registry.InstalledAt(1), nullptr);
    const CConverterPlugin& alpha = *registry.InstalledAt(0);
    EXPECT_EQ(alpha.RegistryName(), "alpha");
    EXPECT_EQ(alpha.ModuleInfo(), "Test Converter");
    EXPECT_EQ(alpha.VendorMessage(), "Buy it.");
    EXPECT_EQ(alpha.ExpInstallFlag(), 1);
    EXPECT_EQ(alpha.Extensions(), (Names{"doc", "txt"}));
    // Creators and types belong to the extensions by position and letter case does not matter: txt
    // is the second extension, so its type is the second one, RCH2. An unknown extension gives 0.
    EXPECT_EQ(alpha.CreatorFor("TXT"), PalmCode("DTGP"));
    EXPECT_EQ(alpha.TypeFor("txt"), PalmCode("RCH2"));
    EXPECT_EQ(alpha.TypeFor("xls"), 0u);
    EXPECT_EQ(registry.NotInstalledAt(0)->ModuleInfo(), "Beta Converter");

    // The plug-in writes down each entry point it is asked for. Whether it is installed comes
    // last, after everything else is known.
    const Names order{"OV_GetModuleInfo", "OV_IsExpInstallSupported", "OV_GetExtensions",
                      "OV_GetVendorPurchaseMessage", "OV_IsModuleInstalled"};
    EXPECT_EQ(Calls("alpha"), order);
    // A plug-in without its outside converter is loaded and queried all the same.
    EXPECT_EQ(Calls("Beta"), order);
    EXPECT_TRUE(Messages().empty());

    EXPECT_EQ(registry.FindByCreator(PalmCode("DTGP")), &alpha);
    EXPECT_EQ(registry.FindByCreator(PalmCode("TstC")), nullptr); // Beta is not installed
    // Only this lookup covers plug-ins whose converter is missing; the search by creator above
    // passes over them.
    EXPECT_EQ(registry.FindUninstalledFor("TST"), registry.NotInstalledAt(0));
    EXPECT_EQ(registry.FindByExtension("Doc"), &alpha);
}

TEST_F(ConverterRegistryTest, LibrariesThatFailAreLeftOutAndTheNextOneLoads) {
    // Two different failures: this file cannot be loaded as a library at all, while the one under
    // B loads but lacks the functions. Each gives its own message, in key order, and C is still
    // reached.
    const std::string notALibrary = m_home.Path() + "/notes.so";
    std::ofstream(notALibrary) << "not a library\n";
    RegisterPath("A", notALibrary);
    RegisterPath("B", ORVANE_OVTESTCONDUIT_PATH); // a module without the converter entry points
    AddPlugin("C");
    const CConverterRegistry registry;

    EXPECT_EQ(Messages(), (Names{"Failed load library of Plug-In " + notALibrary,
                                 "Failed to get function pts for Plug-In " +
                                     std::string(ORVANE_OVTESTCONDUIT_PATH) + ", could not load"}));
    ASSERT_EQ(registry.InstalledCount(), 1u);
    EXPECT_EQ(registry.InstalledAt(0)->RegistryName(), "C");
    EXPECT_EQ(registry.NotInstalledCount(), 0u);
}

TEST_F(ConverterRegistryTest, TablesOutOfRangeLeaveThePluginOut) {
    // The first two tables have a list whose length differs from that of the extensions: one
    // creator for two, three types for two. The others hold an extension that is empty or contains
    // a dot, a slash or a backslash, which would not work as a plain file extension or as a single
    // key name.
    const std::vector<std::vector<Setting>> tables{
        {{"Extensions", "doc,txt"}, {"Creators", "DTGP"}},
        {{"Extensions", "doc,txt"}, {"Types", "RCH1,RCH1,RCH1"}},
        {{"Extensions", "doc,,txt"}},
        {{"Extensions", "tar.gz"}},
        {{"Extensions", "a/b"}},
        {{"Extensions", "a\\b"}},
    };
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const std::string name = "Bad" + std::to_string(i);
        const std::string path = AddPlugin(name, tables[i]);
        const CConverterRegistry registry;
        EXPECT_EQ(registry.InstalledCount(), 0u) << name;
        // Messages pile up over the passes, so only the latest is compared.
        EXPECT_EQ(Messages().back(), "Failed load library of Plug-In " + path) << name;
        // Nothing more is asked of a plug-in once its table is out of range.
        EXPECT_EQ(Calls(name).back(), "OV_GetExtensions") << name;
        // Without this the next pass would load the rejected plug-in again alongside its own.
        CRegistryKey().DeleteKey("Software\\Orvane\\Converters\\" + name);
    }
}

TEST_F(ConverterRegistryTest, TheFirstPluginGetsASharedExtensionAndAssociationsPersist) {
    // Lists doc twice, which must give one association, and shares it with Second, whose DOC
    // differs only in letter case. First wins because its key comes first, although its module
    // name sorts last.
    AddPlugin("First", {{"Extensions", "doc,doc,txt"}, {"ModuleInfo", "Zeta"}});
    AddPlugin("Second", {{"Extensions", "DOC,xls"}, {"ModuleInfo", "Alpha"}});
    {
        CConverterRegistry registry;
        EXPECT_EQ(Associations(registry), (Names{"doc=First", "txt=First", "xls=Second"}));
        EXPECT_EQ(registry.FindByExtension("DOC")->RegistryName(), "First");
        // The registry object is still alive here, so defaults are written when they are computed,
        // not only at the end.
        EXPECT_EQ(AssocValue("doc"), "First");
        // Changes the association in place, as a user's choice would; the registry stores it when
        // it is destroyed.
        registry.AssociationAt(0)->m_pPlugin = registry.InstalledAt(1);
    } // saved here
    EXPECT_EQ(AssocValue("doc"), "Second");

    // A hand-written key in other letters names no plug-in: no association, no default while
    // the key exists, and the next save removes it.
    CRegistryKey key;
    ASSERT_EQ(key.Create("Software\\Orvane\\Assoc\\txt"), ERegResult::Success);
    ASSERT_EQ(key.WriteString("Converter", "first"), ERegResult::Success);
    {
        const CConverterRegistry registry;
        // The choice made above is read back: doc stays with Second although First also offers it.
        EXPECT_EQ(Associations(registry), (Names{"doc=Second", "xls=Second"}));
        EXPECT_EQ(registry.FindByExtension("txt"), nullptr);
    }
    EXPECT_EQ(AssocValue("txt"), "(none)");

    // A read-only view computes the same defaults and writes nothing.
    ASSERT_EQ(key.DeleteKey("Software\\Orvane\\Assoc"), ERegResult::Success);
    {
        // Deleting the whole key also dropped the stored choice for doc, so the default applies
        // again and First gets it back.
        const CConverterRegistry registry(nullptr, EAssocPersistence::ReadOnly);
        EXPECT_EQ(Associations(registry), (Names{"doc=First", "txt=First", "xls=Second"}));
    }
    EXPECT_FALSE(key.KeyExists("Software\\Orvane\\Assoc"));
}

// The first argument gives the direction, 1 for ascending, and the second the column, 0 for the
// extension and 1 for the module name.
TEST_F(ConverterRegistryTest, SortAssociationsByEitherColumnBothWays) {
    AddPlugin("P1", {{"Extensions", "b,c"}, {"ModuleInfo", "Zulu"}});
    AddPlugin("P2", {{"Extensions", "a"}, {"ModuleInfo", "alpha"}});
    CConverterRegistry registry(nullptr, EAssocPersistence::ReadOnly);
    registry.SortAssociations(1, 0);
    EXPECT_EQ(Associations(registry), (Names{"a=P2", "b=P1", "c=P1"}));
    registry.SortAssociations(0, 0);
    EXPECT_EQ(Associations(registry), (Names{"c=P1", "b=P1", "a=P2"}));
    registry.SortAssociations(1, 1);
    // Sorted by module name, alpha comes before Zulu, which holds only when letter case is
    // ignored: by character code the capital Z would be first. Only the front is checked, since b
    // and c share a plug-in and their order is not fixed by this column.
    EXPECT_EQ(Associations(registry).front(), "a=P2");
}

TEST_F(ConverterRegistryTest, InstallConverterReloadsEverythingWithNewDefaults) {
    AddPlugin("Later", {{"Installed", 0u}, {"Extensions", "doc,qwd"}, {"SpecialResult", 1u}});
    AddPlugin("Declines", {{"Installed", 0u}, {"Extensions", "xls"}});
    AddPlugin("Now", {{"Extensions", "doc"}});
    CConverterRegistry registry;
    ASSERT_EQ(registry.NotInstalledCount(), 2u);
    // Key order: Declines, then Later.
    EXPECT_EQ(registry.InstallConverter(*registry.NotInstalledAt(0)), 0);
    EXPECT_EQ(registry.NotInstalledCount(), 2u);

    // After a successful installation the lists are rebuilt in key order, so Later comes before
    // Now instead of being added at the end. Indexes taken before the call no longer apply.
    EXPECT_EQ(registry.InstallConverter(*registry.NotInstalledAt(1)), 1);
    ASSERT_EQ(registry.InstalledCount(), 2u);
    EXPECT_EQ(registry.InstalledAt(0)->RegistryName(), "Later");
    EXPECT_EQ(registry.NotInstalledCount(), 1u);
    // "doc" had its key already; "qwd" gets its default now.
    EXPECT_EQ(Associations(registry), (Names{"doc=Now", "qwd=Later"}));
    // The reload asks the plug-in again instead of assuming that the installation worked.
    EXPECT_EQ(Calls("Later").back(), "OV_IsModuleInstalled");
}

// Records when the box opens and closes, with what the plug-in had been asked by then.
class CRecordingWaitBox : public IConvertWaitBox {
public:
    // The function is called anew at each event, so the counts show how far the plug-in had got
    // when the box opened and when it closed.
    explicit CRecordingWaitBox(std::function<std::size_t()> calls) : m_calls(std::move(calls)) {}
    void Open(const std::string& fileName, const std::string& converter) override {
        m_events.push_back("open " + fileName + " / " + converter + " after " +
                           std::to_string(m_calls()));
    }
    void Close() override { m_events.push_back("close after " + std::to_string(m_calls())); }
    Names m_events;

private:
    std::function<std::size_t()> m_calls;
};

TEST_F(ConverterRegistryTest, RunConversionShowsTheWaitBoxAroundTheCall) {
    struct Case {
        std::uint32_t expInstall;
        const char* expectedDestination;
    };
    // The requested destination is 2 in both cases, but it reaches the plug-in only if that
    // reports ExpInstall support; otherwise 0 is passed.
    for (const Case& test : {Case{0, "0"}, Case{1, "2"}}) {
        // Each case its own library: a loaded one is never written over.
        const std::string name = "Conv" + std::to_string(test.expInstall);
        AddPlugin(
            name,
            {{"ExpInstall", test.expInstall}, {"InstalledName", "Report"}, {"ConvertResult", 7u}});
        // Declared before the registry, which keeps a pointer to it, so the box is destroyed after
        // the registry.
        CRecordingWaitBox box([&] { return Calls(name).size(); });
        CConverterRegistry registry(&box);
        // Loading has already made calls, so the events are measured from this count.
        const std::size_t before = Calls(name).size();
        std::string installedName;
        EXPECT_EQ(registry.InstalledAt(0)->RunConversion("/home/u/Report.final.doc", "Jane", 2,
                                                         installedName),
                  7);
        EXPECT_EQ(installedName, "Report");
        EXPECT_EQ(Calls(name).back(), std::string("OV_ConvertFile\t/home/u/Report.final.doc\t"
                                                  "Jane\t") +
                                          test.expectedDestination + "\t");
        // The box gets the file name without its folder, but with every dot kept, and the module
        // name. One more call between open and close means that the box surrounds the conversion
        // and nothing else.
        EXPECT_EQ(box.m_events,
                  (Names{"open Report.final.doc / Test Converter after " + std::to_string(before),
                         "close after " + std::to_string(before + 1)}));
        // Leaves only the next case's plug-in registered, so that InstalledAt(0) refers to it.
        CRegistryKey().DeleteKey("Software\\Orvane\\Converters\\" + name);
    }
}

} // namespace
