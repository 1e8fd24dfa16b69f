// The converter registry against real plug-in libraries: copies of the test plug-in.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/conversion/IConvertWaitBox.h"
#include "palm/FourCharCode.h"
#include "platform/registry/CRegistryFile.h"
#include "platform/registry/CRegistryKey.h"
#include "tests/support/ConversionFixture.h"

namespace {

using Names = std::vector<std::string>;

// Reads the registry directly, so it sees what has been saved and not what a CConverterRegistry
// holds in memory. A missing key and a missing value both give "(none)".
std::string AssocValue(const std::string& extension) {
    CRegistryKey key;
    std::string value;
    if (key.Open("Software\\Orvane\\Assoc\\" + extension) != ERegResult::Success ||
        key.ReadString("Converter", value) != ERegResult::Success) {
        return "(none)";
    }
    return value;
}

// Keeps the registry's own order, so the expected lists check sorting as well as content. Each
// association is expected to have a plug-in, since the pointer is followed without a check.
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
    AddPlugin("Beta", {{"Installed", 0u}, {"ModuleInfo", "Beta Converter"}});
    AddPlugin("alpha", {{"Extensions", "doc,txt"},
                        {"Creators", "DTGP,DTGP"},
                        {"Types", "RCH1,RCH2"},
                        {"ExpInstall", 1u},
                        {"VendorMessage", "Buy it."}});
    const CConverterRegistry registry;

    ASSERT_EQ(registry.InstalledCount(), 1u);
    ASSERT_EQ(registry.NotInstalledCount(), 1u);
    // Only index 0 is filled; an index past the end gives null.
    EXPECT_EQ(registry.InstalledAt(1), nullptr);
    const CConverterPlugin& alpha = *registry.InstalledAt(0);
    EXPECT_EQ(alpha.RegistryName(), "alpha");
    EXPECT_EQ(alpha.ModuleInfo(), "Test Converter");
    EXPECT_EQ(alpha.VendorMessage(), "Buy it.");
    EXPECT_EQ(alpha.ExpInstallFlag(), 1);
    EXPECT_EQ(alpha.Extensions(), (Names{"doc", "txt"}));
    // Lookup ignores case. The three lists run in parallel, so "txt", second in Extensions, takes
    // the second creator and the second type, RCH2. An extension that is not in the table gives 0.
    EXPECT_EQ(alpha.CreatorFor("TXT"), PalmCode("DTGP"));
    EXPECT_EQ(alpha.TypeFor("txt"), PalmCode("RCH2"));
    EXPECT_EQ(alpha.TypeFor("xls"), 0u);
    EXPECT_EQ(registry.NotInstalledAt(0)->ModuleInfo(), "Beta Converter");

    // The order of the queries is part of the check: the installed state is asked last, after the
    // extension table has been read.
    const Names order{"OV_GetModuleInfo", "OV_IsExpInstallSupported", "OV_GetExtensions",
                      "OV_GetVendorPurchaseMessage", "OV_IsModuleInstalled"};
    EXPECT_EQ(Calls("alpha"), order);
    // A plug-in without its outside converter is loaded and queried all the same.
    EXPECT_EQ(Calls("Beta"), order);
    EXPECT_TRUE(Messages().empty());

    EXPECT_EQ(registry.FindByCreator(PalmCode("DTGP")), &alpha);
    EXPECT_EQ(registry.FindByCreator(PalmCode("TstC")), nullptr); // Beta is not installed
    // This lookup searches the plug-ins that are not installed, which the lookup by creator above
    // passes over.
    EXPECT_EQ(registry.FindUninstalledFor("TST"), registry.NotInstalledAt(0));
    EXPECT_EQ(registry.FindByExtension("Doc"), &alpha);
}

