/*
 * Plays the user's part in file and colour dialogs: each run is recorded in the shared State, then
 * takes its answer from the queue there.
 */
#include "fakecommondialog.h"

FakeCommonDialog::FakeCommonDialog(std::shared_ptr<State> state) : m_state(std::move(state)) {}

FakeCommonDialog::Answer FakeCommonDialog::next() {
    // Runs after the show was recorded but before the answer is taken, so the callback can still
    // queue the answer for this very show.
    if (m_state->whileShown)
        m_state->whileShown();
    if (m_state->answers.empty())
        return Answer::cancel();
    Answer a = m_state->answers.front();
    m_state->answers.pop_front();
    return a;
}

std::optional<QString> FakeCommonDialog::runFileDialog(const FileRequest &request) {
    // Values follow the order of Show's fields; the 0 is the offered colour, which a file dialog
    // doesn't have.
    m_state->shows.append(
        {request.mode == FileRequest::Mode::Open ? QStringLiteral("open") : QStringLiteral("save"),
         request.title, request.nameFilters, request.offeredFileName, 0, request.defaultSuffix,
         request.initialFolder});
    const Answer a = next();
    if (!a.confirm)
        return std::nullopt;
    return a.fileName;
}

std::optional<quint32> FakeCommonDialog::runColorDialog(quint32 current) {
    m_state->shows.append({QStringLiteral("color"), QString(), {}, QString(), current, {}, {}});
    const Answer a = next();
    if (!a.confirm)
        return std::nullopt;
    return a.color;
}
