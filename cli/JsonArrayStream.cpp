#include "cli/JsonArrayStream.h"

#include <string>

void CJsonArrayStream::Add(const Json& element) {
    // The element as it stands inside an indented array: "[\n" + element + "\n]".
    const std::string wrapped = Json::array({element}).dump(2);
    const std::string inner = wrapped.substr(2, wrapped.size() - 4);
    std::fprintf(m_out, "%s%s", m_bEmpty ? "[\n" : ",\n", inner.c_str());
    m_bEmpty = false;
}

void CJsonArrayStream::Finish() {
    std::fprintf(m_out, "%s\n", m_bEmpty ? "[]" : "\n]");
}
