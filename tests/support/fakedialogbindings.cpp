/*
 * Makes fake dialogs that share one State per name, created by whichever comes first, the test's
 * lookup or the dialog.
 */
#include "fakedialogbindings.h"

std::unique_ptr<CommonDialog> FakeDialogBindings::createCommonDialog(QWidget *,
                                                                     const QString &name) {
    // Counts dialogs made, not lookups: a test that calls dialog() beforehand leaves the count
    // alone.
    ++m_created[name];
    dialog(name);
    return std::make_unique<FakeCommonDialog>(m_dialogs.value(name));
}

FakeCommonDialog::State &FakeDialogBindings::dialog(const QString &name) {
    auto &slot = m_dialogs[name];
    if (!slot)
        slot = std::make_shared<FakeCommonDialog::State>();
    return *slot;
}
