#pragma once
// The sample files the start window and the sample-code viewer open from the install folder: the
// sample web page and one code file per item of the viewer's list, and how a file is read for the
// viewer (a missing or unreadable file gives a one-line note in its place).
#include <QString>
#include <array>
#include <optional>

namespace tvl::demo {

struct SampleItem {
    const char* item;  // the text of the viewer's list
    const char* file;  // the file in the install folder
};

inline constexpr std::array<SampleItem, 4> kSampleItems{{
    {"VBScript", "TVLv3_ASPClassicVBScriptExample.txt"},
    {"VB.Net", "TVLv3_VBDotNetExample.txt"},
    {"ASP.Net (JavaScript)", "TVLv3_ASPDotNetJavaScriptExample.txt"},
    {"C#.Net", "TVLv3_C#Example.txt"},
}};

// The item the viewer shows when it opens.
inline constexpr const char* kFirstSampleItem = "VBScript";
inline constexpr const char* kSamplePageFile = "TVLv3_ASPClassicVBScriptExample.htm";

// The file of an item, compared exactly and case-sensitively; nothing for any other text.
std::optional<QString> SampleFileOf(const QString& item);

struct SampleText {
    QString text;
    bool missing = false;  // text is the note, not the file
};

// The file's text (UTF-8), or the note "The sample file <path> is missing or cannot be read."
SampleText ReadSampleFile(const QString& installFolder, const QString& file);

}  // namespace tvl::demo
