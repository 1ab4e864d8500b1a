#pragma once

#include "commondialog.h"

#include <QList>
#include <deque>
#include <functional>
#include <memory>

// Scripted dialog for window tests: each show takes the next answer from the
// shared State (no answer left means the user cancels) and is recorded.
class FakeCommonDialog : public CommonDialog {
public:
    struct Answer {
        bool confirm = false;
        QString fileName;
        quint32 color = 0;
        static Answer file(const QString &name) { return {true, name, 0}; }
        static Answer colour(quint32 c) { return {true, QString(), c}; }
        static Answer cancel() { return {}; }
    };
    struct Show {
        QString kind; // "open", "save" or "color"
        QString title;
        QStringList nameFilters;
        QString offeredFileName;
        quint32 offeredColor = 0;
        QString defaultSuffix; // what a typed name without one would get
        QString initialFolder;
    };
    struct State {
        std::deque<Answer> answers;
        QList<Show> shows;
        // Runs during a show, as timers may while a modal dialog is open.
        std::function<void()> whileShown;
    };

    explicit FakeCommonDialog(std::shared_ptr<State> state);

protected:
    std::optional<QString> runFileDialog(const FileRequest &request) override;
    std::optional<quint32> runColorDialog(quint32 current) override;

private:
    Answer next();
    std::shared_ptr<State> m_state;
};