// The queries run once per change: the next registry uses the kept answers and asks nothing,
// until the module's file or the settings it may read change.
TEST_F(ConverterRegistryTest, KeptAnswersServeUntilTheModuleOrItsSettingsChange) {
    const std::string library = AddPlugin("Kept", {{"Extensions", "doc"}});
    // Builds and destroys a registry on each call, so answers that are reused must have been kept
    // outside the object. The count is checked before InstalledAt(0) is followed, as that would be
    // null for an empty list.
    const auto load = [] {
        const CConverterRegistry registry; // writes the default association of "doc"
        EXPECT_EQ(registry.InstalledCount(), 1u);
        return registry.InstalledCount() == 1 ? registry.InstalledAt(0)->ModuleInfo() : "";
    };
    EXPECT_EQ(load(), "Test Converter");
    // One load costs five calls. The totals below then stay at 5 for the unchanged plug-in, reach
    // 10 after the setting changes and 15 after the file time changes.
    const std::size_t asked = Calls("Kept").size();
    EXPECT_EQ(asked, 5u);
    EXPECT_EQ(load(), "Test Converter");
    EXPECT_EQ(Calls("Kept").size(), asked) << "an association or the current user is no setting";

    CRegistryKey key;
    // This is the plug-in's own settings key, so a write here has to make the kept answers
    // invalid.
    ASSERT_EQ(key.Open("Software\\Orvane\\Converters\\Kept"), ERegResult::Success);
    ASSERT_EQ(key.WriteString("ModuleInfo", "Renamed"), ERegResult::Success);
    EXPECT_EQ(load(), "Renamed");
    EXPECT_EQ(Calls("Kept").size(), 2 * asked);

    // The time moves back, not forward, so a module counts as changed when its time differs and
    // not only when it is newer. The answer stays "Renamed"; only the number of calls shows that
    // it was asked again.
    std::filesystem::last_write_time(library, std::filesystem::last_write_time(library) -
                                                  std::chrono::hours(1));
    EXPECT_EQ(load(), "Renamed");
    EXPECT_EQ(Calls("Kept").size(), 3 * asked);
    EXPECT_TRUE(Messages().empty());
}

// A module is loaded into the process at its first call; a file that changed since its check
// is not loaded, as nobody has asked it what it is.
TEST_F(ConverterRegistryTest, AModuleIsLoadedWhenFirstCalledAndOnlyAsChecked) {
    const std::string library = AddPlugin("Late", {{"OpenResult", 1u}});
    CConverterRegistry registry(nullptr, EAssocPersistence::ReadOnly);
    ASSERT_EQ(registry.InstalledCount(), 1u);
    EXPECT_EQ(registry.InstalledAt(0)->OpenPcFile("/home/u/a.tst"), 1);
    std::string name;
    EXPECT_EQ(registry.InstalledAt(0)->RunConversion("/home/u/a.tst", "Jane", 0, name), 1);

    // This registry has to exist before the file time changes. One built afterwards would check
    // the file as it is then and find nothing wrong with it.
    const CConverterRegistry later(nullptr, EAssocPersistence::ReadOnly);
    std::filesystem::last_write_time(library, std::filesystem::last_write_time(library) -
                                                  std::chrono::hours(1));
    // The first call through this registry would load the module, but the file no longer matches
    // its check. The result is 0, and the message names the library.
    EXPECT_EQ(later.InstalledAt(0)->RunConversion("/home/u/a.tst", "Jane", 0, name), 0);
    EXPECT_EQ(Messages(), (Names{"Failed load library of Plug-In " + library +
                                 ": the file has changed since it was checked; start the "
                                 "program again"}));
    // The last call on record is still the conversion made through the first registry.
    EXPECT_EQ(Calls("Late").back(), "OV_ConvertFile\t/home/u/a.tst\tJane\t0\t");
}

