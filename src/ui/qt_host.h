// The desktop's Host: message boxes, file dialogs, wait cursor, clipboard and help through Qt.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "util/host.h"

class QWidget;

namespace quellon::ui {

// A file dialog filter as the core writes it, "Design Files (*.dat)|*.dat|All Files (*.*)|*.*"
// (description and pattern pairs separated by "|"), as Qt name filters. "*.*" means every file;
// patterns match either case, because design files come from systems that ignore case in names.
QStringList QtFilters(const std::string& filter);

// A message box text as the core writes it for Qt: CR LF and lone CR become line feeds.
QString BoxText(std::string_view text);

class QtHost : public Host {
public:
    Answer MsgBox(std::string_view prompt, int style, std::string_view title) override;
    std::optional<std::string> OpenFileDialog(const FileDialogSpec&) override;
    std::optional<std::string> SaveFileDialog(const FileDialogSpec&) override;
    void SetWaitCursor(bool on) override;
    void SetClipboardText(std::string_view) override;
    void SetClipboardImage(const Image&) override;
    void ShowHelp(HelpRequest) override;

    // Where help requests go (the main window's help window); set once the window exists.
    std::function<void(HelpRequest)> helpHandler;
    // Parent of boxes and dialogs; the active window when null.
    QWidget* parent = nullptr;

private:
    QWidget* Parent() const;
    int waitDepth_ = 0;
};

}  // namespace quellon::ui
