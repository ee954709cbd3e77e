#pragma once
// The rows of the recordset and export benchmarks: 10 mixed fields (integer, three texts, small
// integer, two doubles, boolean, date, memo with Nulls), generated from a fixed seed.
#include "platform/data/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <random>

namespace benchrows {

inline const char* const kCities[] = {"Paris",  "London",   "Berlin", "Madrid", "Rome", "Vienna",
                                      "Prague", "Warsaw",   "Lisbon", "Dublin", "Oslo", "Helsinki",
                                      "Athens", "Budapest", "Zagreb", "Sofia"};

struct Row {
    int id;
    QString name;
    QString city;
    int qty;
    double price;
    double amount;
    bool active;
    QDateTime created;
    QString code;
    QVariant notes;  // Null for one row in ten
};

inline Row makeRow(int i, std::mt19937& rng)
{
    Row r;
    r.id = i + 1;
    r.name = QStringLiteral("Customer %1").arg(rng() % 1000000);
    r.city = QString::fromLatin1(kCities[rng() % 16]);
    r.qty = int(rng() % 1000);
    r.price = double(rng() % 100000) / 100.0;
    r.amount = r.price * r.qty;
    r.active = rng() % 2;
    r.created = QDateTime(QDate(2000, 1, 1).addDays(rng() % 9000), QTime(0, 0).addSecs(int(rng() % 86400)));
    QString code(8, QLatin1Char('A'));
    for (QChar& ch : code) ch = QLatin1Char(char('A' + rng() % 26));
    r.code = code;
    if (rng() % 10 == 0)
        r.notes = QVariant();
    else
        r.notes = QString(int(rng() % 30), QLatin1Char('n'));
    return r;
}

// The ten fields, appended to a closed recordset, which is then opened.
inline void openWithFields(tvl::Recordset& rs)
{
    using namespace tvl;
    (void)rs.AppendField("Id", adInteger);
    (void)rs.AppendField("Name", adVarChar, 50);
    (void)rs.AppendField("City", adVarChar, 30);
    (void)rs.AppendField("Qty", adSmallInt);
    (void)rs.AppendField("Price", adDouble);
    (void)rs.AppendField("Amount", adDouble);
    (void)rs.AppendField("Active", adBoolean);
    (void)rs.AppendField("Created", adDate);
    (void)rs.AppendField("Code", adVarChar, 10);
    (void)rs.AppendField("Notes", adVarChar, 0);
    (void)rs.Open();
}

// Adds one row through AddNew, SetValue and Update.
inline void addRow(tvl::Recordset& rs, const Row& r)
{
    (void)rs.AddNew();
    (void)rs.SetValue(0, r.id);
    (void)rs.SetValue(1, r.name);
    (void)rs.SetValue(2, r.city);
    (void)rs.SetValue(3, r.qty);
    (void)rs.SetValue(4, r.price);
    (void)rs.SetValue(5, r.amount);
    (void)rs.SetValue(6, r.active);
    (void)rs.SetValue(7, r.created);
    (void)rs.SetValue(8, r.code);
    (void)rs.SetValue(9, r.notes);
    (void)rs.Update();
}

}  // namespace benchrows
