#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/JsonFields.h"

// One object of numbers and texts, written field by field in the text that dumping it as an
// element of an array with an indent of 2 gives.
class CFlatJsonObject {
public:
    void Field(std::string_view key, std::uint64_t number);
    // The text must be UTF-8, as dumping a Json requires.
    void Field(std::string_view key, std::string_view text);
    void Field(std::string_view key, std::nullptr_t);

private:
    friend class CJsonArrayStream;
    explicit CFlatJsonObject(std::string& out) : m_out(out) {}
    void Key(std::string_view key);
    void Close();

    std::string& m_out;
    bool m_bEmpty = true;
};

// Prints a JSON array element by element, in the very text that dumping the whole array with an
// indent of 2 gives, so that a long listing is never held in memory as one document.
class CJsonArrayStream {
public:
    explicit CJsonArrayStream(std::FILE* out = stdout) : m_out(out) {}
    CJsonArrayStream(const CJsonArrayStream&) = delete;
    CJsonArrayStream& operator=(const CJsonArrayStream&) = delete;

    void Add(const Json& element);
    // An object that fill(CFlatJsonObject&) writes straight into the listing: for long listings,
    // whose rows cost more made as Json than printed.
    template <typename Fill>
    void AddFlat(Fill&& fill) {
        StartElement();
        CFlatJsonObject object(m_text);
        fill(object);
        object.Close();
        FinishElement();
    }
    // Closes the array; call once, after the last element.
    void Finish();

private:
    void StartElement();
    void FinishElement();

    std::FILE* m_out;
    bool m_bEmpty = true;
    std::string m_text; // the element being written, its room kept from element to element
};
