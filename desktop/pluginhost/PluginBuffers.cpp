#include "desktop/pluginhost/PluginBuffers.h"

namespace {

// A plug-in may pass a null pointer with a length; that is taken as no text at all.
std::string BytesOf(const char* bytes, std::uint32_t length) {
    return bytes != nullptr ? std::string(bytes, length) : std::string();
}

} // namespace

CPluginString::CPluginString(std::string initial)
    : m_object{this, &CPluginString::Assign, &CPluginString::TextOf},
      m_strText(std::move(initial)) {}

void CPluginString::Assign(OV_String* self, const char* bytes, std::uint32_t length) {
    static_cast<CPluginString*>(self->host)->m_strText = BytesOf(bytes, length);
}

const char* CPluginString::TextOf(const OV_String* self, std::uint32_t* length) {
    const std::string& text = static_cast<const CPluginString*>(self->host)->m_strText;
    if (length != nullptr) {
        *length = static_cast<std::uint32_t>(text.size());
    }
    return text.c_str();
}

CPluginStringList::CPluginStringList() : m_object{this, &CPluginStringList::Append} {}

void CPluginStringList::Append(OV_StringList* self, const char* bytes, std::uint32_t length) {
    static_cast<CPluginStringList*>(self->host)->m_items.push_back(BytesOf(bytes, length));
}

CPluginCodeList::CPluginCodeList() : m_object{this, &CPluginCodeList::Append} {}

void CPluginCodeList::Append(OV_CodeList* self, std::uint32_t value) {
    static_cast<CPluginCodeList*>(self->host)->m_items.push_back(value);
}
