/*
 * Gives the program's web addresses and its donation mail link as UTF-16 text. Each address is a
 * macro that the build may define beforehand; the values here apply only when it does not.
 */
#include "settings/links.h"

#ifndef LUVEK_THEMES_URL
#define LUVEK_THEMES_URL "https://marlowind.example/luvek-theme/"
#endif
#ifndef LUVEK_WEBSITE_URL
#define LUVEK_WEBSITE_URL "https://marlowind.example/"
#endif
#ifndef LUVEK_CONTACT_EMAIL
#define LUVEK_CONTACT_EMAIL "contact@marlowind.example"
#endif
#ifndef LUVEK_SUPPORT_EMAIL
#define LUVEK_SUPPORT_EMAIL "support@marlowind.example"
#endif

namespace luvek {
namespace {

// The compiler joins an empty u"" with the plain literal beside it into one UTF-16 literal, so
// `text` must itself be a literal.
#define LUVEK_UTF16(text) u"" text

constexpr char16_t kDonateSubject[] = u"I Want to Support the Development";

}  // namespace

std::u16string ThemesPageAddress() { return LUVEK_UTF16(LUVEK_THEMES_URL); }
std::u16string WebsiteAddress() { return LUVEK_UTF16(LUVEK_WEBSITE_URL); }

std::u16string DonateLink(const std::u16string& recipient, const std::u16string& copy_recipient) {
  return u"mailto:" + recipient + u"?cc=" + copy_recipient + u"&subject=" + kDonateSubject +
         u"&body=";
}

std::u16string DonateLink() {
  return DonateLink(LUVEK_UTF16(LUVEK_CONTACT_EMAIL), LUVEK_UTF16(LUVEK_SUPPORT_EMAIL));
}

}  // namespace luvek
