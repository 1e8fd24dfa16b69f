#include "catalog/CFolderNode.h"

bool CFolderNode::SortsBefore(const CFolderNode& other) const {
    // std::char_traits<char> compares as unsigned char, which is the byte order wanted here.
    return m_strName.compare(other.m_strName) < 0;
}
