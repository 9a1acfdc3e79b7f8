// The web addresses the program hands to the browser, kept in one place.
#pragma once

namespace launch {

// Web search: the request is this address, then "search?q=" and the encoded text.
inline constexpr wchar_t kSearchSite[] = L"https://www.bing.com/";
// Process-information wiki: this address, then "/wiki/index.php/" and the encoded name.
inline constexpr wchar_t kWikiSite[] = L"https://wiki.vantorel.org";
// The maker's page for questions, suggestions and bug reports.
inline constexpr wchar_t kFeedbackPage[] = L"https://www.vantorel.org/feedback";

}  // namespace launch
