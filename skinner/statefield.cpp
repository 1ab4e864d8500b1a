/*
 * Hides itself explicitly, so that showing the parent window does not reveal it.
 */
#include "statefield.h"

namespace skinner {

StateField::StateField(const QString &initialText, QWidget *parent)
    : QWidget(parent), m_text(initialText) {
    hide();
}

} // namespace skinner
