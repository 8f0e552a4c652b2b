#pragma once

// The files that both programs keep in the archive folder.
inline constexpr const char* kConfigFileName = "plrbrows.ini";
inline constexpr const char* kListPageFileName = "plrlst.htm";
inline constexpr const char* kSearchPageFileName = "search.htm";
