#pragma once

#include "dialogbindings.h"

#include <QString>
#include <memory>

namespace skinner {

// The skin maker's dialogs, each asked of the bindings by what it is for:
// the background and foreground colours, the picture to name and the skin
// file to save. The name each is made under is how the fakes script it.
struct SkinMakerDialogs {
    static std::unique_ptr<CommonDialog> backColour(DialogBindings &b, QWidget *parent) {
        return b.createCommonDialog(parent, QStringLiteral("backColourDialog"));
    }
    static std::unique_ptr<CommonDialog> foreColour(DialogBindings &b, QWidget *parent) {
        return b.createCommonDialog(parent, QStringLiteral("foreColourDialog"));
    }
    static std::unique_ptr<CommonDialog> picture(DialogBindings &b, QWidget *parent) {
        return b.createCommonDialog(parent, QStringLiteral("pictureDialog"));
    }
    static std::unique_ptr<CommonDialog> save(DialogBindings &b, QWidget *parent) {
        return b.createCommonDialog(parent, QStringLiteral("saveDialog"));
    }
};

} // namespace skinner
