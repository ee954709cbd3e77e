#pragma once
// The reference as HTML, and the page frame every help page is set in.
#include "tools/helpref/ReferenceModel.h"

#include <QString>
#include <vector>

namespace tvl::helpref {

// The body of the reference page: the control's properties, methods and events, its
// enumerations, then each object class. Every member row carries the member's name as its id
// ("Class.Member" for the objects), so other pages can link to it.
QString referenceBody(const std::vector<ClassReference>& classes);

// A page: the frame with its title and body put in, and the navigation entry of fileName marked
// as the current one. The frame holds @TITLE@ and @BODY@; the title is the body's first <h1>.
QString framedPage(const QString& frame, const QString& fileName, const QString& body);

}  // namespace tvl::helpref
