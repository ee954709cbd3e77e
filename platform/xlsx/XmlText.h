#pragma once
// Texts written into the XML parts of a workbook package.
#include <QLatin1StringView>
#include <QStringView>
#include <string>

namespace tvl::xlsx {

// Appends text as UTF-8 XML character data, or, with `attribute`, as an attribute value to stand
// between double quotes (tab, line feed and carriage return as character references, so a reader's
// attribute normalisation keeps them; in element content a carriage return is written as
// _x000D_ for the same reason). Characters XML cannot hold (controls other than tab,
// line feed and carriage return, U+FFFE, U+FFFF, lone surrogates) are written as _xHHHH_, and an
// underscore that would read as the start of such an escape as _x005F_, so every text reads
// back exactly.
void appendXmlText(std::string& out, QStringView text, bool attribute);
void appendXmlText(std::string& out, QLatin1StringView text, bool attribute);

// Appends the shortest decimal text that reads back as exactly v (a finite number).
void appendXmlNumber(std::string& out, double v);

// The declaration every part of the package begins with.
inline constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Starts a spreadsheet part: the declaration and the root element's opening tag up to its
// namespaces (the spreadsheet's, and with `relationships` also the relationships' as r:). The
// caller adds the other attributes and closes the tag.
void appendSheetPartStart(std::string& out, const char* root, bool relationships);

}  // namespace tvl::xlsx
