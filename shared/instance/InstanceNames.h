#pragma once
// Single-instance names and application titles of the six windowed programs.
#include <array>

namespace korvana {

struct ProgramInstanceInfo {
  const char* program;             // "Viewer"
  const char* singleInstanceName;  // GUID in braces, "+", program
  const char* applicationTitle;    // "Korvana Viewer"
};

inline constexpr const char* kViewerInstanceName = "{04E5B907-BF7A-4B38-AD79-2AA6F7412FBA}+Viewer";
inline constexpr const char* kCarovexInstanceName = "{A77CAD8E-0654-449A-876D-CBF57F3C6864}+Carovex";
inline constexpr const char* kDellomarInstanceName = "{009B63A0-918F-4CD1-B640-9A2FC7B17DB6}+Dellomar";
inline constexpr const char* kSearchInstanceName = "{5D917335-6FC3-4A47-BEBD-B99EEC06F1CD}+Search";
inline constexpr const char* kEditorInstanceName = "{D78C9E90-A05F-4D35-905A-FD615AA6B4D8}+Editor";
inline constexpr const char* kTaviskInstanceName = "{D8FBBE8A-ABA4-4596-9465-F24C5E07DA37}+Tavisk";

// Every windowed program passes this limit.
inline constexpr int kSingleInstanceLimit = 1;

inline constexpr std::array<ProgramInstanceInfo, 6> kProgramInstances{{
    {"Viewer", kViewerInstanceName, "Korvana Viewer"},
    {"Carovex", kCarovexInstanceName, "Korvana Carovex"},
    {"Dellomar", kDellomarInstanceName, "Korvana Dellomar"},
    {"Search", kSearchInstanceName, "Korvana Search"},
    {"Editor", kEditorInstanceName, "Korvana Editor"},
    {"Tavisk", kTaviskInstanceName, "Korvana Tavisk"},
}};

}  // namespace korvana
