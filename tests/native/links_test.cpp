#include "settings/links.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

TEST(LinksTest, DonateLinkJoinsThePartsAsTheyAre) {
  EXPECT_EQ(DonateLink(u"a@b.example", u"c@d.example"),
            u"mailto:a@b.example?cc=c@d.example&subject=I Want to Support the Development&body=");
}

TEST(LinksTest, BuildDefaultsPointAtTheMaker) {
  EXPECT_EQ(ThemesPageAddress(), u"https://marlowind.example/luvek-theme/");
  EXPECT_EQ(WebsiteAddress(), u"https://marlowind.example/");
  EXPECT_EQ(DonateLink(),
            u"mailto:contact@marlowind.example?cc=support@marlowind.example"
            u"&subject=I Want to Support the Development&body=");
}

}  // namespace
}  // namespace luvek
