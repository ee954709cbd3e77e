#pragma once
// The host's handlers of the control's events, declared with the signatures the help documents
// and connected by them: what each event told is kept for the host to act on.
#include "platform/component/HostEventTypes.h"

#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>
#include <vector>

class HostHandlers : public QObject {
    Q_OBJECT
public:
    struct Run {
        qint32 number = 0;
        QString error;
        QString sql;
        int records = -1;  // -1 when no rows came
    };
    std::vector<Run> runs;
    QSharedPointer<QObject> results;  // the rows of the last run, kept as a host keeps them
    QStringList unloaded;             // QueryLoadError of each TVLUnloaded
    QStringList saved;                // QueryName of each QuerySaved
    QStringList offered;              // values offered in a value search

    // Connects every handler; false when a signature does not match the control's.
    bool connectTo(QObject* control)
    {
        const auto direct = Qt::DirectConnection;
        return connect(control, SIGNAL(QueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), this,
                       SLOT(onQueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), direct) &&
               connect(control, SIGNAL(TVLUnloaded(QString*)), this, SLOT(onUnloaded(QString*)), direct) &&
               connect(control, SIGNAL(QuerySaved(QString*, QString*)), this, SLOT(onSaved(QString*, QString*)),
                       direct) &&
               connect(control, SIGNAL(SearchFieldValueCriteria(QString, QString*, tvl::clsValueCollection**)), this,
                       SLOT(onSearch(QString, QString*, tvl::clsValueCollection**)), direct);
    }

public slots:
    void onQueryExecuted(qint32* ErrorNumber, QString* Error, QString* SQL, QSharedPointer<QObject> QueryResults)
    {
        Run r{*ErrorNumber, *Error, *SQL};
        results = QueryResults;
        if (QueryResults && QueryResults->property("State").toInt() == 1)
            r.records = QueryResults->property("RecordCount").toInt();
        runs.push_back(r);
    }
    void onUnloaded(QString* QueryLoadError) { unloaded << *QueryLoadError; }
    void onSaved(QString* QueryName, QString*) { saved << *QueryName; }
    void onSearch(const QString&, QString*, tvl::clsValueCollection** ValueCollection)
    {
        QObject* list = tvl::component::valueCollectionObject(*ValueCollection);
        for (const QString& v : offered) QMetaObject::invokeMethod(list, "AddValue", Q_ARG(QVariant, v));
    }
};
