#pragma once

#include <cstdio>

#include "cli/JsonFields.h"

// Prints a JSON array element by element, in the very text that dumping the whole array with an
// indent of 2 gives, so that a long listing is never held in memory as one document.
class CJsonArrayStream {
public:
    explicit CJsonArrayStream(std::FILE* out = stdout) : m_out(out) {}
    CJsonArrayStream(const CJsonArrayStream&) = delete;
    CJsonArrayStream& operator=(const CJsonArrayStream&) = delete;

    void Add(const Json& element);
    // Closes the array; call once, after the last element.
    void Finish();

private:
    std::FILE* m_out;
    bool m_bEmpty = true;
};
