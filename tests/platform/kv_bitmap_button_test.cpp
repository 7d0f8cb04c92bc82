/*
 * Compares the pictures a button draws in its normal, pressed and disabled states with arrow
 * bitmaps loaded by resource name. Both sides go through the same conversion to 32-bit pixels, so
 * a mismatch means different pictures and not different storage formats. The fixture sees to a Qt
 * application before each test, because pixmaps and widgets need one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QImage>
#include <QTest>

#include "platform/ui/kv_bitmap_button.h"
#include "tests/support/qt_application.h"

namespace {

class KvBitmapButtonTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ensureApplication(); }
};

QImage imageOf(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage resource(const char* name) {
    return imageOf(platform::loadBitmapResource(name));
}

// The picture the button's icon shows now, as the style draws it.
QImage shown(const kvBitmapButton& button) {
    return imageOf(
        button.icon().pixmap(button.iconSize(), button.isEnabled() ? QIcon::Normal : QIcon::Disabled));
}

// Each moving button has its three pictures; all twelve differ from one another.
TEST_F(KvBitmapButtonTest, TheArrowResourcesAreTwelveDistinctPictures) {
    const std::vector<const char*> names = {"ZVMOVELEFT", "ZVMOVELEFTD", "ZVMOVELEFTX", "ZVMOVERIGHT",
                                            "ZVMOVERTD",  "ZVMOVERTX",   "MOVEUP",      "MOVEUPD",
                                            "MOVEUPX",    "MOVEDOWN",    "MOVEDOWND",   "MOVEDOWNX"};
    std::vector<QImage> images;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QImage image = resource(name);
        ASSERT_FALSE(image.isNull());
        // Comparing with the pictures kept so far covers each pair once, 66 for twelve names.
        for (std::size_t i = 0; i < images.size(); ++i) {
            EXPECT_NE(image, images[i]) << "same as " << names[i];
        }
        images.push_back(image);
    }
    EXPECT_TRUE(platform::loadBitmapResource("ZVMOVEUP").isNull());
    // The lookup is case-sensitive: the same letters in capitals name a picture above.
    EXPECT_TRUE(platform::loadBitmapResource("zvmoveleft").isNull());
}

TEST_F(KvBitmapButtonTest, ShowsTheBitmapOfItsState) {
    kvBitmapButton button(nullptr);
    button.resize(30, 24);
    // One unknown name fails the whole load, although the first two exist.
    EXPECT_FALSE(button.LoadBitmaps("ZVMOVELEFT", "ZVMOVELEFTD", "NOSUCH"));
    EXPECT_TRUE(button.icon().isNull()) << "a failed load changes nothing";
    ASSERT_TRUE(button.LoadBitmaps("ZVMOVELEFT", "ZVMOVELEFTD", "ZVMOVELEFTX"));
    EXPECT_EQ(shown(button), resource("ZVMOVELEFT"));

    // A press without a release holds the button down, so its pressed picture can be read.
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(shown(button), resource("ZVMOVELEFTD"));
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(shown(button), resource("ZVMOVELEFT"));

    button.setEnabled(false);
    EXPECT_EQ(shown(button), resource("ZVMOVELEFTX"));
    EXPECT_EQ(imageOf(button.CurrentBitmap()), resource("ZVMOVELEFTX"));
    button.setEnabled(true);
    EXPECT_EQ(shown(button), resource("ZVMOVELEFT"));

    // Without pressed and disabled pictures the normal one serves for all three.
    kvBitmapButton single(nullptr);
    ASSERT_TRUE(single.LoadBitmaps("MOVEUP"));
    single.setEnabled(false);
    // QIcon greys the normal picture itself when it has none for the disabled mode, so equality
    // shows the picture is kept ungreyed.
    EXPECT_EQ(shown(single), resource("MOVEUP"));
}

} // namespace
