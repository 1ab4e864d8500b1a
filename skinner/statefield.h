#pragma once

#include <QString>
#include <QWidget>

namespace skinner {

// A text field the user never sees, kept as the window's state. Unlike an
// edit control it holds any text exactly, line ends and all.
class StateField : public QWidget {
    Q_OBJECT
public:
    StateField(const QString &initialText, QWidget *parent);

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

private:
    QString m_text;
};

} // namespace skinner
