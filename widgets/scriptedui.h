#pragma once
#include <QDialog>
#include <deque>
#include <utility>
#include <functional>
#include <vector>
#include "widgets/seams.h"

// Stand-ins for the user in tests. Each object replaces one seam while it lives and puts the
// previous one back when it goes.
namespace ui {

// Records every message box and answers from a queue. With the queue empty an OK-only box is
// answered OK and any other box with its refusing answer (No, or Cancel), and the box is counted
// as unscripted, so a test can assert that nothing unexpected was asked.
class ScriptedMessages {
public:
    ScriptedMessages()
        : previous_(SetMsgHandler([this](const MsgRequest& r) { return answer(r); })) {}
    ~ScriptedMessages() { SetMsgHandler(std::move(previous_)); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // The answers of the next boxes, in order.
    ScriptedMessages& Answer(MsgAnswer a) { answers_.push_back(a); return *this; }
    // Runs while the next box is shown (before it is answered): to look at the screen meanwhile.
    void OnNext(std::function<void(const MsgRequest&)> f) { hooks_.push_back(std::move(f)); }

    const std::vector<MsgRequest>& Shown() const { return shown_; }
    int Count() const { return int(shown_.size()); }
    const MsgRequest& Last() const { return shown_.back(); }
    int Unscripted() const { return unscripted_; }
    int Pending() const { return int(answers_.size()); }
    void Clear() { shown_.clear(); unscripted_ = 0; }

private:
    MsgAnswer answer(const MsgRequest& r)
    {
        shown_.push_back(r);
        if (!hooks_.empty()) {
            auto hook = std::move(hooks_.front());
            hooks_.pop_front();
            hook(r);
        }
        if (!answers_.empty()) {
            const MsgAnswer a = answers_.front();
            answers_.pop_front();
            return a;
        }
        ++unscripted_;
        switch (r.buttons) {
        case MsgButtons::Ok: return MsgAnswer::Ok;
        case MsgButtons::YesNo: return MsgAnswer::No;
        default: return MsgAnswer::Cancel;
        }
    }

    MsgHandler previous_;
    std::deque<MsgAnswer> answers_;
    std::deque<std::function<void(const MsgRequest&)>> hooks_;
    std::vector<MsgRequest> shown_;
    int unscripted_ = 0;
};

// Drives the screens opened modally. Each opening calls the next script with the dialog (shown,
// not blocking), which works it like a user. A `Then` script's return value is ShowModal's result;
// after a `Drive` script the result is the dialog's own (what accept(), reject() or done() set).
// Without a script left, the dialog is rejected at once. Every opened dialog's objectName (or
// class name when it has none) is recorded.
class ScriptedModal {
public:
    using Script = std::function<int(QDialog*)>;
    ScriptedModal() : previous_(SetModalRunner([this](QDialog* d) { return run(d); })) {}
    ~ScriptedModal() { SetModalRunner(std::move(previous_)); }
    ScriptedModal(const ScriptedModal&) = delete;
    ScriptedModal& operator=(const ScriptedModal&) = delete;

    ScriptedModal& Then(Script s) { scripts_.push_back(std::move(s)); return *this; }
    ScriptedModal& Drive(std::function<void(QDialog*)> f)
    {
        return Then([f = std::move(f)](QDialog* d) { f(d); return d->result(); });
    }

    const std::vector<QString>& Opened() const { return opened_; }
    int Count() const { return int(opened_.size()); }

private:
    int run(QDialog* d)
    {
        opened_.push_back(d->objectName().isEmpty() ? QString::fromLatin1(d->metaObject()->className())
                                                    : d->objectName());
        if (scripts_.empty()) { d->reject(); return QDialog::Rejected; }
        Script s = std::move(scripts_.front());
        scripts_.pop_front();
        d->setResult(0);
        d->show();
        const int r = s(d);
        if (d->isVisible()) d->hide();
        return r;
    }

    ModalRunner previous_;
    std::deque<Script> scripts_;
    std::vector<QString> opened_;
};

// Answers the save-file dialogs from a queue (a path and the type chosen) and records what each
// proposed. With the queue empty the user gives up (an empty path).
class ScriptedSaveFile {
public:
    ScriptedSaveFile()
        : previous_(SetSaveFileHandler([this](const SaveFileRequest& r) { return answer(r); })) {}
    ~ScriptedSaveFile() { SetSaveFileHandler(std::move(previous_)); }
    ScriptedSaveFile(const ScriptedSaveFile&) = delete;
    ScriptedSaveFile& operator=(const ScriptedSaveFile&) = delete;

    // The next dialog answers this path, with the type at `filter` (an index into the request's
    // filters; -1 keeps the one proposed).
    ScriptedSaveFile& Answer(const QString& path, int filter = -1)
    {
        answers_.push_back({path, filter});
        return *this;
    }

    const std::vector<SaveFileRequest>& Asked() const { return asked_; }
    int Count() const { return int(asked_.size()); }
    const SaveFileRequest& Last() const { return asked_.back(); }

private:
    SaveFileAnswer answer(const SaveFileRequest& r)
    {
        asked_.push_back(r);
        if (answers_.empty()) return {};
        const auto [path, filter] = answers_.front();
        answers_.pop_front();
        return {path, r.filters.value(filter < 0 ? 0 : filter)};
    }

    SaveFileHandler previous_;
    std::deque<std::pair<QString, int>> answers_;
    std::vector<SaveFileRequest> asked_;
};

// Counts beeps instead of making them.
class BeepCounter {
public:
    BeepCounter() : previous_(SetBeepHandler([this] { ++count_; })) {}
    ~BeepCounter() { SetBeepHandler(std::move(previous_)); }
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;
    int Count() const { return count_; }
    void Reset() { count_ = 0; }

private:
    BeepHandler previous_;
    int count_ = 0;
};

} // namespace ui
