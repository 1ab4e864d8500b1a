#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QPushButton;

namespace kovra {

// "Open Location...": one line for a stream's address (http or https), the
// last few addresses offered below it, in the skin's colours. OK only takes
// an address it can play.
class OpenLocationDialog : public QDialog {
    Q_OBJECT
public:
    OpenLocationDialog(const QStringList &recent, quint32 foreColor, quint32 backColor,
                       QWidget *parent);

    QString address() const; // trimmed
    // The recent list with `address` put first, at most kRecent long.
    static QStringList remembered(QStringList recent, const QString &address);
    static constexpr int kRecent = 5;
    // Shows a new dialog that does not hold `parent`; an accepted address
    // is put first in `recent` (which must outlive the dialog) and opened.
    static void ask(QStringList &recent, quint32 foreColor, quint32 backColor, QWidget *parent,
                    const std::function<void(const QString &address)> &open);

private:
    QComboBox *m_address;
    QPushButton *m_ok;
};

} // namespace kovra
