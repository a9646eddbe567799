#pragma once

#include <string>

namespace luvek {

// The maker's addresses, values of the build (see LUVEK_*_URL and LUVEK_*_EMAIL in CMake).
std::u16string ThemesPageAddress();
std::u16string WebsiteAddress();

// The donation e-mail: recipient, copy recipient and subject joined as they are, with
// no percent-encoding, and an empty body, so the text ends with "&body=".
std::u16string DonateLink(const std::u16string& recipient, const std::u16string& copy_recipient);
std::u16string DonateLink();

}  // namespace luvek
