#pragma once
// Where a sorted list puts a new entry: after every entry that compares less or equal, without
// regard to letter case, so equal entries keep the order they were added in.
#include <QString>

namespace tvl::ui {

template <class TextAt>
int sortedInsertPosition(int count, TextAt textAt, const QString& text)
{
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (QString::compare(textAt(mid), text, Qt::CaseInsensitive) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

}  // namespace tvl::ui
