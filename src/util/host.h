// Everything the user is asked or shown goes through a Host: the desktop, the command line and
// the tests each provide one.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quellon {

// Message-box style bits: buttons, icon and default button add up to one number, as the stored
// help texts and the tests write them (273 = OK/Cancel, critical, second button default).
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
    std::string filter;          // "Design Files (*.dat)|*.dat|All Files (*.*)|*.*": name|pattern pairs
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

// Answers from queues and records every box. By default every box must be expected: a box with
// no expectation and no queued answer throws std::logic_error ("unexpected box: <title>: <text>"),
// so a test sees every message its steps trigger.
class ScriptedHost : public Host {
public:
    struct Box {
        std::string title;
        std::string text;
        int style;
    };
    struct Expected {
        std::string title;  // must equal the box's title
        Answer answer;
    };
    std::vector<Box> boxes;
    std::deque<Expected> expected;                           // consumed in order, before answers
    std::deque<Answer> answers;                              // consumed in order, any title
    std::deque<std::optional<std::string>> openDialogAnswers;  // empty = cancel
    std::deque<std::optional<std::string>> saveDialogAnswers;
    std::vector<FileDialogSpec> openDialogs, saveDialogs;
    std::string clipboardText;
    Image clipboardImage;
    std::vector<HelpRequest> helpRequests;
    int waitCursorDepth = 0;
    // Off: a box nothing expects gets its default button (for tests that count boxes themselves).
    bool failOnUnexpected = true;

    // The next box must have this title; it is answered with answer.
    void Expect(std::string title, Answer answer = Answer::Ok) { expected.push_back({std::move(title), answer}); }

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
