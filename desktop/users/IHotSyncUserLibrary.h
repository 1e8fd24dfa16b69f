#pragma once

#include <cstdint>
#include <string>

// What the desktop program asks of the HotSync user library: the users in the library's order,
// each user's name and folder, and the HotSync root folder. CPlatformUserLibrary answers from
// the platform's users list; tests answer from a table.
class IHotSyncUserLibrary {
public:
    virtual ~IHotSyncUserLibrary() = default;

    // 0 or less means no users.
    virtual int UserCount() = 0;
    // The id of the user at `index` (from 0); 0 when there is none.
    virtual std::uint32_t UserIdAt(int index) = 0;
    // The user's name; empty when the library knows no such id.
    virtual std::string UserName(std::uint32_t id) = 0;
    // The user's folder as the library spells it, or empty when the library fails.
    virtual std::string UserFolder(std::uint32_t id) = 0;
    // The HotSync root folder, or empty when the library fails.
    virtual std::string RootFolder() = 0;
};