TEST_F(ConverterRegistryTest, LibrariesThatFailAreLeftOutAndTheNextOneLoads) {
    // The key names A, B and C fix the loading order, and with it the order of the two messages. C
    // comes last to show that loading goes on after both kinds of failure.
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
    const std::string uneven = "its extension table's lists differ in length ";
    const std::string invalid = " is empty, longer than 254 bytes, or holds '.', '/', '\\' or a "
                                "control character";
    // Where a case leaves out the creators or types, the test plug-in supplies one for each
    // extension, so the first case has 2, 1 and 2. Positions in the messages count from 1: the
    // empty item in "doc,,txt" is extension 2. The last case is 255 bytes long, one over the
    // limit.
    const struct {
        std::vector<Setting> table;
        std::string why;
    } cases[] = {
        {{{"Extensions", "doc,txt"}, {"Creators", "DTGP"}},
         uneven + "(extensions 2, creator codes 1, type codes 2)"},
        {{{"Extensions", "doc,txt"}, {"Types", "RCH1,RCH1,RCH1"}},
         uneven + "(extensions 2, creator codes 2, type codes 3)"},
        {{{"Extensions", "doc,,txt"}}, "its extension 2" + invalid},
        {{{"Extensions", "tar.gz"}}, "its extension 1" + invalid},
        {{{"Extensions", "a/b"}}, "its extension 1" + invalid},
        {{{"Extensions", "a\\b"}}, "its extension 1" + invalid},
        {{{"Extensions", "txt," + std::string(255, 'x')}}, "its extension 2" + invalid},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "Bad" + std::to_string(i);
        const std::string path = AddPlugin(name, cases[i].table);
        const CConverterRegistry registry;
        EXPECT_EQ(registry.InstalledCount(), 0u) << name;
        // Messages pile up over the cases, so only the newest one belongs to this plug-in.
        EXPECT_EQ(Messages().back(), "Failed load library of Plug-In " + path + ": " + cases[i].why)
            << name;
        // Nothing more is asked of a plug-in once its table is out of range.
        EXPECT_EQ(Calls(name).back(), "OV_GetExtensions") << name;
        // Without this the next registry would load the bad plug-in again, and its message could
        // come between.
        CRegistryKey().DeleteKey("Software\\Orvane\\Converters\\" + name);
    }
}

TEST_F(ConverterRegistryTest, TheFirstPluginGetsASharedExtensionAndAssociationsPersist) {
    // "doc" is listed twice but gets one association. The ModuleInfo names sort the other way
    // round from the key names, so the result shows that key order decides which plug-in comes
    // first.
    AddPlugin("First", {{"Extensions", "doc,doc,txt"}, {"ModuleInfo", "Zeta"}});
    // "DOC" is the same extension as "doc", which First already has, so Second gets only "xls".
    AddPlugin("Second", {{"Extensions", "DOC,xls"}, {"ModuleInfo", "Alpha"}});
    {
        CConverterRegistry registry;
        EXPECT_EQ(Associations(registry), (Names{"doc=First", "txt=First", "xls=Second"}));
        EXPECT_EQ(registry.FindByExtension("DOC")->RegistryName(), "First");
        EXPECT_EQ(AssocValue("doc"), "First");
        // Changes the association in memory only; the registry's destructor writes it, so the
        // block has to end before the value is read back.
        registry.AssociationAt(0)->m_pPlugin = registry.InstalledAt(1);
    } // saved here
    EXPECT_EQ(AssocValue("doc"), "Second");

    // A hand-written key in other letters names no plug-in: no association, no default while
    // the key exists, and the next save removes it.
    CRegistryKey key;
    ASSERT_EQ(key.Create("Software\\Orvane\\Assoc\\txt"), ERegResult::Success);
    // The plug-in is called "First", and names are compared with case here, unlike extensions.
    ASSERT_EQ(key.WriteString("Converter", "first"), ERegResult::Success);
    {
        const CConverterRegistry registry;
        EXPECT_EQ(Associations(registry), (Names{"doc=Second", "xls=Second"}));
        EXPECT_EQ(registry.FindByExtension("txt"), nullptr);
    }
    EXPECT_EQ(AssocValue("txt"), "(none)");

    // A read-only view computes the same defaults and writes nothing.
    ASSERT_EQ(key.DeleteKey("Software\\Orvane\\Assoc"), ERegResult::Success);
    {
        // The saved choice of Second for "doc" went with the deleted key, so the default is worked
        // out afresh and First has it again.
        const CConverterRegistry registry(nullptr, EAssocPersistence::ReadOnly);
        EXPECT_EQ(Associations(registry), (Names{"doc=First", "txt=First", "xls=Second"}));
    }
    EXPECT_FALSE(key.KeyExists("Software\\Orvane\\Assoc"));
}

