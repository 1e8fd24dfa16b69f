#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin-interface/OVConverterPlugin.h"

// The desktop program's side of the objects a plug-in fills (plugin-interface/): each keeps its
// contents in standard C++ and hands the plug-in only the C object, whose callbacks write into
// it. Pass Object() to one plug-in call; the object must outlive that call and must not move.

class CPluginString {
public:
    explicit CPluginString(std::string initial = {});
    CPluginString(const CPluginString&) = delete;
    CPluginString& operator=(const CPluginString&) = delete;

    OV_String* Object() { return &m_object; }
    const std::string& Text() const { return m_strText; }

private:
    static void Assign(OV_String* self, const char* bytes, std::uint32_t length);
    static const char* TextOf(const OV_String* self, std::uint32_t* length);

    OV_String m_object;
    std::string m_strText;
};

class CPluginStringList {
public:
    CPluginStringList();
    CPluginStringList(const CPluginStringList&) = delete;
    CPluginStringList& operator=(const CPluginStringList&) = delete;

    OV_StringList* Object() { return &m_object; }
    std::vector<std::string>& Items() { return m_items; }

private:
    static void Append(OV_StringList* self, const char* bytes, std::uint32_t length);

    OV_StringList m_object;
    std::vector<std::string> m_items;
};

class CPluginCodeList {
public:
    CPluginCodeList();
    CPluginCodeList(const CPluginCodeList&) = delete;
    CPluginCodeList& operator=(const CPluginCodeList&) = delete;

    OV_CodeList* Object() { return &m_object; }
    std::vector<std::uint32_t>& Items() { return m_items; }

private:
    static void Append(OV_CodeList* self, std::uint32_t value);

    OV_CodeList m_object;
    std::vector<std::uint32_t> m_items;
};
