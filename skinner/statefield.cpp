#include "statefield.h"

StateField::StateField(const QString &initialText, QWidget *parent)
    : QWidget(parent), m_text(initialText) {
    hide();
}