// Counts the replacements of the registry file (each write renames a new file over it).
class CRegistryWrites {
public:
    // The folder has to exist before it can be watched. Writes made before this object is built
    // are not counted, and non-blocking reads let Count end once no events are left instead of
    // waiting for the next one.
    CRegistryWrites() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        const std::string folder = std::filesystem::path(RegistryFilePath()).parent_path();
        std::filesystem::create_directories(folder);
        // The temporary file's move away comes between two moves into place, which the
        // kernel would otherwise fold into one event.
        ::inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~CRegistryWrites() { ::close(m_fd); }
    CRegistryWrites(const CRegistryWrites&) = delete;
    CRegistryWrites& operator=(const CRegistryWrites&) = delete;
    // Reads the events that are waiting and adds them to m_count, so the result is the total since
    // construction and not since the last call.
    std::size_t Count() {
        // The bytes are read in place as inotify_event, so the buffer needs that type's alignment.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                // Each event is a fixed header followed by a name of len bytes, so the next one
                // starts after both; stepping by the header alone would land inside the name. Only
                // moves into place under the name registry.reg are counted, which leaves out the
                // temporary file's move away.
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                m_count += (event->mask & IN_MOVED_TO) != 0 && event->len > 0 &&
                           std::string(event->name) == "registry.reg";
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_count;
    }

private:
    int m_fd;
    std::size_t m_count = 0;
};

// However many extensions get a default association, and however many keys a save changes,
// the registry file is written once.
TEST_F(ConverterRegistryTest, AssociationsAreWrittenInOneGo) {
    // Builds "e0,e1,...,e999", a thousand extensions.
    std::string many = "e0";
    for (int i = 1; i < 1000; ++i) {
        many += ",e" + std::to_string(i);
    }
    AddPlugin("Many", {{"Extensions", many}});
    // Many comes first in key order and already has e1 to e3, so Other starts with no association
    // and gets them only from the changes below.
    AddPlugin("Other", {{"Extensions", "e1,e2,e3"}});
    // Watching starts after AddPlugin, so the writes that register the plug-ins are not in the
    // count.
    CRegistryWrites writes;
    {
        CConverterRegistry registry;
        EXPECT_EQ(registry.AssociationCount(), 1000u);
        EXPECT_EQ(writes.Count(), 1u);
        // Extension order puts e1 to e3 at positions 1 to 3. Three associations change, but the
        // destructor's save still has to be a single replacement, which makes the total 2.
        for (std::size_t i = 1; i <= 3; ++i) {
            registry.AssociationAt(i)->m_pPlugin = registry.InstalledAt(1);
        }
    } // saved here
    EXPECT_EQ(writes.Count(), 2u);
    EXPECT_EQ(AssocValue("e2"), "Other");
    EXPECT_EQ(AssocValue("e999"), "Many");
}

TEST_F(ConverterRegistryTest, SortAssociationsByEitherColumnBothWays) {
    AddPlugin("P1", {{"Extensions", "b,c"}, {"ModuleInfo", "Zulu"}});
    AddPlugin("P2", {{"Extensions", "a"}, {"ModuleInfo", "alpha"}});
    CConverterRegistry registry(nullptr, EAssocPersistence::ReadOnly);
    // The first argument is the direction, 1 for ascending and 0 for descending; the second is the
    // column, 0 for the extension and 1 for the plug-in's module name.
    registry.SortAssociations(1, 0);
    EXPECT_EQ(Associations(registry), (Names{"a=P2", "b=P1", "c=P1"}));
    registry.SortAssociations(0, 0);
    EXPECT_EQ(Associations(registry), (Names{"c=P1", "b=P1", "a=P2"}));
    // "alpha" comes before "Zulu", so case is ignored: in byte order the capital Z would be first.
    registry.SortAssociations(1, 1);
    EXPECT_EQ(Associations(registry).front(), "a=P2");
}

