#include "platform/automation/CDispatchObject.h"

#include <stdexcept>

#include "platform/registry/NameCompare.h"

DispId CDispatchObject::AddMember(std::string name, Member member) {
    m_members.push_back(NamedMember{std::move(name), std::move(member)});
    return static_cast<DispId>(m_members.size());
}

std::optional<DispId> CDispatchObject::GetIdOfName(std::string_view name,
                                                   std::uint32_t /*languageId*/) const {
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        if (NamesEqualNoCase(m_members[i].m_strName, name)) {
            return static_cast<DispId>(i + 1);
        }
    }
    return std::nullopt;
}

DispatchResult CDispatchObject::Invoke(DispId id, const std::vector<std::string>& arguments) const {
    if (id == 0 || id > m_members.size()) {
        throw std::out_of_range("no member with id " + std::to_string(id));
    }
    return m_members[id - 1].m_member(arguments);
}
