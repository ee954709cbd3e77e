#pragma once
// The value search of the Build Query panel: the search button beside the value boxes
// (cmdFieldValues) and the stop button in its place (cmdStopValueSearch).
//
// A press offers the host an empty value collection (SearchFieldValueCriteria) with the chosen
// field and its table part; the values the host adds fill the two value lists in its order,
// else the field's distinct values are read from the database (FieldValues). Each entry holds its
// value, shows what the grids show for it (ValueListEntryOf) and puts the value's exact text into
// the box when picked; the box keeps the value while its text stays as picked, and the value rule
// writes it as stored (MeanPickedValue). A value no pick can write is not listed, and the
// database's spellings of one value (10:30 and 10:30:00 in SQLite's TIME column) are one entry
// (ValueListEntry::literal); a host's values stay as it gave them. The first entry is in the box
// after the search as if picked. A field without a table part (a calculated field, a group alias,
// "*") gets a message instead. Whatever path was taken, the window ends at rest: hourglass gone,
// Execute and the SQL tabs enabled, the search button back, the stop button disabled, the progress
// hidden, the ready text.
//
// A host that changes the selected field is followed only when the new text is a query field
// or a known alias; otherwise the chosen field stays.
//
// The running search is the designer's running work (ActiveWork) from the host's event to the
// filled lists: a close meanwhile cancels it, and the search then returns without touching the
// window, whose unload follows. While it runs the search button stays disabled; a second press
// (from code) stops the running search instead of starting another.
#include "designer/panel/FieldValues.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

namespace tvl::panel {

class QueryPanel;

class ValueSearch {
public:
    explicit ValueSearch(QueryPanel& panel);
    ~ValueSearch();

    void cmdFieldValues_Click();
    void cmdStopValueSearch_Click();

    // A search (the host's event, the database search or the filling of the lists) is running.
    bool running() const { return running_; }
    // The search of the last press (mFieldValues), kept until the next press.
    const std::shared_ptr<FieldValues>& fieldValues() const { return mFieldValues; }
    // Passed to every FieldValues the command makes (tests).
    void setOpener(FieldValues::Opener opener) { opener_ = std::move(opener); }

private:
    // Offers the host the search: its values, and the field it switched to when that is a field
    // the panel offers. False when the designer is closing.
    bool askHost(QString& field, QString& table, QVariantList& hostValues);
    // The window busy, both value lists emptied, a new search made.
    void showBusy();
    // The message for a field without a table part, and the window back at rest.
    void notPossible();
    // The lists filled; false when the designer is closing.
    bool fillFromHost(const QVariantList& values);
    bool fillFromDatabase(const QString& field);
    // Adds the values to the first list (and to the second while it is enabled), a slice at a
    // time with the pending events processed in between, until next() gives none, the search
    // is stopped or the designer closes: each value a pick can write, and with oneEntryPerValue
    // one entry for the values a pick writes alike (the database's spellings of one value; a
    // host's list stays as it was given). False when the designer is closing.
    bool fill(const std::function<bool(QVariant&)>& next, bool oneEntryPerValue);
    bool closing() const;
    // The window back at rest after a search.
    void restore();

    QueryPanel& panel_;
    std::shared_ptr<FieldValues> mFieldValues;
    FieldValues::Opener opener_;
    long fieldType_ = 0;  // the chosen field's data type (0 when the catalog does not know it)
    bool running_ = false;
    bool closing_ = false;
    std::pair<bool, bool> listsEnabled_{true, true};  // the field and operator lists at the press
};

}  // namespace tvl::panel
