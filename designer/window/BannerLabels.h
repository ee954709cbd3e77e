#pragma once
// The heading band shared by the three selection tabs: a bold heading, an instruction line and
// a picture at each end (only one of the two is shown, by the reading direction).
#include <QString>
#include <array>

class QLabel;
class QWidget;

namespace tvl::window {

struct Banner {
    QLabel* master = nullptr;
    QLabel* slave = nullptr;
    std::array<QLabel*, 2> pictures{};
};

// Builds the band on a tab page: masterName/slaveName/pictureName are the controls' names,
// picture the name of the picture shown (resources/icons).
Banner BuildBanner(QWidget* page, const char* masterName, const QString& heading, const char* slaveName,
                   const QString& instruction, const char* pictureName, const char* picture);

}  // namespace tvl::window
