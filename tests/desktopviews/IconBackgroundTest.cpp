// Handheld icons lose their white background, whatever the list is drawn on.
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

#include "catalog/CDib.h"
#include "desktop/views/ViewImages.h"

namespace {

// A bitmap drawn as text: '.' white, '#' black, 'r' red.
CDib Drawn(const std::vector<std::string>& rows) {
    std::vector<std::uint32_t> pixels;
    for (const std::string& row : rows) {
        for (char c : row) {
            pixels.push_back(c == '.' ? 0xFFFFFFFF : c == '#' ? 0xFF000000 : 0xFFFF0000);
        }
    }
    return CDib(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), pixels);
}

// The image again as text, 'o' for a transparent pixel.
std::vector<std::string> Seen(const QImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            row += colour.alpha() == 0           ? 'o'
                   : colour == QColor(Qt::white) ? '.'
                   : colour == QColor(Qt::black) ? '#'
                                                 : 'r';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(IconBackgroundTest, WhiteReachingTheEdgeIsClearEnclosedWhiteStaysAndTheDrawingIsCentred) {
    using Rows = std::vector<std::string>;
    struct SCase {
        Rows drawn;
        Rows seen;
    };
    const SCase cases[] = {
        {{"....", ".##.", ".#r.", "...."}, {"oooo", "o##o", "o#ro", "oooo"}},
        // Enclosed white is a part of the drawing.
        {{"###", "#.#", "###"}, {"###", "#.#", "###"}},
        // A gap lets the background in.
        {{"#.#", "#.#", "###"}, {"#o#", "#o#", "###"}},
        {{"..", ".."}, {"oo", "oo"}},
        {{"r#", "#r"}, {"r#", "#r"}},
        // A drawing in a corner of its square (a Palm small icon is 15 x 9 pixels, drawn at the
        // top of its 16-pixel square) stands in the middle of it, as the list's other images do.
        {{"##..", "#r..", "....", "...."}, {"oooo", "o##o", "o#ro", "oooo"}},
        {{"###..", ".....", ".....", ".....", "....."},
         {"ooooo", "ooooo", "o###o", "ooooo", "ooooo"}},
    };
    for (const auto& test : cases) {
        const CDib icon = Drawn(test.drawn);
        EXPECT_EQ(Seen(ImageFromDib(icon, icon.Width())), test.seen);
    }
}

TEST(IconBackgroundTest, ScaledIconsKeepTheClearBackground) {
    const QImage image = ImageFromDib(Drawn({"....", ".##.", ".##.", "...."}), 16);
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::black));
    EXPECT_TRUE(ImageFromDib(CDib(), 16).isNull());
}

} // namespace
