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

// A hand-written page with each "@SIGNATURE:Member@" replaced by the control's signature of that
// method or event, as the reference gives it (in <code>). Names that the control lacks are added
// to `unknown` and left as they are.
QString withSignatures(const QString& page, const ClassReference& control, QStringList* unknown);

// A hand-written page with "@CATALOG_ERRORS@" replaced by the rows of the catalog error table
// (core/clsCatalogErrors.h): each code, its source and the calls that raise it; and
// "@CATALOG_ITEMS@" by the rows of the item table: each list's Item, where it counts from and
// what it answers outside the entries.
QString withCatalogErrors(const QString& page);

// What a reference note's "@ITEM@" stands for in the note of a list's Item: where it counts from
// and what it answers outside the entries, from the class's row of the item table; empty for a
// class without one.
QString catalogItemNote(const QString& className);

// A page: the frame with its title and body put in, and the navigation entry of fileName marked
// as the current one. The frame holds @TITLE@ and @BODY@; the title is the body's first <h1>.
QString framedPage(const QString& frame, const QString& fileName, const QString& body);

}  // namespace tvl::helpref
