#pragma once
// Where the program finds the control: the class "Tarvellv3" as the per-user registry file names
// it, loaded at run time through the component layer (ControlLoader.h). The program links nothing
// of the library.
//
// When the class is not registered, or the library it is registered to no longer exists, the
// library that stands in the program's library folder (beside the program in the build) is
// registered first, as a set-up step would, and the look-up is made again. Registration happens
// when the control is first needed, not at start, so the start window does not wait for it.
#include "platform/component/ControlLoader.h"

#include <QString>

namespace tvl::demo {

class ControlLibrary {
public:
    // libraryFolder: the folder that holds libTVLv3.so when the registry names none.
    explicit ControlLibrary(QString libraryFolder) : libraryFolder_(std::move(libraryFolder)) {}

    // The library's class factory, or null (see errorString()).
    component::ControlFactoryInterface* factory();
    // A new control of the class "Tarvellv3" on parent, or null (see errorString()).
    QWidget* createControl(QWidget* parent);
    QString errorString() const { return error_; }
    QString fallbackLibrary() const;

private:
    QString libraryFolder_;
    component::ControlLoader loader_;
    QString error_;
};

}  // namespace tvl::demo
