#pragma once
// Texts written into the XML parts of a workbook package.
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

// Appends the shortest decimal text that reads back as exactly v (a finite number).
void appendXmlNumber(std::string& out, double v);

}  // namespace tvl::xlsx
