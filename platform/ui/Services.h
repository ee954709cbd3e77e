#pragma once
// The replaceable services of the user interface: message boxes, file dialogs, the desktop opener
// and the help viewer. Each user-interface thread has its own set; a thread starts with the real
// implementations. Tests install scripted ones with ServiceOverride for the length of a scope.
namespace tvl::ui {

class MessageBoxService;
class FileDialogService;
class DesktopOpenerService;
class HelpViewerService;

MessageBoxService& messageBoxService();
FileDialogService& fileDialogService();
DesktopOpenerService& desktopOpenerService();
HelpViewerService& helpViewerService();

// nullptr restores the real implementation. The caller keeps ownership.
void setMessageBoxService(MessageBoxService* s);
void setFileDialogService(FileDialogService* s);
void setDesktopOpenerService(DesktopOpenerService* s);
void setHelpViewerService(HelpViewerService* s);

// Installs a service for the life of the guard and puts the previous one back afterwards.
template <class S>
class ServiceOverride {
public:
    explicit ServiceOverride(S& service) : previous_(&current()) { set(&service); }
    ~ServiceOverride() { set(previous_); }
    ServiceOverride(const ServiceOverride&) = delete;
    ServiceOverride& operator=(const ServiceOverride&) = delete;

private:
    static S& current();
    static void set(S* s);
    S* previous_;
};

template <>
inline MessageBoxService& ServiceOverride<MessageBoxService>::current()
{
    return messageBoxService();
}
template <>
inline void ServiceOverride<MessageBoxService>::set(MessageBoxService* s)
{
    setMessageBoxService(s);
}
template <>
inline FileDialogService& ServiceOverride<FileDialogService>::current()
{
    return fileDialogService();
}
template <>
inline void ServiceOverride<FileDialogService>::set(FileDialogService* s)
{
    setFileDialogService(s);
}
template <>
inline DesktopOpenerService& ServiceOverride<DesktopOpenerService>::current()
{
    return desktopOpenerService();
}
template <>
inline void ServiceOverride<DesktopOpenerService>::set(DesktopOpenerService* s)
{
    setDesktopOpenerService(s);
}
template <>
inline HelpViewerService& ServiceOverride<HelpViewerService>::current()
{
    return helpViewerService();
}
template <>
inline void ServiceOverride<HelpViewerService>::set(HelpViewerService* s)
{
    setHelpViewerService(s);
}

}  // namespace tvl::ui
