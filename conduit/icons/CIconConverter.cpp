#include "conduit/icons/CIconConverter.h"

#include <memory>

#include "conduit/icons/CIconBmpWriter.h"

CIconConversion CIconConverter::Convert(std::span<const std::uint8_t> family, bool large,
                                        const std::string& iconName, ISyncLogSink& log) {
    CIconConversion conversion;
    auto member = std::make_unique<CBitmapWorkArea>();
    conversion.m_choice = CBitmapFamily(family, iconName, log).Choose(*member);
    if (conversion.m_choice == MemberChoice::kChosen) {
        conversion.m_bmp = CIconBmpWriter::Write(*member, large);
    }
    return conversion;
}
