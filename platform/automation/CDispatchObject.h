#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/automation/AutomationProtocol.h"

class CDispatchObject;

// What a member gives back: nothing, a boolean, a string or another object, which the server
// then hands to the caller as a new reference.
using DispatchResult =
    std::variant<std::monostate, bool, std::string, std::shared_ptr<CDispatchObject>>;

// An object published through CAutomationServer: named members, each called as a method with
// 8-bit string arguments. A member fails by throwing std::exception; its what() reaches the
// caller as the error. Members run on the server's thread, one call at a time.
class CDispatchObject {
public:
    using Member = std::function<DispatchResult(const std::vector<std::string>& arguments)>;

    // Adds a member; ids are given in order from 1. Names are looked up without regard to
    // ASCII letter case, and the same in every language.
    DispId AddMember(std::string name, Member member);

    std::optional<DispId> GetIdOfName(std::string_view name, std::uint32_t languageId) const;
    // Throws std::out_of_range for an id that names no member; passes the member's own
    // exceptions on.
    DispatchResult Invoke(DispId id, const std::vector<std::string>& arguments) const;

private:
    struct NamedMember {
        std::string m_strName;
        Member m_member;
    };
    std::vector<NamedMember> m_members;
};
