#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// How one field of a DLP argument is laid out. Numbers are big-endian.
enum class EDlpField {
    Byte,
    Word,
    Dword,
    FourCC,       // a 32-bit four-character code (type, creator)
    Date,         // year (16 bits), month, day, hour, minute, second, pad; year 0: no date
    Text,         // NUL-terminated
    TextOfLength, // as many bytes as the earlier field m_pszCount says; ends early at a NUL
    Bytes,        // the rest of the argument (or entry)
    BytesOfLength,
    Entries,      // m_pszCount entries laid out as m_pItems
    SizedEntries, // as Entries, each beginning with its own size byte (padding after its fields;
                  // written padded to an even size, as handhelds send them)
    SizedEntry,   // one such entry
};

struct SDlpField {
    EDlpField m_kind;
    const char* m_pszName;
    const char* m_pszCount = nullptr;                 // TextOfLength, BytesOfLength, Entries
    const std::vector<SDlpField>* m_pItems = nullptr; // the entries' fields
};

class CDlpFields;

// A decoded field. Numbers, dates and four-character codes keep their value in m_dwNumber
// (a date its raw bytes in m_bytes), text in m_text with its bytes in m_bytes.
struct SDlpValue {
    std::string m_name;
    EDlpField m_kind = EDlpField::Byte;
    std::uint32_t m_dwNumber = 0;
    std::string m_text;
    std::vector<std::uint8_t> m_bytes;
    std::vector<CDlpFields> m_entries;
};

// The named fields of one argument (or entry), in their order on the wire.
class CDlpFields {
public:
    std::vector<SDlpValue> m_values;
    // A sized entry's size byte as it was read (its fields and any padding after them); 0 for
    // fields that are not such an entry.
    std::uint8_t m_bEntrySize = 0;

    const SDlpValue* Find(const std::string& name) const;
    // These throw CDlpProtocolError naming the field when it is absent.
    const SDlpValue& Get(const std::string& name) const;
    std::uint32_t Number(const std::string& name) const { return Get(name).m_dwNumber; }
    const std::string& Text(const std::string& name) const { return Get(name).m_text; }
    const std::vector<std::uint8_t>& Bytes(const std::string& name) const {
        return Get(name).m_bytes;
    }
    const std::vector<CDlpFields>& Entries(const std::string& name) const {
        return Get(name).m_entries;
    }

    CDlpFields& SetNumber(const std::string& name, std::uint32_t value);
    CDlpFields& SetText(const std::string& name, const std::string& text);
    CDlpFields& SetBytes(const std::string& name, std::vector<std::uint8_t> bytes);
    CDlpFields& SetEntries(const std::string& name, std::vector<CDlpFields> entries);

private:
    SDlpValue& Slot(const std::string& name);
};

// Reads the fields laid out as layout from bytes; every length and count is checked against
// what is present. Sets consumed to the bytes the fields took. Throws CDlpProtocolError
// naming the field that does not fit.
CDlpFields DecodeDlpFields(const std::vector<SDlpField>& layout,
                           std::span<const std::uint8_t> bytes, std::size_t& consumed);
// Writes fields in the layout; an absent field is written as zero (a length field as the
// length of the text or bytes that name it), so callers set only what they mean. A field the
// layout does not have is a fault in the caller: std::logic_error naming it.
std::vector<std::uint8_t> EncodeDlpFields(const std::vector<SDlpField>& layout,
                                          const CDlpFields& fields);
// A date field as "YYYY-MM-DD hh:mm:ss", or "none" for year 0.
std::string FormatDlpDate(const std::vector<std::uint8_t>& bytes);
