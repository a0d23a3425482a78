// Scripted and console hosts.
#include "util/host.h"

#include <iostream>
#include <stdexcept>

namespace quellon {

namespace {
// The low three bits of a style pick its button set; the icon bits (16 to 64) and the
// default-button bits (256, 512) lie above them, so 273 & 7 gives 1, OK/Cancel.
int Buttons(int style) { return style & 7; }

// Maps a 0-based button index to its answer within the style's button set. An index past the set's
// last button gives that last button (n = 2 on Yes/No gives No), and OK-only or an unknown set
// gives Ok.
Answer NthButton(int style, int n) {
    switch (Buttons(style)) {
        case kMbOkCancel: return n == 0 ? Answer::Ok : Answer::Cancel;
        case kMbAbortRetryIgnore: return n == 0 ? Answer::Abort : n == 1 ? Answer::Retry : Answer::Ignore;
        case kMbYesNoCancel: return n == 0 ? Answer::Yes : n == 1 ? Answer::No : Answer::Cancel;
        case kMbYesNo: return n == 0 ? Answer::Yes : Answer::No;
        case kMbRetryCancel: return n == 0 ? Answer::Retry : Answer::Cancel;
        default: return Answer::Ok;
    }
}
}  // namespace

Answer DefaultAnswer(int style) {
    // The third-button bit is tested first, so a style with both bits (768) takes the third
    // button. For 273 only 256 is set, n = 1, and the answer is Cancel.
    int n = (style & kMbDefaultButton3) ? 2 : (style & kMbDefaultButton2) ? 1 : 0;
    return NthButton(style, n);
}

Answer AffirmativeAnswer(int style) { return NthButton(style, 0); }

Answer ScriptedHost::MsgBox(std::string_view prompt, int style, std::string_view title) {
    // The box is recorded before any check, so a box that then throws still appears in boxes.
    boxes.push_back({std::string(title), std::string(prompt), style});
    if (!expected.empty()) {
        Expected e = expected.front();
        expected.pop_front();
        // The expectation is already consumed when a title mismatch throws.
        if (e.title != title)
            throw std::logic_error("expected a box titled \"" + e.title + "\", got: " + std::string(title) +
                                   ": " + std::string(prompt));
        return e.answer;
    }
    if (!answers.empty()) {
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // Reached only when both the expectations and the queued answers are empty.
    if (failOnUnexpected)
        throw std::logic_error("unexpected box: " + std::string(title) + ": " + std::string(prompt));
    return DefaultAnswer(style);
}

std::optional<std::string> ScriptedHost::OpenFileDialog(const FileDialogSpec& s) {
    openDialogs.push_back(s);
    if (openDialogAnswers.empty()) return std::nullopt;
    auto a = openDialogAnswers.front();
    openDialogAnswers.pop_front();
    return a;
}

std::optional<std::string> ScriptedHost::SaveFileDialog(const FileDialogSpec& s) {
    saveDialogs.push_back(s);
    if (saveDialogAnswers.empty()) return std::nullopt;
    auto a = saveDialogAnswers.front();
    saveDialogAnswers.pop_front();
    return a;
}

Answer ConsoleHost::MsgBox(std::string_view prompt, int style, std::string_view title) {
    ++boxesShown;
    Answer a = yesToAll_ ? AffirmativeAnswer(style) : DefaultAnswer(style);
    // Indexed by the Answer value, 1 to 7; entry 0 is never used.
    static const char* names[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    std::string text(prompt);
    // Carriage returns become blanks so the prompt stays on one stderr line; line feeds are left
    // as they are.
    for (auto& c : text)
        if (c == '\r') c = ' ';
    std::cerr << "[" << title << "] " << text;
    // An OK-only box offers no choice, so no answer is printed for it.
    if (Buttons(style) != kMbOkOnly) std::cerr << "  -> " << names[static_cast<int>(a)];
    std::cerr << "\n";
    return a;
}

// Written without an added line end.
void ConsoleHost::SetClipboardText(std::string_view t) { std::cout << t; }

}  // namespace quellon
