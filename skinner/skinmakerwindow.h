#pragma once

#include <QWidget>
#include <memory>

class DialogBindings;
class CommonDialog;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;

namespace skinner {

class OutlinePreview;
class Shape;
class StateField;

// KovraSkinner's window. Five buttons, enabled one after the other, pick the
// background and foreground colours and the picture, compose the skin text
// and save it; a timer keeps the preview in step with the chosen colours.
// Below them, the chosen picture is shown cut by the outline Kovra gives it.
// The hidden text fields are the whole state.
class SkinMakerWindow : public QWidget {
    Q_OBJECT
public:
    explicit SkinMakerWindow(DialogBindings &bindings, QWidget *parent = nullptr);
    ~SkinMakerWindow() override;

    void pickBackColour(); // BackColor
    void pickForeColour(); // ForeColor
    void pickPicture();    // Main Picture
    void compile();        // Compile
    void saveAs();         // Save As
    void updatePreview();  // preview

protected:
    // Return runs the focused button, as Space does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *addButton(const QString &name, const QString &caption, int leftTwips, int topTwips,
                           bool enabled);
    // Shows a colour dialog with `field` emptied, then stores the chosen (or,
    // after a cancel, the previous) colour's literal in it.
    void takeColour(CommonDialog &dialog, StateField *field);
    // Shows the picture in the outline preview (nothing for a null one) and
    // fits the window round it.
    void showOutline(const QImage &picture);

    DialogBindings &m_bindings;
    QPushButton *m_backColourButton;
    QPushButton *m_foreColourButton;
    QPushButton *m_pictureButton;
    QPushButton *m_compileButton;
    QPushButton *m_saveButton;
    Shape *m_preview;                 // preview rectangle, in the background colour
    QLabel *m_previewLabel;           // the word "Preview" over it, in the foreground colour
    OutlinePreview *m_outlinePreview; // the picture cut by its outline
    StateField *m_backColourField;    // background colour literal
    StateField *m_foreColourField;    // foreground colour literal
    StateField *m_pictureField;       // picture name
    StateField *m_skinTextField;      // skin text of the last Compile
    QTimer *m_previewTimer;           // preview tick
    std::unique_ptr<CommonDialog> m_backColourDialog; // background colour
    std::unique_ptr<CommonDialog> m_foreColourDialog; // foreground colour
    std::unique_ptr<CommonDialog> m_pictureDialog;    // picture
    std::unique_ptr<CommonDialog> m_saveDialog;       // skin file to save
};

} // namespace skinner
