/*
 * Answers a box from the hook, from the style's default button or from the presenter, in that
 * order. buttonsOf is the single table of button ids, read by both buttonIds and defaultAnswer.
 * The default is worked out before anyone is asked, so hook and presenter find it in the request.
 * Both are process-wide and guarded by one mutex, while beeps are only counted.
 */
#include "platform/core/message_box.h"

#include <atomic>
#include <mutex>

#include "platform/core/app_context.h"
#include "platform/core/command_log.h"

namespace platform {

namespace {

std::mutex g_mutex;
MessageBoxAnswerer g_hook;
MessageBoxAnswerer g_presenter;
std::atomic<int> g_beeps{0};

// The answers of each button set, in button order.
struct Buttons {
    int ids[3];
    int count;
};

// Unused places hold 0, so readers must stop at `count`. A type without a case of its own, such as
// 6, gets the single OK button.
Buttons buttonsOf(unsigned style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, IDCANCEL, 0}, 2};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, IDRETRY, IDIGNORE}, 3};
    case MB_YESNOCANCEL:
        return {{IDYES, IDNO, IDCANCEL}, 3};
    case MB_YESNO:
        return {{IDYES, IDNO, 0}, 2};
    case MB_RETRYCANCEL:
        return {{IDRETRY, IDCANCEL, 0}, 2};
    default:
        return {{IDOK, 0, 0}, 1};
    }
}

} // namespace

std::vector<int> buttonIds(unsigned style) {
    const Buttons b = buttonsOf(style);
    return std::vector<int>(b.ids, b.ids + b.count);
}

int defaultAnswer(unsigned style) {
    const Buttons b = buttonsOf(style);
    // The shift turns the default-button bits into an index: MB_YESNOCANCEL | MB_DEFBUTTON3 is
    // 0x203, index 2, IDCANCEL. MB_YESNO has two buttons, so index 2 falls back to IDYES.
    const int index = static_cast<int>((style & MB_DEFMASK) >> 8);
    return index < b.count ? b.ids[index] : b.ids[0];
}

MessageBoxAnswerer setMessageBoxHook(MessageBoxAnswerer hook) {
    std::lock_guard lock(g_mutex);
    MessageBoxAnswerer previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}

void setMessageBoxPresenter(MessageBoxAnswerer presenter) {
    std::lock_guard lock(g_mutex);
    g_presenter = std::move(presenter);
}

int messageBox(const std::string& text, const std::string& caption, unsigned style) {
    const kvApplication* app = KVGetApp();
    MessageBoxRequest request{text, caption.empty() ? app->Name() : caption, style, defaultAnswer(style)};
    MessageBoxAnswerer hook;
    MessageBoxAnswerer presenter;
    {
        // Copied so that no lock is held while a box waits for its answer.
        std::lock_guard lock(g_mutex);
        hook = g_hook;
        presenter = g_presenter;
    }
    // Asked before the unattended test, so a hook also answers boxes of unattended runs.
    if (hook) {
        return hook(request);
    }
    if (app->IsUnattended() || !presenter) {
        x_log(runningCommand(), request.caption + ": " + request.text);
        return request.defaultAnswer;
    }
    return presenter(request);
}

void messageBeep() {
    ++g_beeps;
}

int beepCount() {
    return g_beeps.load();
}

} // namespace platform

int AfxMessageBox(const std::string& text, unsigned style, unsigned /*helpId*/) {
    return platform::messageBox(text, std::string(), style);
}

// The sound type is ignored and the result is 1 whatever happens.
int MessageBeep(unsigned /*type*/) {
    platform::messageBeep();
    return 1;
}
