#pragma once

#include <cstdint>
#include <string>

// What the HotSync Manager knows of a conduit module from its registration, a text file beside
// the module with the module's name and the extension .conduit (OVSync.so: OVSync.conduit), one
// `key = value` a line ('#' starts a comment):
//
//     creator = OVRQ     the creator of the handheld application the conduit syncs
//     type = DATA        the type of its databases
//     folder = Orvane    the conduit's folder in each user's folder
//
// The HotSync Manager hands the three to the conduit (in its sync properties and configuration
// records) and makes the folder before the conduit runs.
struct SConduitRegistration {
    std::string m_strModule; // the module's path
    std::uint32_t m_dwCreator = 0;
    std::uint32_t m_dwType = 0;
    std::string m_strFolder; // one name, no separators

    // The registration of the module at that path. Throws CHotSyncFailure naming the file (and
    // line) when it is missing or says something else.
    static SConduitRegistration ForModule(const std::string& modulePath);
    // The file that registers the module at that path.
    static std::string FileOf(const std::string& modulePath);

    // The conduit's folder in the user's folder (which ends in '/'), ending in '/'.
    std::string DataFolderIn(const std::string& userFolder) const;
};