TEST_F(ConverterRegistryTest, InstallConverterReloadsEverythingWithNewDefaults) {
    // SpecialResult makes this plug-in's installation succeed. Declines does not set it, so its
    // attempt returns 0 and the lists stay as they were.
    AddPlugin("Later", {{"Installed", 0u}, {"Extensions", "doc,qwd"}, {"SpecialResult", 1u}});
    AddPlugin("Declines", {{"Installed", 0u}, {"Extensions", "xls"}});
    AddPlugin("Now", {{"Extensions", "doc"}});
    CConverterRegistry registry;
    ASSERT_EQ(registry.NotInstalledCount(), 2u);
    // Key order: Declines, then Later.
    EXPECT_EQ(registry.InstallConverter(*registry.NotInstalledAt(0)), 0);
    EXPECT_EQ(registry.NotInstalledCount(), 2u);

    // Success loads the plug-ins again. Later moves to the installed list, at index 0 because its
    // key sorts before Now, so positions and pointers fetched earlier must not be used after this
    // call.
    EXPECT_EQ(registry.InstallConverter(*registry.NotInstalledAt(1)), 1);
    ASSERT_EQ(registry.InstalledCount(), 2u);
    EXPECT_EQ(registry.InstalledAt(0)->RegistryName(), "Later");
    EXPECT_EQ(registry.NotInstalledCount(), 1u);
    // "doc" had its key already; "qwd" gets its default now.
    EXPECT_EQ(Associations(registry), (Names{"doc=Now", "qwd=Later"}));
    // The last call is a query and not the installation itself, so the plug-in was asked again
    // after it was installed.
    EXPECT_EQ(Calls("Later").back(), "OV_IsModuleInstalled");
}

// Records when the box opens and closes, with what the plug-in had been asked by then.
class CRecordingWaitBox : public IConvertWaitBox {
public:
    // The callback returns how many plug-in calls there have been so far. Storing that number with
    // each event shows on which side of the conversion call the box opened and closed.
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
    // Destination 2 is requested in both passes. It reaches the plug-in only when ExpInstall is 1;
    // otherwise the plug-in is given 0.
    for (const Case& test : {Case{0, "0"}, Case{1, "2"}}) {
        // Each case its own library: a loaded one is never written over.
        const std::string name = "Conv" + std::to_string(test.expInstall);
        AddPlugin(
            name,
            {{"ExpInstall", test.expInstall}, {"InstalledName", "Report"}, {"ConvertResult", 7u}});
        // The callback refers to name, so the box must not outlive this pass of the loop.
        CRecordingWaitBox box([&] { return Calls(name).size(); });
        CConverterRegistry registry(&box);
        // Taken after the registry has made its queries, so the conversion is the only call
        // between the two events: if this is 5, the box opens after 5 calls and closes after 6.
        const std::size_t before = Calls(name).size();
        std::string installedName;
        EXPECT_EQ(registry.InstalledAt(0)->RunConversion("/home/u/Report.final.doc", "Jane", 2,
                                                         installedName),
                  7);
        EXPECT_EQ(installedName, "Report");
        EXPECT_EQ(Calls(name).back(), std::string("OV_ConvertFile\t/home/u/Report.final.doc\t"
                                                  "Jane\t") +
                                          test.expectedDestination + "\t");
        // The box is given the file name without its folder, and the converter's module name
        // instead of its key name.
        EXPECT_EQ(box.m_events,
                  (Names{"open Report.final.doc / Test Converter after " + std::to_string(before),
                         "close after " + std::to_string(before + 1)}));
        // Conv0 would otherwise still be registered in the second pass and, sorting before Conv1,
        // would be the one at InstalledAt(0).
        CRegistryKey().DeleteKey("Software\\Orvane\\Converters\\" + name);
    }
}

} // namespace
