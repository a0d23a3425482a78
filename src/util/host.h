// Everything the user is asked or shown goes through a Host: the desktop, the command line and
// the tests each provide one.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellon {

// Classic message-box style bits.
enum MsgStyle : int {
    kMbOkOnly = 0,
    kMbOkCancel = 1,
    kMbAbortRetryIgnore = 2,
    kMbYesNoCancel = 3,
    kMbYesNo = 4,
    kMbRetryCancel = 5,
    kMbCritical = 16,
    kMbQuestion = 32,
    kMbExclamation = 48,
    kMbInformation = 64,
    kMbDefaultButton2 = 256,
    kMbDefaultButton3 = 512,
};

enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The button a box of this style answers when the user just presses Enter.
Answer DefaultAnswer(int style);
// The affirmative answer of a style (Yes for Yes/No boxes, OK otherwise).
Answer AffirmativeAnswer(int style);

struct FileDialogSpec {
    std::string title;
    std::string filter;          // classic form: "Design Files (*.dat)|*.dat|All Files (*.*)|*.*"
    std::string initialDir;
    std::string fileName;
    bool overwritePrompt = false;
};

// A plain 32-bit ARGB image, row-major, for the clipboard picture.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

enum class HelpRequest { Contents, Search };

class Host {
public:
    virtual Answer MsgBox(std::string_view prompt, int style, std::string_view title) = 0;
    virtual std::optional<std::string> OpenFileDialog(const FileDialogSpec&) = 0;  // nullopt = cancel
    virtual std::optional<std::string> SaveFileDialog(const FileDialogSpec&) = 0;
    virtual void SetWaitCursor(bool on) = 0;
    virtual void SetClipboardText(std::string_view) = 0;
    virtual void SetClipboardImage(const Image&) = 0;
    virtual void ShowHelp(HelpRequest) = 0;
    virtual ~Host() = default;
};

// Answers from queues and records every box; an unexpected question throws in tests that ask so.
class ScriptedHost : public Host {
public:
    struct Box {
        std::string title;
        std::string text;
        int style;
    };
    std::vector<Box> boxes;
    std::deque<Answer> answers;                              // consumed in order; empty = default button
    std::deque<std::optional<std::string>> openDialogAnswers;  // empty = cancel
    std::deque<std::optional<std::string>> saveDialogAnswers;
    std::vector<FileDialogSpec> openDialogs, saveDialogs;
    std::string clipboardText;
    Image clipboardImage;
    std::vector<HelpRequest> helpRequests;
    int waitCursorDepth = 0;
    bool failOnUnexpected = false;  // throw std::logic_error when no answer is queued

    Answer MsgBox(std::string_view prompt, int style, std::string_view title) override;
    std::optional<std::string> OpenFileDialog(const FileDialogSpec&) override;
    std::optional<std::string> SaveFileDialog(const FileDialogSpec&) override;
    void SetWaitCursor(bool on) override { waitCursorDepth += on ? 1 : -1; }
    void SetClipboardText(std::string_view t) override { clipboardText = t; }
    void SetClipboardImage(const Image& i) override { clipboardImage = i; }
    void ShowHelp(HelpRequest r) override { helpRequests.push_back(r); }
};

// The command line's host: prints every box to stderr with its title and takes the default
// button, or the affirmative one when yesToAll is set. Clipboard text goes to stdout.
class ConsoleHost : public Host {
public:
    explicit ConsoleHost(bool yesToAll) : yesToAll_(yesToAll) {}
    Answer MsgBox(std::string_view prompt, int style, std::string_view title) override;
    std::optional<std::string> OpenFileDialog(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> SaveFileDialog(const FileDialogSpec&) override { return std::nullopt; }
    void SetWaitCursor(bool) override {}
    void SetClipboardText(std::string_view t) override;
    void SetClipboardImage(const Image&) override {}
    void ShowHelp(HelpRequest) override {}
    int boxesShown = 0;

private:
    bool yesToAll_;
};

}  // namespace quellon
