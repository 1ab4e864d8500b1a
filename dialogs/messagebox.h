#pragma once

#include <QString>

// Modal message boxes with an OK button only.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    // An empty title shows the program's name, "Kovra".
    virtual void show(const QString &prompt, const QString &title = QString()) = 0;

    static QString titleOrDefault(const QString &title) {
        return title.isEmpty() ? QStringLiteral("Kovra") : title;
    }
};
