#include "hotsync/dlp/DlpFields.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "hotsync/dlp/CDlpProtocolError.h"
#include "palm/BigEndian.h"
#include "palm/CPalmFileError.h"

namespace {

constexpr std::size_t kDateSize = 8;

std::string TextUpToNul(const std::vector<std::uint8_t>& bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    return {bytes.begin(), end};
}

class CFieldDecoder {
public:
    explicit CFieldDecoder(std::span<const std::uint8_t> bytes) : m_reader(bytes, "DLP argument") {}

    CDlpFields Decode(const std::vector<SDlpField>& layout) {
        CDlpFields fields;
        for (const SDlpField& field : layout) {
            fields.m_values.push_back(DecodeOne(field, fields));
        }
        return fields;
    }
    std::size_t Position() const { return m_reader.Position(); }

private:
    std::size_t Count(const SDlpField& field, const CDlpFields& before) const {
        return before.Number(field.m_pszCount);
    }

    CDlpFields DecodeSizedEntry(const std::vector<SDlpField>& layout) {
        const std::size_t start = m_reader.Position();
        const std::uint8_t size = m_reader.ReadByte();
        if (size < 1 || size - 1u > m_reader.Remaining()) {
            m_reader.Fail("entry of " + std::to_string(size) + " bytes at byte " +
                          std::to_string(start) + " runs beyond the argument");
        }
        const std::vector<std::uint8_t> body = m_reader.ReadBytes(size - 1u);
        CFieldDecoder inner(body);
        CDlpFields entry = inner.Decode(layout);
        entry.m_bEntrySize = size;
        return entry;
    }

    SDlpValue DecodeOne(const SDlpField& field, const CDlpFields& before) {
        SDlpValue value;
        value.m_name = field.m_pszName;
        value.m_kind = field.m_kind;
        switch (field.m_kind) {
        case EDlpField::Byte:
            value.m_dwNumber = m_reader.ReadByte();
            break;
        case EDlpField::Word:
            value.m_dwNumber = m_reader.ReadWord();
            break;
        case EDlpField::Dword:
        case EDlpField::FourCC:
            value.m_dwNumber = m_reader.ReadDword();
            break;
        case EDlpField::Date:
            value.m_bytes = m_reader.ReadBytes(kDateSize);
            break;
        case EDlpField::Text:
            value.m_text = m_reader.ReadText();
            break;
        case EDlpField::TextOfLength:
            value.m_bytes = ReadCounted(field, before);
            value.m_text = TextUpToNul(value.m_bytes);
            break;
        case EDlpField::BytesOfLength:
            value.m_bytes = ReadCounted(field, before);
            break;
        case EDlpField::Bytes:
            value.m_bytes = m_reader.ReadBytes(m_reader.Remaining());
            break;
        case EDlpField::Entries:
        case EDlpField::SizedEntries:
            for (std::size_t i = 0, n = Count(field, before); i < n; ++i) {
                value.m_entries.push_back(field.m_kind == EDlpField::Entries
                                              ? Decode(*field.m_pItems)
                                              : DecodeSizedEntry(*field.m_pItems));
            }
            break;
        case EDlpField::SizedEntry:
            value.m_entries.push_back(DecodeSizedEntry(*field.m_pItems));
            break;
        }
        return value;
    }

    std::vector<std::uint8_t> ReadCounted(const SDlpField& field, const CDlpFields& before) {
        const std::size_t count = Count(field, before);
        if (count > m_reader.Remaining()) {
            m_reader.Fail(std::string(field.m_pszName) + " of " + std::to_string(count) +
                          " bytes runs beyond the argument");
        }
        return m_reader.ReadBytes(count);
    }

