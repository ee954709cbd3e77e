#pragma once
// A watch for message boxes while a host calls the control: every modal box that comes up is
// noted by its text and closed, since a box would wait for a user who may not be there.
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class BoxWatch {
public:
    explicit BoxWatch(int intervalMs)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                boxes << box->property("text").toString();
                box->close();
            }
        });
        timer_.start(intervalMs);
    }

    QStringList boxes;  // the text of each box that came up

private:
    QTimer timer_;
};
