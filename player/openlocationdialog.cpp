/*
 * Builds the address prompt and runs it without blocking: ask() returns at once, and a later
 * accept updates the caller's recent list and passes the address on. While the user types, the OK
 * button follows StreamAddress::isStream() on the trimmed text, and address() trims the same way,
 * so the text checked is the text opened.
 */
#include "openlocationdialog.h"

#include "colors.h"
#include "streamaddress.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovra {

OpenLocationDialog::OpenLocationDialog(const QStringList &recent, quint32 foreColor,
                                       quint32 backColor, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("OpenLocation"));
    setWindowTitle(QStringLiteral("Open Location"));
    const QColor fore = QColor::fromRgb(Colors::rgbFromColor(foreColor));
    const QColor back = QColor::fromRgb(Colors::rgbFromColor(backColor));
    QPalette colours = palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        colours.setColor(role, back);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colours.setColor(role, fore);
    setPalette(colours);
    setAutoFillBackground(true);

    auto *label = new QLabel(QStringLiteral("Stream address (http or https):"), this);
    m_address = new QComboBox(this);
    m_address->setObjectName(QStringLiteral("address"));
    m_address->setEditable(true);
    // Without this, Enter would add the typed text to the drop-down; the list changes only through
    // remembered().
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_address->addItems(recent);
    // A combo box selects its first item when filled, so the choice and the text are cleared to
    // start empty.
    m_address->setCurrentIndex(-1);
    m_address->setEditText(QString());
    m_address->setMinimumWidth(360);
    label->setBuddy(m_address);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    // Set by hand, as the check below runs only once the text changes.
    m_ok->setEnabled(false);
    connect(m_address, &QComboBox::editTextChanged, this, [this](const QString &text) {
        m_ok->setEnabled(StreamAddress::isStream(text.trimmed()));
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_address);
    layout->addWidget(buttons);
    m_address->setFocus();
}

QString OpenLocationDialog::address() const {
    return m_address->currentText().trimmed();
}

QStringList OpenLocationDialog::remembered(QStringList recent, const QString &address) {
    // Removing first moves a known address instead of doubling it: a b c d e with c gives c a b d
    // e, and with a new f gives f a b c d.
    recent.removeAll(address);
    recent.prepend(address);
    while (recent.size() > kRecent)
        recent.removeLast();
    return recent;
}

void OpenLocationDialog::ask(QStringList &recent, quint32 foreColor, quint32 backColor,
                             QWidget *parent,
                             const std::function<void(const QString &address)> &open) {
    auto *dialog = new OpenLocationDialog(recent, foreColor, backColor, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The callback is copied because ask() has returned by then, while the list is held by
    // reference. Cancelling leaves the list untouched.
    connect(dialog, &QDialog::accepted, parent, [&recent, dialog, open] {
        const QString address = dialog->address();
        recent = remembered(recent, address);
        open(address);
    });
    dialog->open();
}

} // namespace kovra