    CBigEndianReader m_reader;
};

void EncodeInto(CBigEndianWriter& writer, const std::vector<SDlpField>& layout,
                const CDlpFields& fields);

// The size an absent length or count field takes from the field that names it.
std::uint32_t ImpliedCount(const std::vector<SDlpField>& layout, const CDlpFields& fields,
                           const char* name) {
    for (const SDlpField& field : layout) {
        if (field.m_pszCount == nullptr || std::string(field.m_pszCount) != name) {
            continue;
        }
        const SDlpValue* value = fields.Find(field.m_pszName);
        if (value == nullptr) {
            return 0;
        }
        if (field.m_kind == EDlpField::Entries || field.m_kind == EDlpField::SizedEntries) {
            return static_cast<std::uint32_t>(value->m_entries.size());
        }
        return static_cast<std::uint32_t>(value->m_bytes.empty() && !value->m_text.empty()
                                              ? value->m_text.size() + 1
                                              : value->m_bytes.size());
    }
    return 0;
}

void EncodeOne(CBigEndianWriter& writer, const SDlpField& field, const SDlpValue* value,
               std::uint32_t number) {
    switch (field.m_kind) {
    case EDlpField::Byte:
        writer.WriteByte(static_cast<std::uint8_t>(number));
        break;
    case EDlpField::Word:
        writer.WriteWord(static_cast<std::uint16_t>(number));
        break;
    case EDlpField::Dword:
    case EDlpField::FourCC:
        writer.WriteDword(number);
        break;
    case EDlpField::Date:
        if (value != nullptr && value->m_bytes.size() == kDateSize) {
            writer.WriteBytes(value->m_bytes);
        } else {
            writer.WriteZeros(kDateSize);
        }
        break;
    case EDlpField::Text:
        writer.WriteText(value != nullptr ? value->m_text : std::string());
        break;
    case EDlpField::TextOfLength:
        if (value != nullptr && value->m_bytes.empty() && !value->m_text.empty()) {
            writer.WriteText(value->m_text);
            break;
        }
        [[fallthrough]];
    case EDlpField::Bytes:
    case EDlpField::BytesOfLength:
        if (value != nullptr) {
            writer.WriteBytes(value->m_bytes);
        }
        break;
    case EDlpField::Entries:
    case EDlpField::SizedEntries:
    case EDlpField::SizedEntry:
        for (const CDlpFields& entry :
             value != nullptr ? value->m_entries : std::vector<CDlpFields>()) {
            if (field.m_kind == EDlpField::Entries) {
                EncodeInto(writer, *field.m_pItems, entry);
                continue;
            }
            std::vector<std::uint8_t> body = EncodeDlpFields(*field.m_pItems, entry);
            if (body.size() % 2 == 0) {
                body.push_back(0); // the size byte and the fields come to an even size
            }
            writer.WriteByte(static_cast<std::uint8_t>(body.size() + 1));
            writer.WriteBytes(body);
        }
        break;
    }
}

// A field the layout does not have would be dropped and its place sent as zero: a misspelt
// name in the code, refused loudly rather than sent.
void RequireLayoutNames(const std::vector<SDlpField>& layout, const CDlpFields& fields) {
    for (const SDlpValue& value : fields.m_values) {
        const bool known = std::any_of(layout.begin(), layout.end(), [&](const SDlpField& field) {
            return value.m_name == field.m_pszName;
        });
        if (!known) {
            std::string names;
            for (const SDlpField& field : layout) {
                names += (names.empty() ? "" : ", ") + std::string(field.m_pszName);
            }
            throw std::logic_error("DLP field " + value.m_name + " is not in this layout (" +
                                   names + ")");
        }
    }
}

void EncodeInto(CBigEndianWriter& writer, const std::vector<SDlpField>& layout,
                const CDlpFields& fields) {
    RequireLayoutNames(layout, fields);
    for (const SDlpField& field : layout) {
        const SDlpValue* value = fields.Find(field.m_pszName);
        const std::uint32_t number =
            value != nullptr ? value->m_dwNumber : ImpliedCount(layout, fields, field.m_pszName);
        EncodeOne(writer, field, value, number);
    }
}

} // namespace

const SDlpValue* CDlpFields::Find(const std::string& name) const {
    for (const SDlpValue& value : m_values) {
        if (value.m_name == name) {
            return &value;
        }
    }
    return nullptr;
}

const SDlpValue& CDlpFields::Get(const std::string& name) const {
    const SDlpValue* value = Find(name);
    if (value == nullptr) {
        throw CDlpProtocolError("DLP field " + name + " is missing");
    }
    return *value;
}

SDlpValue& CDlpFields::Slot(const std::string& name) {
    for (SDlpValue& value : m_values) {
        if (value.m_name == name) {
            return value;
        }
    }
    SDlpValue& value = m_values.emplace_back();
    value.m_name = name;
    return value;
}

CDlpFields& CDlpFields::SetNumber(const std::string& name, std::uint32_t number) {
    Slot(name).m_dwNumber = number;
    return *this;
}

CDlpFields& CDlpFields::SetText(const std::string& name, const std::string& text) {
    Slot(name).m_text = text;
    return *this;
}

CDlpFields& CDlpFields::SetBytes(const std::string& name, std::vector<std::uint8_t> bytes) {
    Slot(name).m_bytes = std::move(bytes);
    return *this;
}

CDlpFields& CDlpFields::SetEntries(const std::string& name, std::vector<CDlpFields> entries) {
    Slot(name).m_entries = std::move(entries);
    return *this;
}

CDlpFields DecodeDlpFields(const std::vector<SDlpField>& layout,
                           std::span<const std::uint8_t> bytes, std::size_t& consumed) {
    try {
        CFieldDecoder decoder(bytes);
        CDlpFields fields = decoder.Decode(layout);
        consumed = decoder.Position();
        return fields;
    } catch (const CPalmFileError& error) {
        throw CDlpProtocolError(error.what());
    }
}

std::vector<std::uint8_t> EncodeDlpFields(const std::vector<SDlpField>& layout,
                                          const CDlpFields& fields) {
    CBigEndianWriter writer;
    EncodeInto(writer, layout, fields);
    return writer.Take();
}

std::string FormatDlpDate(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != kDateSize || (bytes[0] == 0 && bytes[1] == 0)) {
        return "none";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u",
                  unsigned{LoadBe16(bytes.data())}, bytes[2], bytes[3], bytes[4], bytes[5],
                  bytes[6]);
    return text;
}
